// The cloud copy's form of the two saved records: each one JSON object with its field names
// as keys, dates as {"ticks", "kind"}. Reading a cloud copy is strict: a value of the wrong
// type or outside the range its field may hold refuses the whole record (the local one must
// not be replaced by anything the game would not have saved itself); fields the copy lacks
// keep their defaults and unknown ones are ignored. Depends on the records' field tables.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/records/GameData.h"
#include "game/records/TimeInfo.h"

namespace tarnvale {

nlohmann::json gameDataToCloud(const GameData& data);
nlohmann::json timeInfoToCloud(const TimeInfo& info);

/// The record in `json`, or nullopt with `problem` naming the field and what is wrong.
std::optional<GameData> gameDataFromCloud(const nlohmann::json& json, std::string* problem);
std::optional<TimeInfo> timeInfoFromCloud(const nlohmann::json& json, std::string* problem);

}  // namespace tarnvale
