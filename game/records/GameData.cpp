#include "game/records/GameData.h"

#include "game/records/RecordsConfig.h"

namespace tarnvale {

const std::array<records::Field<GameData>, 17> kGameDataFields{{
    {"curlevel", &GameData::curlevel},
    {"coin", &GameData::coin},
    {"stars", &GameData::stars},
    {"life", &GameData::life},
    {"tool_back", &GameData::tool_back},
    {"tool_wild", &GameData::tool_wild},
    {"tool_add5", &GameData::tool_add5},
    {"tool_add3", &GameData::tool_add3},
    {"tool_remove3", &GameData::tool_remove3},
    {"tool_bringWild", &GameData::tool_bringWild},
    {"level_chest", &GameData::level_chest},
    {"spin_trick", &GameData::spin_trick},
    {"championLevel", &GameData::championLevel},
    {"freeUndo", &GameData::freeUndo},
    {"freeWild", &GameData::freeWild},
    {"freeAdd5", &GameData::freeAdd5},
    {"removeAds", &GameData::removeAds},
}};

std::vector<uint8_t> encodeGameData(const GameData& data) {
  return nrbf::write(records::singleClassGraph<GameData>(data, "GameData", kGameDataFields, kRecordsLibraryName));
}

records::Decoded<GameData> decodeGameData(const nrbf::Graph& graph) {
  return records::decodeSingleClass<GameData>(graph, "GameData", kGameDataFields);
}

records::Decoded<GameData> decodeGameData(std::span<const uint8_t> bytes) {
  return records::decodeBytes<GameData>(bytes, [](const nrbf::Graph& g) { return decodeGameData(g); });
}

records::LoadedFile<GameData> loadGameDataFile(const std::filesystem::path& path) {
  return records::loadSaveFile<GameData>(path, [](std::span<const uint8_t> b) { return decodeGameData(b); });
}

bool saveGameDataFile(const std::filesystem::path& path, const GameData& data) {
  return records::writeSaveFile(path, encodeGameData(data));
}

}  // namespace tarnvale
