// Level files and map page files: the records read from their JSON text by field name
// (unknown keys ignored, missing keys keep the defaults), and the stock entries "pos#value"
// of a level file. Depends on nlohmann/json only; the level checker uses the same parsers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvale {

struct Position {
  float x = 0;
  float y = 0;
  float z = 0;
};

/// One board card of a level file.
struct CardData {
  int32_t key = 0;          ///< index in gameCardList; the round addresses the card by it
  int32_t point = 0;        ///< 1..13, 0 = dealt at random
  int32_t specialType = 0;  ///< card kind (CardSpecial)
  int32_t color = 1;        ///< CardColor 1..4, 0 = random (special kinds only)
  int32_t direction = 0;
  int32_t group = 0;
  float rotate = 0;                  ///< degrees about the screen normal
  Position position;                 ///< board-local, only x and y are used
  std::vector<int32_t> preCardList;  ///< cards lying on top of this one; 0 is skipped
};

/// One level file.
struct MapData {
  int32_t level = 1;
  std::vector<int32_t> stars;
  int32_t drawCardSize = 0;  ///< stock size on levels 1..6; also times the deal on every level
  std::vector<std::string> drawCardList;
  std::vector<CardData> gameCardList;
};

/// One item of a level-map page.
struct LvData {
  int32_t lv = 1;
  int32_t difficulty = 0;  ///< 1 marks a hard level
  int32_t rewardType = 0;  ///< 0 = no reward on the map item
  int32_t num = 0;
};

/// One level-map page file ("data/" + page name).
struct LvDataList {
  std::vector<LvData> list;
};

/// Parses a level file. A text that is not JSON, or a known key holding a value of the
/// wrong type, gives nullopt and a one-line reason in `error`.
std::optional<MapData> parseMapData(std::string_view json, std::string* error = nullptr);
std::optional<LvDataList> parseLvDataList(std::string_view json, std::string* error = nullptr);

/// Stock entry values that stand for wild cards instead of a card code + 1.
inline constexpr int kStockWild = 100;
inline constexpr int kStockRedWild = 101;
inline constexpr int kStockBlackWild = 102;

/// One "pos#value" entry: the key is the text before the "#", matched against stock
/// positions written in decimal (so "07" never matches), the value the integer after it.
struct StockEntry {
  std::string key;
  int value = 0;
};
std::optional<StockEntry> parseStockEntry(std::string_view entry, std::string* error = nullptr);

/// Every entry of drawCardList by key. A malformed entry or two entries for the same key
/// are errors of the level file: nullopt and the reason.
std::optional<std::map<std::string, int>> parseDrawDict(const std::vector<std::string>& entries,
                                                        std::string* error = nullptr);

/// Suit and rank of a plain stock value (not 100..102): colour (v - 1) / 13 + 1 and point
/// (v - 1) % 13 + 1, truncated toward zero; point 0 means "chosen when drawn".
inline int stockValueColor(int v) { return (v - 1) / 13 + 1; }
inline int stockValuePoint(int v) { return (v - 1) % 13 + 1; }

/// What counts as a playable level is in LevelRules.h.

}  // namespace tarnvale
