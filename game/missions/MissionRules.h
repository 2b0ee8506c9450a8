// The daily missions' rules that the missions window and the home screen share: the price
// of a paid change, the day's bar and its three sticker packs, the countdown to the next
// day, when a new mission day begins on the local clock, and the checks of the record
// values the window reads (a value out of range is logged and brought back into range).
// Depends on the records (TimeInfo, Task) and the engine's local clock and settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class LocalClock;
class SettingsStore;
}  // namespace engine

namespace tarnvale {

struct Task;
struct TaskConfig;
struct TimeInfo;

/// Missions start at this level; below it the window shows only its frame.
inline constexpr int kMissionLevel = 13;
/// A paid change costs this times the changes made today plus one ...
inline constexpr int kChangeBaseCost = 750;
/// ... counting at most four earlier changes: 750, 1500, 2250, 3000, then 3750 for good.
inline constexpr int kChangesCounted = 4;
/// The day's bar spans this many completed missions.
inline constexpr int kDayBarSpan = 15;
/// Completed missions of the day that give sticker packs 1, 2 and 3.
inline constexpr std::array<int, 3> kPackAt{4, 10, 15};
inline constexpr int kPacksPerDay = static_cast<int>(kPackAt.size());
/// The row whose completions each give a life.
inline constexpr int kLifeRow = 2;
inline constexpr int kRows = 3;

/// The coins of the next paid change after `changeCount` changes today.
int changeCost(int changeCount);
/// The pack (1..3) that `completed` missions have earned with `packetLv` packs given, or 0.
int packDue(int completed, int packetLv);
/// "{h:02}h {m:02}m" above an hour, else "{m:02}m {s:02}s"; never negative.
std::string restText(int seconds);

/// Brings the mission values of the record back into range, one log line each: a day key
/// outside 0..366 (0 = never), counts below 0, packs outside 0..3, changes outside 0..4.
/// Returns whether it changed the record (the caller saves it).
bool checkMissionRecord(TimeInfo& info);
/// Whether the held list can be shown: three missions of kinds in the catalogue (kind 6
/// never), each with a target above 0 and a count not below 0. Logs what is wrong.
bool checkHeldMissions(const std::vector<Task>& list, const TaskConfig& config);

/// Settings key holding the local date (whole days since 0001-01-01) of the last deal of a day.
inline constexpr const char* kMissionDateKey = "mission_date";
/// Whether a new mission day has begun: today's day key differs from `taskDay`, and the
/// clock is not behind the date of the last day's deal (a clock set back to an earlier day
/// deals nothing; it waits until that day has passed). Days jumped forwards refresh once.
/// `quiet` leaves out the log line of a clock behind (the window's once-a-second look).
bool missionDayDue(const TimeInfo& info, const engine::SettingsStore& settings, const engine::LocalClock& clock,
                   bool quiet = false);
/// Remembers today as the date of the day's deal (the day key itself goes to `taskDay`).
void rememberMissionDay(engine::SettingsStore& settings, const engine::LocalClock& clock);

}  // namespace tarnvale
