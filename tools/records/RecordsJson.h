// The four save files as JSON, for the save inspector (this folder): the root record's
// class and every member by name, and back. Depends on the four records and nlohmann/json.
//   {"class":"GameData", "curlevel":1, ...}      {"class":"TimeInfo", ..., "pasterStartDate":{"ticks":0,"kind":0}}
//   {"class":"List<Task>", "tasks":[{...}, ...]}  {"class":"Paster[,]", "album":[[{...} x 12] x 5]}
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnvale {

/// Members keep the order in which the records declare them.
using Json = nlohmann::ordered_json;

struct RecordsJson {
  std::optional<Json> json;
  std::string problem;  ///< one line, when json is empty
};

struct RecordsBytes {
  std::optional<std::vector<uint8_t>> bytes;
  std::string problem;  ///< one line naming the JSON field, when bytes is empty
};

/// The save file's root record as JSON; a malformed file or an unknown root is a problem.
RecordsJson saveFileToJson(std::span<const uint8_t> bytes);
/// The save file for a JSON record of the shape above. Members left out keep their defaults;
/// unknown members are a problem.
RecordsBytes saveFileFromJson(const Json& json);

}  // namespace tarnvale
