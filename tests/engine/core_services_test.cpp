// Clock maths, the seeded random source, crash-safe writes and the settings store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Random.h"
#include "engine/core/SettingsStore.h"
#include "support/TempDir.h"

using namespace engine;

// Each group drives one service directly, without an engine. The clock checks fix tick zero and
// the day numbering, and the random checks compare generators draw by draw. The file and settings
// checks work in a temporary directory and judge by what is left on disk, reopening the store to
// stand for a restart.
TEST(LocalClock, TicksMatchTheSaveFileEpoch) {
  // 1970-01-01 lies 719,162 days after 0001-01-01.
  EXPECT_EQ(toTicks({1970, 1, 1, 0, 0, 0, 0}), 719162LL * kTicksPerDay);
  EXPECT_EQ(toTicks({1, 1, 1, 0, 0, 0, 0}), 0);
  const LocalDateTime t{2024, 2, 29, 23, 59, 59, 1234567};
  EXPECT_EQ(fromTicks(toTicks(t)), t);
}

TEST(LocalClock, DayOfYearAndWeekday) {
  struct Case {
    LocalDateTime t;
    int doy;
    int dow;
  };
  // Weekdays count from Monday as 1, so Wednesday 2025-12-31 gives 3. 25 December is six days
  // before the year's end: 365 - 6 = 359.
  const Case cases[] = {
      {{2026, 1, 1}, 1, 4},      // a Thursday
      {{2024, 12, 31}, 366, 2},  // leap year ends on day 366, a Tuesday
      {{2025, 12, 31}, 365, 3},
      {{2026, 12, 25}, 359, 5},  // a Friday
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dayOfYear(c.t), c.doy) << c.t.year << "-" << c.t.month << "-" << c.t.day;
    EXPECT_EQ(dayOfWeek(c.t), c.dow) << c.t.year << "-" << c.t.month << "-" << c.t.day;
  }
}

TEST(Random, SameSeedSameSequenceAndRangesStayInBounds) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.range(0, 52);
    EXPECT_EQ(x, b.range(0, 52));
    // Different seeds may still agree on single draws, so one difference in the 1000 is enough.
    differs |= x != c.range(0, 52);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 52);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.range(5, 5), 5);  // empty range
  int seen[5] = {};
  // The + 2 shifts -2..2 onto indexes 0..4. An even spread gives about 1000 each, so 800 leaves
  // room for chance.
  for (int i = 0; i < 5000; ++i) ++seen[a.rangeInclusive(-2, 2) + 2];
  for (int n : seen) EXPECT_GT(n, 800);  // every value of -2..2 comes up
}

TEST(Files, AtomicWriteReplacesWholeFileAndAnInterruptedOneLeavesTheOld) {
  test::TempDir dir;
  const auto path = dir.path() / "save.bin";
  ASSERT_TRUE(writeFileAtomic(path, std::string_view("first version")));
  // The interrupted call still returns true, so only reading the file back shows that the old
  // content stayed.
  ASSERT_TRUE(writeFileAtomic(path, std::string_view("second"), nullptr, {.sync = true, .stopBeforeRename = true}));
  EXPECT_EQ(readFileText(path).value(), "first version");
  ASSERT_TRUE(writeFileAtomic(path, std::string_view("third")));
  EXPECT_EQ(readFileText(path).value(), "third");
  std::string error;
  // Missing parent folders are not created; the write fails and fills in the error text.
  EXPECT_FALSE(writeFileAtomic(dir.path() / "no" / "such" / "dir" / "x", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
}

TEST(SettingsStore, DebouncedWritesSurviveARestartAndBadFilesAreKeptAside) {
  test::TempDir dir;
  const auto file = dir.path() / "settings.json";
  {
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("is_sound", 1), 1);
    s.setInt("is_sound", 0);
    s.setInt("is_music", 0);
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing written until the flush
    s.flush();
  }
  SettingsStore again(file);
  // The default of 1 differs from the stored 0, so a 0 can only have come from the file.
  EXPECT_EQ(again.getInt("is_sound", 1), 0);
  EXPECT_EQ(again.getInt("is_music", 1), 0);

  // Broken, and nested thousands deep: each kept aside under its own name.
  const std::string deep = "{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}";
  for (const std::string& text : {std::string("{not json"), deep}) {
    ASSERT_TRUE(writeFileAtomic(file, text));
    SettingsStore broken(file);
    EXPECT_EQ(broken.getInt("is_sound", 1), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    kept += entry.path().filename().string().starts_with("settings.json.unreadable-");
  // Two files show that the second bad one did not overwrite the first.
  EXPECT_EQ(kept, 2);
}
