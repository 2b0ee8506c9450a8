// The win streak played through: started after a win at level 32 on a weekend, counted by
// the wins that follow (the window animating each newest step while the after-win sequence
// waits for it), cut by giving a round up, and ended by its three days running out. The
// players here are saved at level 31 or 40 with a few lives, the state these tests are about.
#include "engine/ui/Image.h"
#include "flows/FlowFixture.h"
#include "game/records/TimeKeys.h"
#include "game/results/WinStreak.h"

namespace flowtest {
namespace {

using tarnvale::WinStreak;

constexpr const char* kWindow = "MainScene/winstreak";
constexpr const char* kButton = "MainScene/PageView/content/page1/streakBtn";
constexpr const char* kLevelText = "MainScene/PageView/content/page1/mainUi/startBtn/lvText";

class StreakFlow : public Flow {
 protected:
  int64_t now() const { return tarnvale::secondStamp(clock); }
  WinStreak* window() const {
    engine::Node* n = driver->find(kWindow);
    return n && !n->destroyPending() ? n->getComponent<WinStreak>() : nullptr;
  }
  float fill() const { return window()->barImage->fillAmount(); }
  float listY() const { return driver->find(std::string(kWindow) + "/bg/rewards/list")->localPosition().y; }
  std::string sprite(const std::string& path) const {
    engine::Node* n = driver->find(std::string(kWindow) + "/" + path);
    auto* image = n ? n->getComponent<engine::Image>() : nullptr;
    return image ? image->sprite() : "<none>";
  }
  /// Wins the round on the table and comes back home, up to the moment the after-win
  /// sequence opens the streak window (or, without one, plays through).
  void winRound() {
    startRound();
    clearBoard();
    continueFromWin();
    ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && home(); }, 5, "the home screen"));
    driver->advance(0.6f);  // the sequence starts half a second in
  }
  /// The window's cross, then the rest of the after-win sequence.
  void closeWindowAndSettle() {
    ASSERT_TRUE(driver->tap(std::string(kWindow) + "/bg/closeBtn"));
    driver->advance(6);
    EXPECT_FALSE(home()->panel->activeSelf()) << "the after-win sequence has ended";
  }
};

TEST_F(StreakFlow, SaturdayPlayerWithLivesStartsAStreakAtLevel32AndCountsTheNextWins) {
  clock.set({2026, 3, 7, 10, 0, 0, 0});  // a Saturday
  data().life = 5;
  launch(31, chainLevel(), 5);
  toHome();
  EXPECT_EQ(info().winCount, -1) << "no streak below level 32";
  EXPECT_FALSE(shown(kButton));

  winRound();  // level 31: the map's level is not above 31, nothing starts
  EXPECT_EQ(window(), nullptr);
  driver->advance(6);
  EXPECT_EQ(info().winCount, -1);
  EXPECT_EQ(text(kLevelText), "32");

  winRound();  // level 32 on a Saturday: the streak starts, its window shows an empty bar
  const int64_t started = now();
  EXPECT_EQ(info().winStreakTime, started);
  EXPECT_EQ(info().winCount, 0);
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(shown(kButton));
  EXPECT_EQ(text(std::string(kButton) + "/timeTxt"), "03d 00h");
  driver->advance(3);
  EXPECT_FLOAT_EQ(fill(), 0);
  EXPECT_EQ(sprite("bg/bar/dot0"), "ui/streak/stage_off");
  EXPECT_EQ(text(kLevelText), "32") << "the sequence waits for the window";
  closeWindowAndSettle();
  EXPECT_EQ(text(kLevelText), "33");

  // Each win counts, and the window animates the newest step.
  for (const int wins : {1, 2}) {
    SCOPED_TRACE(wins);
    winRound();
    EXPECT_EQ(info().winCount, wins);
    ASSERT_NE(window(), nullptr);
    driver->advance(2.2f);
    EXPECT_FLOAT_EQ(fill(), wins / 7.0f);
    closeWindowAndSettle();
  }
  EXPECT_EQ(window(), nullptr) << "the window has gone";

  winRound();  // the third win
  EXPECT_EQ(info().winCount, 3);
  ASSERT_NE(window(), nullptr);
  driver->frame();
  EXPECT_FLOAT_EQ(fill(), 2 / 7.0f) << "steps 1 and 2 drawn at once";
  EXPECT_EQ(sprite("bg/bar/dot0"), "ui/streak/reached_0");
  EXPECT_TRUE(shown(std::string(kWindow) + "/bg/bar/dot1"));
  EXPECT_EQ(sprite("bg/bar/dot2"), "ui/streak/stage_off");
  driver->advance(1.6f);  // 1 s, then the bar fills in 0.5 s
  EXPECT_FLOAT_EQ(fill(), 3 / 7.0f);
  EXPECT_EQ(sprite("bg/bar/dot2"), "ui/streak/reached_1");
  driver->advance(0.6f);  // the list comes down to the second stage
  EXPECT_FLOAT_EQ(listY(), -160);
  EXPECT_EQ(sprite("bg/rewards/list/row1/item"), "ui/streak/reached_1");
  EXPECT_EQ(sprite("bg/rewards/list/row2/item"), "ui/streak/stage_off");
  ASSERT_TRUE(driver->tap(std::string(kWindow) + "/bg/goBtn"));
  driver->advance(6);
  EXPECT_FALSE(home()->panel->activeSelf());
  EXPECT_EQ(text(kLevelText), "36");

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.time.winCount, 3);
  EXPECT_EQ(saved.time.winStreakTime, started);
  EXPECT_EQ(saved.game.curlevel, 36);
}

