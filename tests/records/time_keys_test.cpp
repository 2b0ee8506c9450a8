// Day keys, second stamps, dates and the seconds left today, on a clock the test sets.
#include <gtest/gtest.h>

#include "engine/core/LocalClock.h"
#include "game/records/TimeKeys.h"

using namespace tarnvale;
using engine::LocalDateTime;
using engine::ManualLocalClock;

TEST(TimeKeys, DayKeyIsTheDayOfTheYearAndRepeatsNextYear) {
  struct Case {
    LocalDateTime t;
    int key;
  };
  for (const Case& c : {Case{{2026, 1, 1, 0, 0, 0, 0}, 1}, Case{{2024, 12, 31, 23, 59, 59, 9'999'999}, 366},
                        Case{{2025, 12, 31, 0, 0, 0, 0}, 365}, Case{{2024, 3, 1, 12, 0, 0, 0}, 61},
                        Case{{2025, 3, 1, 12, 0, 0, 0}, 60}}) {
    EXPECT_EQ(dayKey(ManualLocalClock(c.t)), c.key) << c.t.year << "-" << c.t.month << "-" << c.t.day;
  }
  // A key stored a year ago on the same day of the year does not count as a new day.
  EXPECT_EQ(dayKey(ManualLocalClock({2025, 6, 10, 8, 0, 0, 0})), dayKey(ManualLocalClock({2026, 6, 10, 20, 0, 0, 0})));
}

TEST(TimeKeys, SecondStampTruncatesTicksToWholeSeconds) {
  EXPECT_EQ(secondStamp(ManualLocalClock({1, 1, 1, 0, 0, 1, 9'999'999})), 1);
  ManualLocalClock clock({2026, 1, 1, 12, 0, 0, 0});
  const int64_t start = secondStamp(clock);
  EXPECT_EQ(start, engine::toTicks({2026, 1, 1, 12, 0, 0, 0}) / 10'000'000);
  clock.advanceSeconds(90.5);
  EXPECT_EQ(elapsedSeconds(start, clock), 90);
  clock.advanceSeconds(-100);  // the device clock was set back
  EXPECT_EQ(elapsedSeconds(start, clock), -10);
  // "Nothing runs" (-1) read as a stamp gives the 32-bit truncation of a huge difference.
  EXPECT_EQ(elapsedSeconds(-1, clock), static_cast<int32_t>(static_cast<uint32_t>(secondStamp(clock) + 1)));
}

TEST(TimeKeys, SecondsLeftTodayCountsDownToMidnight) {
  struct Case {
    LocalDateTime t;
    int left;
  };
  for (const Case& c : {Case{{2026, 5, 1, 0, 0, 0, 0}, 86'400}, Case{{2026, 5, 1, 23, 59, 59, 5'000'000}, 1},
                        Case{{2026, 5, 1, 12, 0, 0, 0}, 43'200}, Case{{2024, 12, 31, 23, 0, 0, 0}, 3'600}}) {
    EXPECT_EQ(secondsLeftToday(ManualLocalClock(c.t)), c.left) << c.t.hour << ":" << c.t.minute;
  }
}

TEST(TimeKeys, TodayIsLocalMidnightAndElapsedDaysDropFractions) {
  ManualLocalClock clock({2026, 2, 27, 17, 45, 12, 0});
  const DateValue today = todayDate(clock);
  EXPECT_EQ(today.ticks, engine::toTicks({2026, 2, 27, 0, 0, 0, 0}));
  EXPECT_EQ(today.kind, static_cast<uint8_t>(DateKind::Local));
  EXPECT_EQ(DateValue::fromBinary(today.toBinary()), today);
  EXPECT_EQ(elapsedDays(today, clock), 0);
  clock.set({2026, 3, 29, 0, 0, 1, 0});  // across the end of February
  EXPECT_EQ(elapsedDays(today, clock), 30);
  EXPECT_EQ(elapsedDays(DateValue{engine::toTicks({2026, 3, 28, 12, 0, 0, 0}), 0}, clock), 0);
  clock.set({2026, 2, 20, 9, 0, 0, 0});
  EXPECT_EQ(elapsedDays(today, clock), -7);
}
