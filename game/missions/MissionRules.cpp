/*
 * Holds the arithmetic of the daily missions and the checks on their saved values. The functions
 * keep no state of their own; they work on the record, list or settings handed in and log what
 * they find wrong. The price and pack rules cope with bad counts themselves, but code that indexes
 * the catalogue by mission kind relies on checkHeldMissions having passed.
 */
#include "game/missions/MissionRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/missions/TaskManager.h"
#include "game/records/TimeInfo.h"
#include "game/records/TimeKeys.h"

namespace tarnvale {
namespace {

/// Clamps `field` into lo..hi with one log line; true when it changed.
bool keepInRange(int32_t& field, int32_t lo, int32_t hi, const char* what) {
  if (field >= lo && field <= hi) return false;
  const int32_t was = field;
  field = std::clamp(field, lo, hi);
  engine::logWarn(std::string("missions: the record's ") + what + " " + std::to_string(was) + " is out of range (" +
                  std::to_string(lo) + " to " + std::to_string(hi) + "); it counts as " + std::to_string(field));
  return true;
}

}  // namespace

// The clamp covers both ends: a negative count costs 750 like 0, 2 gives 750 x 3 = 2250, and 9
// gives the same 3750 as 4.
int changeCost(int changeCount) { return kChangeBaseCost * (std::clamp(changeCount, 0, kChangesCounted) + 1); }

// Looks at the next pack only. With 15 completed and none given the answer is 1, so the caller
// raises packetLv and asks again; with 12 completed and one given, kPackAt[1] is 10 and the answer
// is 2.
int packDue(int completed, int packetLv) {
  if (packetLv < 0 || packetLv >= kPacksPerDay) return 0;
  return completed >= kPackAt[static_cast<size_t>(packetLv)] ? packetLv + 1 : 0;
}

std::string restText(int seconds) {
  seconds = std::max(seconds, 0);
  char text[24];
  // Exactly 3600 seconds takes the minutes branch and reads "60m 00s"; 3725 reads "01h 02m".
  if (seconds > 3600) std::snprintf(text, sizeof text, "%02dh %02dm", seconds / 3600, (seconds % 3600) / 60);
  else std::snprintf(text, sizeof text, "%02dm %02ds", seconds / 60, seconds % 60);
  return text;
}

bool checkMissionRecord(TimeInfo& info) {
  bool changed = false;
  if (info.taskDay < 0 || info.taskDay > 366) {
    engine::logWarn("missions: the record's mission day " + std::to_string(info.taskDay) +
                    " is no day of the year; a new mission day begins");
    info.taskDay = 0;
    changed = true;
  }
  // The top is one short of the type's limit, so the next completion can still add one without
  // overflowing.
  changed |= keepInRange(info.completeMissionNum, 0, INT32_MAX - 1, "count of missions completed today");
  changed |= keepInRange(info.packetLv, 0, kPacksPerDay, "count of sticker packs given today");
  changed |= keepInRange(info.changeCount, 0, kChangesCounted, "count of paid changes today");
  return changed;
}

bool checkHeldMissions(const std::vector<Task>& list, const TaskConfig& config) {
  if (list.size() < static_cast<size_t>(kRows)) {
    engine::logWarn("missions: the saved list holds " + std::to_string(list.size()) + " missions, not three");
    return false;
  }
  for (const Task& t : list) {
    // Kinds index the catalogue as id - 1, so an id outside 1 to its size would read past an end.
    const bool kindOk = t.id >= 1 && t.id <= static_cast<int>(config.task.size()) && t.id != 6;
    if (!kindOk || t.targetNum <= 0 || t.completeNum < 0 || !std::isfinite(t.percent)) {
      engine::logWarn("missions: a saved mission cannot be right (kind " + std::to_string(t.id) + ", " +
                      std::to_string(t.completeNum) + "/" + std::to_string(t.targetNum) + ")");
      return false;
    }
  }
  return true;
}

bool missionDayDue(const TimeInfo& info, const engine::SettingsStore& settings, const engine::LocalClock& clock,
                   bool quiet) {
  // An unchanged day key settles it without reading the settings; a different key alone is not
  // enough, as the clock may have been set back.
  if (info.taskDay == dayKey(clock)) return false;
  const DayAfterLast day = dayAfterLast(settings, kMissionDateKey, clock);
  if (day == DayAfterLast::NewDay) return true;
  if (day == DayAfterLast::ClockBehind && !quiet)
    engine::logInfo(
        "missions: the clock is behind the day of the last deal; the missions stay until that day has passed");
  return false;
}

void rememberMissionDay(engine::SettingsStore& settings, const engine::LocalClock& clock) {
  rememberToday(settings, kMissionDateKey, clock);
}

}  // namespace tarnvale
