// Owns the one shared player record of the process, loaded lazily through StorageUtil and
// written whole on request. Callers change its fields in place and then save.
#pragma once

#include <memory>

#include "game/records/GameData.h"

namespace tarnvale {

class DataManager {
 public:
  /// The shared record; loaded on the first call.
  static GameData& GetGameData();
  /// Writes the shared record; false (logged) when the write failed, the next call tries again.
  static bool SetGameData();
  /// Puts `data`'s values into the shared record and writes it. The shared object stays the
  /// same, so references taken earlier see the new values and their changes are saved.
  static bool SetGameData(const GameData& data);
  /// Forgets the shared record, as a restart does (tests).
  static void resetForTests();

 private:
  static std::unique_ptr<GameData> m_gameData;
};

}  // namespace tarnvale
