// The daily missions' tables and day rule: the price of each paid change, the sticker packs
// of the day's count, the countdown text, when a new mission day begins on the local clock
// (set back, jumped forwards), and record values out of range brought back with a log line.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/SettingsStore.h"
#include "game/missions/MissionRules.h"
#include "game/missions/TaskManager.h"
#include "game/records/TimeInfo.h"
#include "game/records/TimeKeys.h"
#include "support/LogCapture.h"

namespace {

using namespace tarnvale;

// The price is 750 times one more than the changes made, held at 3750 from the fourth on: 2
// changes give 750 * 3 = 2250. INT_MAX has to come out at the top price, so the count must be
// limited before one is added or the sum overflows; -3 is priced like 0.
TEST(MissionChange, PriceRisesBy750UpTo3750AndStaysThere) {
  const std::pair<int, int> cases[] = {{0, 750},  {1, 1500}, {2, 2250},       {3, 3000},
                                       {4, 3750}, {5, 3750}, {INT_MAX, 3750}, {-3, 750}};
  for (const auto& [changes, price] : cases) EXPECT_EQ(changeCost(changes), price) << changes << " changes made";
}

TEST(MissionPacks, PacksAtFourTenAndFifteenEachOnce) {
  struct Case {
    int completed, packetLv, pack;
  };
  // A row gives the day's completed count, the packs already given and the pack now due, 0 for
  // none. With 9 done and one pack given nothing is due until the tenth, and 30 done with two
  // given still owes the third, as a threshold stays met once passed. Pack counts outside 0 to 3,
  // here -1 and 7, are due nothing.
  const Case cases[] = {{3, 0, 0},  {4, 0, 1},  {9, 0, 1},  {4, 1, 0},  {9, 1, 0},  {10, 1, 2}, {14, 2, 0},
                        {15, 2, 3}, {15, 3, 0}, {40, 3, 0}, {30, 2, 3}, {5, -1, 0}, {99, 7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(packDue(c.completed, c.packetLv), c.pack) << c.completed << " done, " << c.packetLv << " packs given";
}

TEST(MissionCountdown, HoursAndMinutesAboveAnHourElseMinutesAndSeconds) {
  // The switch to hours comes above 3600, not at it: an hour exactly reads 60m 00s, while 3601
  // reads 01h 00m and drops its odd second. Time already run out, as -40, reads as zero.
  const std::pair<int, const char*> cases[] = {{86'400, "24h 00m"}, {3601, "01h 00m"}, {3600, "60m 00s"},
                                               {61, "01m 01s"},     {9, "00m 09s"},    {0, "00m 00s"},
                                               {-40, "00m 00s"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(restText(seconds), text) << seconds;
}

TEST(MissionRecord, ValuesOutOfRangeComeBackInRangeWithALogLine) {
  struct Case {
    const char* name;
    int taskDay, completed, packs, changes;
    int wantDay, wantCompleted, wantPacks, wantChanges;
  };
  // Each faulty row spoils one value, so a wrong result points at its own limit. A bad day key
  // becomes 0 and is not pulled to the nearest end, while packs stop at 3 and changes at 4, the
  // count from which the price no longer rises.
  const Case cases[] = {
      {"all in range", 120, 7, 1, 2, 120, 7, 1, 2},
      {"a day key past 366", 400, 0, 0, 0, 0, 0, 0, 0},
      {"a negative day key", -5, 0, 0, 0, 0, 0, 0, 0},
      {"a negative count", 120, -9, 0, 0, 120, 0, 0, 0},
      {"more packs than a day has", 120, 15, 9, 0, 120, 15, 3, 0},
      {"negative packs", 120, 3, -1, 0, 120, 3, 0, 0},
      {"changes past the counted four", 120, 0, 0, 1'000'000, 120, 0, 0, 4},
      {"negative changes", 120, 0, 0, -2, 120, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    TimeInfo info;
    info.taskDay = c.taskDay;
    info.completeMissionNum = c.completed;
    info.packetLv = c.packs;
    info.changeCount = c.changes;
    // Taken from the row itself: a record counts as wrong when the check had to alter a value, and
    // then it must both return true and log one line.
    const bool wrong = c.taskDay != c.wantDay || c.completed != c.wantCompleted || c.packs != c.wantPacks ||
                       c.changes != c.wantChanges;
    EXPECT_EQ(checkMissionRecord(info), wrong);
    EXPECT_EQ(info.taskDay, c.wantDay);
    EXPECT_EQ(info.completeMissionNum, c.wantCompleted);
    EXPECT_EQ(info.packetLv, c.wantPacks);
    EXPECT_EQ(info.changeCount, c.wantChanges);
    EXPECT_EQ(log.countWith("missions: the record's"), wrong ? 1 : 0);
  }
}

TEST(MissionRecord, HeldListsThatCannotBeShownAreRefused) {
  TaskConfig config;
  for (int k = 1; k <= 13; ++k) config.task.push_back({k, "m", "", 3, 0});
  // Missions 1 and 3 of the list stay good and the middle one takes the arguments, so a refusal
  // can come only from it. The guard on the target keeps the row with target 0 from dividing by
  // zero.
  auto list = [](int id, int target, int done) {
    std::vector<Task> l(3);
    for (int i = 0; i < 3; ++i) l[static_cast<size_t>(i)] = {1 + i, false, 0, 3, 0, 0, false};
    l[1] = {id, false, 0, target, done, target > 0 ? static_cast<float>(done) / static_cast<float>(target) : 0, false};
    return l;
  };
  struct Case {
    const char* name;
    std::vector<Task> held;
    bool ok;
  };
  std::vector<Task> two = list(8, 3, 1);
  two.pop_back();
  // Kind 14 is the first past the 13 in the catalogue above. Kind 6 is refused although the
  // catalogue has it.
  const Case cases[] = {{"three good missions", list(8, 3, 1), true},
                        {"a kind past the catalogue", list(14, 3, 0), false},
                        {"kind 0", list(0, 3, 0), false},
                        {"kind 6, never dealt", list(6, 3, 0), false},
                        {"a target of 0", list(8, 0, 0), false},
                        {"a negative count", list(8, 3, -4), false},
                        {"two missions only", two, false}};
  for (const Case& c : cases) {
    test::LogCapture log;
    EXPECT_EQ(checkHeldMissions(c.held, config), c.ok) << c.name;
    EXPECT_EQ(log.countWith("missions: "), c.ok ? 0 : 1) << c.name;
  }
}

TEST(MissionDay, NewAtLocalMidnightOnceAfterAJumpAndNotAgainAfterTheClockWentBack) {
  engine::ManualLocalClock clock{{2026, 3, 3, 23, 59, 0, 0}};
  engine::SettingsStore settings;
  TimeInfo info;
  // Dealing records the day twice, in the player's record and in the settings, and the checks
  // below need both. An ASSERT failing in here leaves only the lambda, not the test.
  auto deal = [&] {
    ASSERT_TRUE(missionDayDue(info, settings, clock));
    info.taskDay = dayKey(clock);
    rememberMissionDay(settings, clock);
  };
  deal();  // the first day
  EXPECT_FALSE(missionDayDue(info, settings, clock)) << "the same day";
  EXPECT_EQ(secondsLeftToday(clock), 60);
  clock.advanceSeconds(59);
  EXPECT_FALSE(missionDayDue(info, settings, clock)) << "one second before midnight";
  clock.advanceSeconds(1);
  EXPECT_TRUE(missionDayDue(info, settings, clock)) << "local midnight";
  deal();
  // From midnight on 4 March to midnight on 9 March.
  clock.advanceSeconds(5 * 86'400.0);
  deal();  // five days jumped: one new day
  EXPECT_FALSE(missionDayDue(info, settings, clock)) << "the jump refreshes once";

  test::LogCapture log;
  // Now 7 March: not the recorded day, yet not a new one either, since it lies before the last
  // deal.
  clock.advanceSeconds(-2 * 86'400.0);
  EXPECT_FALSE(missionDayDue(info, settings, clock)) << "the clock set back two days";
  EXPECT_EQ(log.countWith("the clock is behind the day of the last deal"), 1);
  EXPECT_FALSE(missionDayDue(info, settings, clock, true));
  EXPECT_EQ(log.countWith("the clock is behind"), 1) << "quiet";
  clock.advanceSeconds(2 * 86'400.0);
  EXPECT_FALSE(missionDayDue(info, settings, clock)) << "back at the day of the last deal: the same day";
  clock.advanceSeconds(86'400.0);
  EXPECT_TRUE(missionDayDue(info, settings, clock)) << "the day after it";
}

}  // namespace
