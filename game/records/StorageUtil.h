// Loads and saves the player record in "game_data.fun" of the data folder. No state of its
// own. Depends on GameData.h and RecordsContext.h.
#pragma once

#include "game/records/GameData.h"

namespace tarnvale {

class StorageUtil {
 public:
  /// Writes `data` over the file; false (logged) when the write failed.
  static bool SaveData(const GameData& data);
  /// The record from the file. For a missing or unreadable file (set aside, see SaveFile.h)
  /// the last good copy, else (first start) a fresh record; either is saved at once.
  static GameData LoadData();
};

}  // namespace tarnvale
