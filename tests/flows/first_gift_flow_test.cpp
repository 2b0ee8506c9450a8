// A new player's way on: on a fresh data folder level 1 is won, the guide's coin gift is
// paid once and only once (also when the game is left in the middle of it), and level 2
// starts and is paid for out of it; the shop's free-coin video gives a player with nothing
// left the price of a round, paying only for a video watched to its end.
#include <fstream>
#include <sstream>

#include "flows/FlowFixture.h"
#include "game/rewards/MyReward.h"
#include "game/table/GameConfig.h"
#include "game/tutorial/MainGrade.h"

namespace flowtest {
namespace {

constexpr const char* kGuide = "MainScene/grade";
constexpr const char* kHomeStartBtn = "MainScene/startBtn";  // lifted above the guide

class FirstGift : public Flow {
 protected:
  /// Level 1 won on a fresh save, back home with the gift's text up.
  void winFirstLevel() {
    launch(1);
    roundReady();
    clearBoard();
    ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && home(); }, 8, "the way home"));
    ASSERT_TRUE(runUntil([&] { return shown(std::string(kGuide) + "/textBg"); }, 5, "the gift's text"));
  }
  std::string guideText() const { return text(std::string(kGuide) + "/textBg/text"); }
  std::string coinCounter() const { return text("MainScene/topBg/coin/Text"); }
};

TEST_F(FirstGift, FreshPlayerGetsTwentyThousandCoinsOnceAndPaysLevelTwoWithThem) {
  winFirstLevel();
  EXPECT_EQ(guideText(), "Great\xEF\xBC\x81Here are 20000 coins for you! ");
  EXPECT_EQ(data().coin, 20000) << "the gift is the player's once it is offered";
  EXPECT_EQ(coinCounter(), "0") << "the counter waits for the coins";
  EXPECT_TRUE(home()->panel->activeSelf());

  ASSERT_TRUE(driver->tap("MainScene/grade/panel"));  // a tap anywhere
  driver->frame();
  EXPECT_EQ(driver->find(kGuide), nullptr);
  // Ten coins of 2000, the last landing at 0.9 + 0.1 + 0.6 s.
  driver->advance(0.85f);
  EXPECT_NE(coinCounter(), "0");
  EXPECT_NE(coinCounter(), "20,000");
  ASSERT_TRUE(runUntil([&] { return shown(std::string(kGuide) + "/jiantou"); }, 3, "the pointer at the play button"));
  EXPECT_EQ(coinCounter(), "20,000");
  EXPECT_EQ(guideText(), "Continue playing levels!");
  EXPECT_EQ(data().coin, 20000) << "the flight pays nothing more";
  const auto lines = analytics();
  EXPECT_EQ(eventCount(lines, "guide_lv1_20000coins4"), 1);
  EXPECT_EQ(eventCount(lines, "guide_lv1_continue5"), 1);

  // Level 2 costs its price in coins: the fresh player has no life.
  ASSERT_EQ(data().life, 0);
  ASSERT_TRUE(driver->tap(kHomeStartBtn));
  GameControl& g = roundReady();
  EXPECT_EQ(g.curLevel, 2);
  const int price = tarnvale::GameConfig::getCostByLv(2);
  EXPECT_EQ(data().coin, 20000 - price);

  // Winning level 2 brings no second gift.
  clearBoard();
  continueFromWin();
  const int total = g.totalMatchNum + 50 * 3 + tarnvale::GameConfig::getClearByLv(2);
  homeAfterWin(8);
  closeFrames();
  EXPECT_EQ(guideText(), "Collect Stars to unlock your Star Chest!") << "the next step, not a second gift";
  const tarnvale::LvData* third = map()->record(2);
  const int levelReward = third && third->rewardType == 1 ? 200 : 0;  // the map's coins on level 3
  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.curlevel, 3);
  EXPECT_EQ(saved.game.coin, 20000 - price + total + levelReward);
}

