/*
 * Ties the player record to its file through one table of named fields, which the encoder, the
 * decoder and the range step all read. Loading goes from bytes to a graph, from the graph to a
 * record, and then through the allowed ranges; saving encodes the record as a graph of one class
 * and hands the bytes to writeSaveFile. A new saved field needs its entry in the table and the
 * table's size raised here and in the header.
 */
#include "game/records/GameData.h"

#include "game/records/RecordsConfig.h"

namespace tarnvale {

// Each field's name in the file and, for numbers, the values it may hold on load; the
// stored-only fields are read by nothing, so any value is theirs.
const std::array<records::Field<GameData>, 19> kGameDataFields{{
    {"curlevel", &GameData::curlevel, records::kLevelNumber},
    {"coin", &GameData::coin, records::kBalance},
    {"stars", &GameData::stars, records::kAmount},
    {"life", &GameData::life, records::kAmount},
    {"tool_back", &GameData::tool_back, records::kAmount},
    {"tool_wild", &GameData::tool_wild, records::kAmount},
    {"tool_add5", &GameData::tool_add5, records::kAmount},
    {"tool_add3", &GameData::tool_add3, records::kAnyValue},
    {"tool_remove3", &GameData::tool_remove3, records::kAnyValue},
    {"tool_bringWild", &GameData::tool_bringWild, records::kAnyValue},
    {"level_chest", &GameData::level_chest, records::kAnyValue},
    {"spin_trick", &GameData::spin_trick, records::kAnyValue},
    {"championLevel", &GameData::championLevel, records::kLevelNumber},
    {"freeUndo", &GameData::freeUndo},
    {"freeWild", &GameData::freeWild},
    {"freeAdd5", &GameData::freeAdd5},
    {"removeAds", &GameData::removeAds},
    {"receipts", &GameData::receipts},
    {"packsOwed", &GameData::packsOwed},
}};

std::vector<uint8_t> encodeGameData(const GameData& data) {
  return nrbf::write(records::singleClassGraph<GameData>(data, "GameData", kGameDataFields, kRecordsLibraryName));
}

records::Decoded<GameData> decodeGameData(const nrbf::Graph& graph) {
  return records::decodeSingleClass<GameData>(graph, "GameData", kGameDataFields);
}

records::Decoded<GameData> decodeGameData(std::span<const uint8_t> bytes) {
  // The lambda picks the graph overload above, so bytes and ready graphs are decoded by the same
  // code.
  return records::decodeBytes<GameData>(bytes, [](const nrbf::Graph& g) { return decodeGameData(g); });
}

records::LoadedFile<GameData> loadGameDataFile(const std::filesystem::path& path) {
  return records::loadSaveFile<GameData>(path, [&](std::span<const uint8_t> b) {
    auto d = decodeGameData(b);
    // Ranges are applied here, after decoding and only when there is a record; the decode
    // functions above do not call applyRanges themselves.
    if (d.record) records::applyRanges<GameData>(*d.record, kGameDataFields, path.filename().string());
    return d;
  });
}

bool saveGameDataFile(const std::filesystem::path& path, const GameData& data) {
  return records::writeSaveFile(path, encodeGameData(data));
}

}  // namespace tarnvale
