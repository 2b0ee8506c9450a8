// The win streak on the home screen: the button's countdown and how it ends a streak (time
// up while the game runs or while it was closed, a clock set back, damaged records), and
// the streak window's bar, stage rewards and the one-step animation.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/anim/ParticleEmitter.h"
#include "game/records/TimeKeys.h"
#include "game/results/StreakTimer.h"
#include "game/results/WinStreak.h"
#include "home/HomeFixture.h"
#include "support/TempDir.h"

namespace hometest {
namespace {

using tarnvale::StreakTimer;
using tarnvale::WinStreak;

constexpr const char* kButton = "MainScene/PageView/content/page1/streakBtn";
constexpr const char* kWindow = "MainScene/winstreak";
constexpr int64_t kThreeDays = 259200;

TEST(StreakCountdown, ReadsDaysAndHoursThenHoursAndMinutesThenMinutesAndSeconds) {
  const std::pair<int64_t, const char*> cases[] = {
      {90061, "01d 01h"}, {3661, "01h 01m"},  {3600, "60m 00s"}, {125, "02m 05s"},
      {86400, "24h 00m"}, {86401, "01d 00h"}, {3601, "01h 00m"}, {kThreeDays, "03d 00h"},
      {1, "00m 01s"},     {0, "00m 00s"},     {-30, "00m 00s"},  // nothing below zero is ever shown
  };
  for (const auto& [s, text] : cases) EXPECT_EQ(StreakTimer::countdownText(s), text) << s;
}

class Streak : public Home {
 protected:
  void SetUp() override {
    Home::SetUp();
    tarnvale::RecordsContext::setDataFolder(dir.path());
    data().curlevel = 25;  // below the streak's level: the home screen starts none by itself
    texts["data/lv_da_21_50"] = pageJson(31);
  }
  int64_t now() const { return tarnvale::secondStamp(clock); }
  engine::Node* button() const { return driver->find(kButton); }
  std::string countdown() const { return textOf(driver->find(std::string(kButton) + "/timeTxt")); }
  /// What the next launch reads.
  tarnvale::TimeInfo saved() const { return tarnvale::TimeManger::LoadData(); }
  /// Both clocks on by one second: the game's and the local one.
  void tick(int seconds = 1) {
    for (int i = 0; i < seconds; ++i) {
      clock.advanceSeconds(1);
      driver->advance(1);
    }
  }

