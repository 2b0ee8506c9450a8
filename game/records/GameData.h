// The saved player record: everything counted rather than timed (level, coins, stars,
// lives, tool stocks, one-time flags), and its file "game_data.fun". Depends on the codec.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/records/RecordSchema.h"
#include "game/records/SaveFile.h"

namespace tarnvale {

/// The fields are saved by name, in this order.
struct GameData {
  int32_t curlevel = 1;  ///< next level to play
  int32_t coin = 0;
  int32_t stars = 0;  ///< toward the star chest, full at 20
  int32_t life = 0;
  int32_t tool_back = 0;  ///< undo tools
  int32_t tool_wild = 0;
  int32_t tool_add5 = 0;
  int32_t tool_add3 = 1;       ///< stored only
  int32_t tool_remove3 = 1;    ///< stored only
  int32_t tool_bringWild = 1;  ///< stored only
  int32_t level_chest = 10;    ///< stored only
  int32_t spin_trick = 1;      ///< stored only
  int32_t championLevel = 1;   ///< level counter of the champion mode
  bool freeUndo = false;       ///< the one-time free undo has been given
  bool freeWild = false;
  bool freeAdd5 = false;
  bool removeAds = false;  ///< no interstitials
  /// Receipts of the purchases already granted, one per line: a purchase is granted in the
  /// same save that writes its receipt, so a receipt seen again grants nothing.
  std::optional<std::string> receipts = std::string();
  /// Sticker pack levels a purchase paid that have not been opened yet, one digit each, in
  /// the order they open; saved with the grant so that a pack is never lost to a closed game.
  std::optional<std::string> packsOwed = std::string();

  friend bool operator==(const GameData&, const GameData&) = default;
};

extern const std::array<records::Field<GameData>, 19> kGameDataFields;

std::vector<uint8_t> encodeGameData(const GameData& data);
records::Decoded<GameData> decodeGameData(const nrbf::Graph& graph);
records::Decoded<GameData> decodeGameData(std::span<const uint8_t> bytes);

/// Reads the file at `path`; an unreadable one is set aside (see SaveFile.h).
records::LoadedFile<GameData> loadGameDataFile(const std::filesystem::path& path);
/// Replaces the file atomically; false (logged) when the write failed.
bool saveGameDataFile(const std::filesystem::path& path, const GameData& data);

/// Adds a reward to a count of the record (coins, lives, tools) without passing the largest
/// amount a save may hold, where loading would bring it anyway; a count already beyond it
/// stays as it is. Amounts of 0 or less add nothing.
inline void creditAmount(int32_t& field, int64_t amount) {
  if (amount <= 0) return;
  const int64_t sum = static_cast<int64_t>(field) + amount;
  field = static_cast<int32_t>(sum < records::kMaxAmount ? sum
                                                         : (field > records::kMaxAmount ? field : records::kMaxAmount));
}

}  // namespace tarnvale
