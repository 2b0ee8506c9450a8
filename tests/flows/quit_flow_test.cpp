// Giving a round up through the settings corner of the round's top bar: straight home
// without a match, through the lose screen after one, and the streak window cutting a
// running win streak back.
#include "flows/FlowFixture.h"
#include "game/records/TimeKeys.h"
#include "game/table/GameConfig.h"
#include "uikit/Utils.h"

namespace flowtest {
namespace {

TEST_F(Flow, PlayerWithLivesAndCoinsQuittingWithoutAMatchGoesStraightHomeAndGetsNothingBack) {
  data().life = 2;
  data().coin = 500;
  launch(12);
  toHome();
  GameControl& g = startRound();
  ASSERT_EQ(g.totalMatchNum, 0);
  pressQuit();
  ASSERT_TRUE(shown("GameScene/quitLayer"));
  EXPECT_EQ(driver->find("GameScene/quitStreak"), nullptr);
  ASSERT_TRUE(driver->tap("GameScene/quitLayer/content/continueBtn"));
  driver->frame();
  EXPECT_EQ(driver->find("GameScene/loseLayer"), nullptr);
  ASSERT_TRUE(runUntil([&] { return scene() == "MainScene"; }, 2, "the way home"));
  driver->advance(1);
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "12");

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.coin, 500);
  EXPECT_EQ(saved.game.life, 1) << "the round's life is not given back";
  EXPECT_EQ(saved.game.curlevel, 12);
  for (const auto& line : analytics()) EXPECT_NE(line["event"], "level_lose");
}

TEST_F(Flow, QuittingAfterAMatchPaysThroughTheLoseScreen) {
  launch(12);
  toHome();
  earnRoundPrice();  // exactly the price of level 12
  GameControl& g = startRound();
  ASSERT_TRUE(playOne());  // the 5 onto the wild waste card
  ASSERT_TRUE(runUntil([&] { return g.isIdle(); }, 3, "the play"));
  ASSERT_GT(g.totalMatchNum, 0);
  ASSERT_FALSE(g.roundWon());
  const int paid = g.totalMatchNum + 50 * g.starNum;

  pressQuit();
  ASSERT_TRUE(driver->tap("GameScene/quitLayer/content/continueBtn"));
  driver->frame();
  ASSERT_TRUE(shown("GameScene/loseLayer"));
  EXPECT_EQ(text("GameScene/loseLayer/bg/totalRow/Text"), tarnvale::Utils::FormatMoney(paid));
  EXPECT_EQ(text("GameScene/loseLayer/bg/clearRow/Text"), "0");
  EXPECT_EQ(data().coin, paid);
  driver->advance(0.6f);
  EXPECT_EQ(driver->find("GameScene/quitLayer"), nullptr) << "the quit window shrank away";

  // Back home through the chest; past level 10 an interstitial comes first.
  ASSERT_TRUE(driver->tap("GameScene/loseLayer/bg/claimBtn"));
  driver->advance(0.6f);
  EXPECT_TRUE(closeInterstitial());
  ASSERT_TRUE(runUntil([&] { return scene() == "MainScene"; }, 3, "the way home"));

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.coin, paid);
  EXPECT_EQ(saved.game.curlevel, 12);
  EXPECT_EQ(saved.game.life, 0);
  int loses = 0;
  for (const auto& line : analytics())
    if (line["event"] == "level_lose") {
      ++loses;
      EXPECT_EQ(line["level"], 12);
    }
  EXPECT_EQ(loses, 1);
}

TEST_F(Flow, QuittingWhileAStreakRunsCutsItWithOrWithoutAMatch) {
  for (const bool match : {false, true}) {
    SCOPED_TRACE(match ? "after a match" : "without a match");
    restart();
    info().winCount = 5;
    info().winStreakTime = tarnvale::secondStamp(clock) - 3600;  // an hour into the streak
    launch(40);
    toHome();
    earnRoundPrice();
    GameControl& g = startRound();  // the streak's bonus takes a board card first
    ASSERT_TRUE(runUntil([&] { return g.isIdle(); }, 5, "the streak bonus"));
    if (match) {
      ASSERT_TRUE(playOne());
      ASSERT_TRUE(runUntil([&] { return g.isIdle(); }, 3, "the play"));
      ASSERT_GT(g.totalMatchNum, 0);
    }
    ASSERT_FALSE(g.roundWon());
    pressQuit();
    EXPECT_EQ(driver->find("GameScene/quitLayer"), nullptr);
    ASSERT_TRUE(shown("GameScene/quitStreak"));
    ASSERT_TRUE(driver->tap("GameScene/quitStreak/bg/continueBtn"));
    driver->frame();
    EXPECT_EQ(info().winCount, 3);
    EXPECT_EQ(driver->find("GameScene/loseLayer") != nullptr, match);
    if (!match) {
      ASSERT_TRUE(runUntil([&] { return scene() == "MainScene"; }, 2, "the way home"));
    }

    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.time.winCount, 3);
    EXPECT_EQ(saved.game.curlevel, 40);
  }
}

// The quit window says what giving up costs: the life or the coins this round was bought
// with, and whether the coins earned so far are kept.
TEST_F(Flow, QuitWindowIsWordedByWhatTheRoundCostAndWhatItEarned) {
  struct Case {
    bool withALife;  // the player holds lives (this case is about having them); else coins pay
    bool match;
    std::string said;
  };
  const std::string price = tarnvale::Utils::FormatMoney(tarnvale::GameConfig::getCostByLv(12));
  const Case cases[] = {
      {true, false, "The life spent on this round is gone,\nand it has earned no coins yet."},
      {true, true, "The life spent on this round is gone,\nbut you keep the coins you earned."},
      {false, false, "The " + price + " coins paid for this round are gone,\nand it has earned no coins yet."},
      {false, true, "The " + price + " coins paid for this round are gone,\nbut you keep the coins you earned."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.withALife ? "a life" : "coins") + (c.match ? ", after a match" : ", no match"));
    restart();
    if (c.withALife) data().life = 1;
    launch(12);
    toHome();
    if (!c.withALife) earnRoundPrice();
    GameControl& g = startRound();
    if (c.match) {
      ASSERT_TRUE(playOne());
      ASSERT_TRUE(runUntil([&] { return g.isIdle(); }, 3, "the play"));
    }
    pressQuit();
    ASSERT_TRUE(shown("GameScene/quitLayer"));
    EXPECT_EQ(text("GameScene/quitLayer/content/msg"), c.said);
  }
}

}  // namespace
}  // namespace flowtest
