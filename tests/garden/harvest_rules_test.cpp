// The golden garden's growth rule on second stamps, its countdown text, the growth stages
// of the plants, and the repair of stored stamps that cannot be right.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/garden/HarvestRules.h"
#include "game/records/TimeInfo.h"
#include "support/LogCapture.h"

namespace {

using tarnvale::harvestGrowth;

// A stamp this size is far past the 32-bit limit of 2,147,483,647, so stamps and their differences
// must stay in int64_t. The cases are offsets from this fixed value, so no result depends on the
// real clock.
constexpr int64_t kNoon = 63'900'000'000;  // a present second stamp
constexpr int kHour = 3600;

TEST(HarvestGrowth, ReadyOrGrowingByTheSecondsSinceTheLastCollection) {
  struct Case {
    const char* name;
    int64_t harvestTime;
    bool ready;
    int remaining;
  };
  // While growing, remaining is the hour less the seconds elapsed: 3600 - 3599 leaves 1, and at
  // exactly 3600 the plant is ready with 0. The 70-year case is 2,207,520,000 seconds, which as a
  // 32-bit int would turn negative and look like a stamp from the future.
  const Case cases[] = {
      {"never collected", 0, true, 0},
      {"the -1 of nothing running", -1, true, 0},
      {"just collected", kNoon, false, 3600},
      {"one second later", kNoon - 1, false, 3599},
      {"one second before the hour", kNoon - 3599, false, 1},
      {"the hour is up", kNoon - 3600, true, 0},
      {"long grown", kNoon - 86'400 * 3, true, 0},
      {"grown 70 years ago: no 32-bit wrap into growing", kNoon - 70LL * 365 * 86'400, true, 0},
      {"after the clock went back (checked stamps never are)", kNoon + 10, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tarnvale::HarvestGrowth g = harvestGrowth(c.harvestTime, kNoon, kHour);
    EXPECT_EQ(g.ready, c.ready);
    EXPECT_EQ(g.remaining, c.remaining);
  }
}

TEST(HarvestCountdown, MinutesAndSecondsInTwoDigitsEach) {
  // There is no hours field, so a full hour reads 60:00, and negative input is held at 00:00.
  const std::pair<int, const char*> cases[] = {{3600, "60:00"}, {3599, "59:59"}, {61, "01:01"}, {60, "01:00"},
                                               {9, "00:09"},    {1, "00:01"},    {0, "00:00"},  {-5, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(tarnvale::harvestCountdown(seconds), text) << seconds;
}

TEST(HarvestStage, PlantsGrowInThirdsOfTheHour) {
  // Each third is 1200 seconds and its upper edge belongs to the lower stage: 2400 gives 2, 2401
  // gives 3. Values outside the hour are held to 0 and 3.
  const std::pair<int, int> cases[] = {{3600, 3}, {2401, 3}, {2400, 2}, {1201, 2}, {1200, 1},
                                       {1, 1},    {0, 0},    {-3, 0},   {9000, 3}};
  for (const auto& [remaining, stage] : cases) EXPECT_EQ(tarnvale::harvestStage(remaining, kHour), stage) << remaining;
}

TEST(RepairHarvestTime, StampsThatCannotBeRightAreRepairedWithALogLine) {
  struct Case {
    const char* name;
    int64_t stored;
    int64_t repaired;
    int speedDay;  // harvestSpeedDay afterwards (stored 100, today 200)
    bool logged;
  };
  // Both 0 and -1 are valid resting values, so only stamps below -1 or later than now are changed.
  // Only the future stamp moves harvestSpeedDay.
  const Case cases[] = {
      {"a stamp in the future counts as collected now and uses up today's speed-up", kNoon + 500, kNoon, 200, true},
      {"a negative stamp counts as never collected", -77, 0, 100, true},
      {"the lowest number", std::numeric_limits<int64_t>::min(), 0, 100, true},
      {"never collected stays", 0, 0, 100, false},
      {"-1 stays", -1, -1, 100, false},
      {"now stays", kNoon, kNoon, 100, false},
      {"an old stamp stays", kNoon - 5000, kNoon - 5000, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the line count below from including earlier cases.
    test::LogCapture log;
    tarnvale::TimeInfo info;
    info.harvestTime = c.stored;
    info.harvestSpeedDay = 100;
    EXPECT_EQ(tarnvale::repairHarvestTime(info, kNoon, 200), c.logged);
    EXPECT_EQ(info.harvestTime, c.repaired);
    EXPECT_EQ(info.harvestSpeedDay, c.speedDay);
    EXPECT_EQ(log.countWith("garden:"), c.logged ? 1 : 0);
    // Unrepaired, a future stamp would count as ready at once; repaired to now, it has the full
    // 3600 seconds left.
    const tarnvale::HarvestGrowth g = harvestGrowth(info.harvestTime, kNoon, kHour);
    EXPECT_GE(g.remaining, 0);
  }
}

}  // namespace