TEST_F(StreakFlow, PlayerWithALifeGivesUpAndTheButtonShowsTheCutStreak) {
  data().life = 1;
  info().winStreakTime = now() - 3600;
  info().winCount = 3;
  launch(40);
  toHome();
  EXPECT_EQ(window(), nullptr) << "a running streak opens nothing by itself";
  EXPECT_EQ(text(std::string(kButton) + "/timeTxt"), "02d 23h");

  startRound();
  pressQuit();
  ASSERT_TRUE(shown("GameScene/quitStreak"));
  ASSERT_TRUE(driver->tap("GameScene/quitStreak/bg/continueBtn"));
  ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && home(); }, 3, "the way home"));
  driver->advance(1);
  EXPECT_EQ(info().winCount, 1);
  EXPECT_EQ(window(), nullptr);

  // The button shows the count only: nothing animates, and closing starts no sequence.
  ASSERT_TRUE(driver->tap(kButton));
  driver->frame();
  ASSERT_NE(window(), nullptr);
  driver->advance(3);
  EXPECT_FLOAT_EQ(fill(), 1 / 7.0f);
  EXPECT_EQ(sprite("bg/bar/dot0"), "ui/streak/reached_0");
  EXPECT_EQ(sprite("bg/rewards/list/row0/item"), "ui/streak/reached_0");
  EXPECT_FALSE(shown(std::string(kWindow) + "/bg/bar/dot1"));
  EXPECT_FLOAT_EQ(listY(), 0);
  ASSERT_TRUE(driver->tap(std::string(kWindow) + "/bg/closeBtn"));
  driver->advance(3);
  EXPECT_EQ(window(), nullptr);
  EXPECT_FALSE(home()->panel->activeSelf());
  EXPECT_EQ(text(kLevelText), "40");

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.time.winCount, 1);
  EXPECT_EQ(saved.game.curlevel, 40);
}

TEST_F(StreakFlow, PlayerWithALifeSeesTheStreakRunOutOnTheHomeScreen) {
  data().life = 1;
  info().winStreakTime = now() - (259200 - 4);
  info().winCount = 5;
  launch(40);
  toHome();
  EXPECT_EQ(text(std::string(kButton) + "/timeTxt"), "00m 04s");
  for (int s = 0; s < 4; ++s) {
    clock.advanceSeconds(1);
    driver->advance(1);
  }
  EXPECT_FALSE(shown(kButton));
  EXPECT_EQ(info().winCount, -1);
  EXPECT_EQ(info().winStreakTime, -1);

  // The next round has no bonus and giving it up is no longer a streak matter.
  startRound();
  pressQuit();
  EXPECT_TRUE(shown("GameScene/quitLayer"));
  EXPECT_EQ(driver->find("GameScene/quitStreak"), nullptr);

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.time.winCount, -1);
  EXPECT_EQ(saved.time.winStreakTime, -1);
}

TEST_F(StreakFlow, StreakThatCannotRunOnAtLaunchEndsAndTheHomeScreenStartsAFreshOne) {
  struct Case {
    const char* what;
    int64_t start;  // from now
  };
  const Case cases[] = {
      {"ran out while the game was closed", -(259200 + 100)},
      {"the clock was set back before its start", 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    info().winStreakTime = now() + c.start;
    info().winCount = 4;
    launch(40);
    toHome();
    // The old streak ends (both fields saved as -1); past level 31 the home screen then
    // starts a new one at once, with its window showing an empty bar.
    EXPECT_EQ(log.countWith("win streak: ends"), 1);
    EXPECT_EQ(info().winCount, 0);
    EXPECT_EQ(info().winStreakTime, now());
    EXPECT_EQ(text(std::string(kButton) + "/timeTxt"), "03d 00h");
    ASSERT_NE(window(), nullptr);
    driver->advance(2);
    EXPECT_FLOAT_EQ(fill(), 0);
    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.time.winCount, 0);
    EXPECT_EQ(saved.time.winStreakTime, now());
  }
}

}  // namespace
}  // namespace flowtest