TEST_F(FirstGift, LeavingTheGameDuringTheGiftNeitherLosesItNorPaysItTwice) {
  for (const bool tapped : {false, true}) {
    SCOPED_TRACE(tapped ? "left while the coins fly" : "left before the tap");
    restart();
    winFirstLevel();
    if (tapped) {
      ASSERT_TRUE(driver->tap("MainScene/grade/panel"));
      driver->advance(0.5f);
    }
    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.game.coin, 20000);
    EXPECT_EQ(saved.game.curlevel, 2);

    // The next launch opens on level 2 without the gift and pays nothing again.
    tarnvale::ConstValue::playNext = false;
    launch(2);
    toHome();
    driver->advance(3);
    EXPECT_EQ(driver->find(kGuide), nullptr);
    EXPECT_EQ(coinCounter(), "20,000");
    EXPECT_EQ(relaunchRecords().game.coin, 20000);
  }
}

TEST_F(FirstGift, FreeCoinVideoPaysAPlayerWithNothingLeftOnlyWhenWatched) {
  for (const VideoCase& c : kVideoCases) {
    SCOPED_TRACE(c.name);
    restart();
    launch(5, chainLevel(), 1, servicesFor(c.video));
    toHome();
    // No coin and no life: start only shows the shop page.
    ASSERT_TRUE(driver->tap(kStartBtn));
    driver->advance(0.5f);
    EXPECT_EQ(scene(), "MainScene");
    ASSERT_TRUE(driver->tap(kFreeCoinBtn));
    endVideo(c.video, c.video == Video::Unavailable ? 3.0f : 0.5f);
    const bool paid = c.video == Video::Watched;
    EXPECT_EQ(shown(std::string(kReward) + "/claimBtn"), paid);
    EXPECT_EQ(data().coin, paid ? 1000 : 0);
    EXPECT_EQ(relaunchRecords().game.coin, paid ? 1000 : 0) << "saved before the claim";
    const auto lines = analytics();
    EXPECT_EQ(eventCount(lines, "video_free_coin_click"), 1);
    EXPECT_EQ(eventCount(lines, "video_free_coin_success"), paid ? 1 : 0);
  }
}

TEST_F(FirstGift, WatchedFreeCoinsPayForTheNextRound) {
  launch(5);
  toHome();
  watchFreeCoinVideo();
  EXPECT_EQ(text("MainScene/topBg/coin/Text"), "1,000");
  ASSERT_TRUE(driver->tap(kStartBtn));
  GameControl& g = roundReady();
  EXPECT_EQ(g.curLevel, 5);
  EXPECT_EQ(data().coin, 1000 - tarnvale::GameConfig::getCostByLv(5));
}

TEST_F(FirstGift, RewardPopupInTheRoundShowsTheNewBalanceOnTheClaimAndCallsBackOnce) {
  launch(12);
  toHome();
  earnRoundPrice();
  GameControl& g = startRound();
  const int before = data().coin;
  int called = 0;
  tarnvale::MyReward* popup = tarnvale::MyReward::give({{0, 1000}, {3, 2}}, [&] { ++called; });
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->node().parent(), &g.node()) << "opened on the round";
  const auto file = tarnvale::loadGameDataFile(dataDir() / "game_data.fun");
  ASSERT_TRUE(file.record);
  EXPECT_EQ(file.record->coin, before + 1000) << "saved at once";
  EXPECT_EQ(text("GameScene/topBg/coin/Text"), tarnvale::Utils::FormatMoney(before));
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap("GameScene/reward/claimBtn"));
  EXPECT_EQ(text("GameScene/topBg/coin/Text"), tarnvale::Utils::FormatMoney(before + 1000)) << "at once in the round";
  driver->advance(1.85f);
  EXPECT_EQ(called, 0);
  driver->advance(0.2f);  // the last coin's timeline ends 1.9 s after the claim
  EXPECT_EQ(called, 1);
  EXPECT_EQ(driver->find("GameScene/reward"), nullptr);
  driver->advance(2);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(data().tool_back, 2);
}

}  // namespace
}  // namespace flowtest