  test::TempDir dir;
};

TEST_F(Streak, ButtonShowsTheTimeLeftOrEndsWhatCannotRun) {
  struct Case {
    const char* what;
    int64_t startFromNow;  // added to now; kNone keeps -1
    int count;
    bool shows;
    const char* text;    // when shown
    int64_t savedStart;  // kKeep: the start stays as set
    int savedCount;
    const char* logPart;  // "" for none
  };
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  constexpr int64_t kKeep = std::numeric_limits<int64_t>::min();
  const Case cases[] = {
      {"no streak", kNone, -1, false, "", -1, -1, ""},
      {"an hour in", -3600, 2, true, "02d 23h", kKeep, 2, ""},
      {"two seconds left", -(kThreeDays - 2), 5, true, "00m 02s", kKeep, 5, ""},
      {"run out while the game was closed", -kThreeDays, 4, false, "", -1, -1, "three days are over"},
      {"the clock set back before the start", 600, 3, false, "", -1, -1, "clock was set back"},
      {"a start far in the future", int64_t{1} << 40, 3, false, "", -1, -1, "clock was set back"},
      {"a count without a start", kNone, 5, false, "", -1, -1, "without a start time"},
      {"a count below -1", -10, -3, true, "02d 23h", kKeep, 0, "is not a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.path() / "time_info_data.fun");
    log.lines.clear();
    info().winStreakTime = c.startFromNow == kNone ? -1 : now() + c.startFromNow;
    info().winCount = c.count;
    const int64_t start = info().winStreakTime;
    openHome();
    EXPECT_EQ(button()->activeSelf(), c.shows);
    if (c.shows) {
      EXPECT_EQ(countdown(), c.text);
    }
    EXPECT_EQ(info().winStreakTime, c.savedStart == kKeep ? start : c.savedStart);
    EXPECT_EQ(info().winCount, c.savedCount);
    if (*c.logPart) {
      EXPECT_EQ(log.countWith({"win streak", c.logPart}), 1);
      EXPECT_EQ(saved().winStreakTime, info().winStreakTime) << "the outcome is saved";
      EXPECT_EQ(saved().winCount, info().winCount);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(Streak, StartsThatAreNoTimeEndTheStreakWithoutOverflow) {
  for (const int64_t start : {int64_t{-2}, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
    SCOPED_TRACE(start);
    info().winStreakTime = start;
    info().winCount = 4;
    openHome();
    EXPECT_FALSE(button()->activeSelf());
    EXPECT_EQ(saved().winStreakTime, -1);
    EXPECT_EQ(saved().winCount, -1);
    TearDown();
    SetUp();
  }
}

TEST_F(Streak, CountdownRunsOutWhileTheGameRuns) {
  info().winStreakTime = now() - (kThreeDays - 3);
  info().winCount = 6;
  openHome();
  const int64_t start = info().winStreakTime;
  EXPECT_EQ(countdown(), "00m 03s");
  tick();
  EXPECT_EQ(countdown(), "00m 02s");
  tick();
  EXPECT_EQ(countdown(), "00m 01s");
  EXPECT_TRUE(button()->activeSelf());
  // Other parts of the home screen may save the time record (the album's season); what it
  // says of the streak is still the running one.
  if (std::filesystem::exists(dir.path() / "time_info_data.fun")) {
    EXPECT_EQ(saved().winStreakTime, start) << "the streak is not ended early on disk";
    EXPECT_EQ(saved().winCount, 6);
  }
  tick();
  EXPECT_FALSE(button()->activeSelf());
  EXPECT_EQ(countdown(), "00m 00s");
  EXPECT_EQ(info().winStreakTime, -1);
  EXPECT_EQ(info().winCount, -1);
  EXPECT_EQ(saved().winStreakTime, -1);
  EXPECT_EQ(saved().winCount, -1);
  auto* timer = button()->getComponent<StreakTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isInvoking("Timer"));
  EXPECT_EQ(log.countWith({"win streak: ends"}), 1);
  tick(3);
  EXPECT_EQ(log.countWith({"win streak: ends"}), 1) << "it ends once";
}

TEST_F(Streak, CountdownFollowsTheClockAndEndsWhenItGoesBackBeforeTheStart) {
  info().winStreakTime = now() - 7200;
  info().winCount = 2;
  openHome();
  EXPECT_EQ(countdown(), "02d 22h");
  // A paused app: the game clock barely moves, the local clock jumped two days on.
  clock.advanceSeconds(2 * 86400.0);
  driver->advance(1);
  EXPECT_EQ(countdown(), "22h 00m");
  clock.advanceSeconds(-(2 * 86400.0 + 7200 + 60));  // a minute before the start
  driver->advance(1);
  EXPECT_FALSE(button()->activeSelf());
  EXPECT_EQ(countdown(), "22h 00m") << "no negative or longer-than-three-days countdown shows";
  EXPECT_EQ(saved().winStreakTime, -1);
  EXPECT_EQ(saved().winCount, -1);
  EXPECT_EQ(log.countWith({"win streak", "clock was set back"}), 1);
}

// --- the window ---------------------------------------------------------------------------------

class StreakWindow : public Streak {
 protected:
  void SetUp() override {
    Streak::SetUp();
    engine::Log::setMinLevel(engine::LogLevel::Debug);  // the sounds' lines
  }
  void TearDown() override {
    engine::Log::setMinLevel(engine::LogLevel::Info);
    Streak::TearDown();
  }
  /// Home with a running streak, the window opened over it reading a count of `count`;
  /// `move` as the after-win sequence opens it, with `calls` counting its callback.
  WinStreak& open(int count, bool move) {
    info().winStreakTime = now() - 60;
    info().winCount = 0;
    openHome();
    info().winCount = count;  // past the button's checks: the window alone reads it
    engine::Node* n = home()->openWindow("Prefabs/winstreak");
    EXPECT_NE(n, nullptr);
    auto* w = n ? n->getComponent<WinStreak>() : nullptr;
    EXPECT_NE(w, nullptr);
    if (move) w->SetMove([this] { ++calls; });
    driver->frame();  // the window starts
    return *w;
  }
  float fill(WinStreak& w) const { return w.barImage->fillAmount(); }
  float listY() const { return driver->find(std::string(kWindow) + "/bg/rewards/list")->localPosition().y; }
  /// Which steps the bar shows lit ('x' a stage reached, 'o' a step reached, '.' not yet).
  std::string steps(WinStreak& w) const {
    std::string out;
    for (int k = 0; k < WinStreak::kSteps; ++k) {
      engine::Node* dot = w.dots[static_cast<size_t>(k)];
      const std::string sprite = spriteOf(dot);
      out += !dot->activeSelf()                            ? '.'
             : sprite.find("reached") != std::string::npos ? 'x'
             : sprite == "ui/streak/dot"                   ? 'o'
                                                           : '.';
    }
    return out;
  }
  /// The stage rewards reached ('x') or not ('.').
  std::string stages(WinStreak& w) const {
    std::string out;
    for (int k = 0; k < WinStreak::kStages; ++k)
      out += spriteOf(w.rewards[static_cast<size_t>(k)]) == "ui/streak/reached_" + std::to_string(k) ? 'x' : '.';
    return out;
  }
  int glows(engine::Node* under) const {
    int n = 0;
    for (engine::Node* c : under->children()) n += c->name() == "glow1" && !c->destroyPending();
    return n;
  }

  int calls = 0;
};

TEST_F(StreakWindow, ShowsTheCountAtOnceWhenOpenedFromTheHomeScreen) {
  struct Case {
    int count;
    const char* steps;
    const char* stages;
    float listY;
  };
  const Case cases[] = {
      {0, ".......", "....", 0},    {1, "x......", "x...", 0},    {2, "xo.....", "x...", 0},
      {3, "xox....", "xx..", -160}, {5, "xoxoo..", "xx..", -160}, {6, "xoxoox.", "xxx.", -320},
      {7, "xoxooxx", "xxxx", -480}, {9, "xoxooxx", "xxxx", -480},  // above seven shows seven
      {-4, ".......", "....", 0},                                  // a damaged count shows none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    log.lines.clear();
    WinStreak& w = open(c.count, false);
    EXPECT_FLOAT_EQ(fill(w), std::clamp(c.count, 0, 7) / 7.0f);
    EXPECT_EQ(steps(w), c.steps);
    EXPECT_EQ(stages(w), c.stages);
    EXPECT_FLOAT_EQ(listY(), c.listY);
    driver->advance(3);
    EXPECT_FLOAT_EQ(fill(w), std::clamp(c.count, 0, 7) / 7.0f) << "nothing animates";
    EXPECT_EQ(log.countWith({"sound streaks1"}), 0);
    EXPECT_EQ(log.countWith({"win streak window", "show as 7"}), c.count > 7 ? 1 : 0);
    EXPECT_EQ(log.countWith({"win streak window", "not a count"}), c.count < -1 ? 1 : 0);
    TearDown();
    SetUp();
  }
}

TEST_F(StreakWindow, ThirdWinFillsTheBarThenLightsItsStageAndMovesTheList) {
  WinStreak& w = open(3, true);
  EXPECT_EQ(w.winCount, 2);
  EXPECT_FLOAT_EQ(fill(w), 2 / 7.0f);
  EXPECT_EQ(steps(w), "xo.....");
  EXPECT_EQ(stages(w), "x...");
  EXPECT_FLOAT_EQ(listY(), 0);
  driver->advance(0.95f);
  EXPECT_FLOAT_EQ(fill(w), 2 / 7.0f) << "the step waits a second";
  driver->advance(0.3f);
  EXPECT_GT(fill(w), 2 / 7.0f);
  EXPECT_LT(fill(w), 3 / 7.0f);
  driver->advance(0.3f);  // 1.55 s: filled, the dot lit with a glow and the sound
  EXPECT_FLOAT_EQ(fill(w), 3 / 7.0f);
  EXPECT_EQ(steps(w), "xox....");
  EXPECT_EQ(glows(w.dots[2]), 1);
  EXPECT_EQ(log.countWith({"sound streaks1"}), 1);
  EXPECT_EQ(stages(w), "x...") << "the reward lights once the list has come down to it";
  EXPECT_GT(listY(), -160);
  driver->advance(0.5f);
  EXPECT_FLOAT_EQ(listY(), -160);
  EXPECT_EQ(stages(w), "xx..");
  EXPECT_EQ(glows(w.rewards[1]), 1);
  EXPECT_EQ(calls, 0) << "the sequence waits for the window";

  ASSERT_TRUE(driver->tap(std::string(kWindow) + "/bg/goBtn"));
  w.CloseClick();  // the cross pressed in the same frame, before the window has gone
  driver->frame();
  EXPECT_EQ(calls, 1) << "two presses continue the sequence once";
  EXPECT_EQ(driver->find(kWindow), nullptr);
  EXPECT_EQ(log.countWith({"sound button"}), 1);
}

TEST_F(StreakWindow, OneStepAnimationByCount) {
  struct Case {
    int count;
    const char* stepsBefore;
    const char* stepsAfter;
    const char* stagesAfter;
    float listY;
    int sounds;
  };
  const Case cases[] = {
      {0, ".......", ".......", "....", 0, 0},  // right after a start: nothing moves
      {1, ".......", "x......", "x...", 0, 1},
      {2, "x......", "xo.....", "x...", 0, 1},
      {6, "xoxoo..", "xoxoox.", "xxx.", -320, 1},
      {8, "xoxoox.", "xoxooxx", "xxxx", -480, 1},  // counts above seven animate the last step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    log.lines.clear();
    calls = 0;
    WinStreak& w = open(c.count, true);
    EXPECT_EQ(steps(w), c.stepsBefore);
    driver->advance(2.5f);
    EXPECT_EQ(steps(w), c.stepsAfter);
    EXPECT_EQ(stages(w), c.stagesAfter);
    EXPECT_FLOAT_EQ(listY(), c.listY);
    EXPECT_FLOAT_EQ(fill(w), std::clamp(c.count, 0, 7) / 7.0f);
    EXPECT_EQ(log.countWith({"sound streaks1"}), c.sounds);
    ASSERT_TRUE(driver->tap(std::string(kWindow) + "/bg/closeBtn"));
    driver->frame();
    EXPECT_EQ(calls, 1);
    TearDown();
    SetUp();
  }
}

TEST_F(StreakWindow, ClosingBeforeTheStepEndsStopsItQuietly) {
  WinStreak& w = open(3, true);
  driver->advance(1.2f);  // the bar is filling
  (void)w;
  ASSERT_TRUE(driver->tap(std::string(kWindow) + "/bg/closeBtn"));
  driver->advance(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(driver->find(kWindow), nullptr);
  EXPECT_EQ(log.countWith({"sound streaks1"}), 0);
}

TEST_F(StreakWindow, ButtonOpensTheWindowShowingTheCountOnly) {
  info().winStreakTime = now() - 60;
  info().winCount = 4;
  openHome();
  ASSERT_TRUE(driver->tap(kButton));
  driver->frame();
  engine::Node* n = driver->find(kWindow);
  ASSERT_NE(n, nullptr);
  auto* w = n->getComponent<WinStreak>();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isMove);
  EXPECT_FALSE(static_cast<bool>(w->callBack));
  driver->advance(3);
  EXPECT_EQ(steps(*w), "xoxo...");
  EXPECT_EQ(log.countWith({"sound streaks1"}), 0);
  EXPECT_EQ(log.countWith({"only its frame opens"}), 0) << "the real window, not a stand-in";
  ASSERT_TRUE(driver->tap(std::string(kWindow) + "/bg/goBtn"));
  driver->frame();
  EXPECT_EQ(driver->find(kWindow), nullptr);
  EXPECT_FALSE(home()->panel->activeSelf()) << "no after-win sequence runs";
}

}  // namespace
}  // namespace hometest
