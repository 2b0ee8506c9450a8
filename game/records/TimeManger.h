// Owns the one shared time-keyed record of the process, loaded lazily from
// "time_info_data.fun" and written whole on request. Depends on TimeInfo.h.
#pragma once

#include <memory>

#include "game/records/TimeInfo.h"

namespace tarnvale {

class TimeManger {
 public:
  /// The shared record; loaded on the first call.
  static TimeInfo& GetTimeInfo();
  /// Writes the shared record; false (logged) when the write failed, the next call tries again.
  static bool SetTimeInfo();
  /// Puts `info`'s values into the shared record (the object stays the same) and writes it.
  static bool SetTimeInfo(const TimeInfo& info);
  /// Writes `data` over the file.
  static bool SaveData(const TimeInfo& data);
  /// The record from the file, else its last good copy; fresh defaults when there is neither
  /// (nothing is written then) or both are unreadable (set aside, see SaveFile.h).
  static TimeInfo LoadData();
  /// Clears the album rewards (`bigReward` and the five page rewards) of the held record, unsaved.
  static void ResetData();
  /// Forgets the shared record, as a restart does (tests).
  static void resetForTests();

 private:
  static std::unique_ptr<TimeInfo> m_timeInfo;
};

}  // namespace tarnvale
