// A player who taps start the moment the home screen is back after a win: the after-win
// sequence still pays what the win earned (the stars into the chest, the next level's
// reward on the map) before a new round can begin.
#include "flows/FlowFixture.h"

namespace flowtest {
namespace {

TEST_F(Flow, StartTappedRightAfterAWinWaitsForTheStarsAndTheLevelReward) {
  info().gradePaster = true;  // the home guide's sticker steps are done
  launch(13);                 // the marker moves on to level 14, whose reward is 200 coins
  toHome();
  earnRoundPrice();
  GameControl& g = startRound();
  clearBoard();
  continueFromWin();
  const int stars = g.starNum == 0 ? 1 : g.starNum;
  const int coinsAfterWin = data().coin;
  ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && home(); }, 5, "the home screen"));

  // Start tapped on every frame of the first second back home: none of it reaches the button.
  for (int f = 0; f < 60; ++f) {
    EXPECT_FALSE(driver->tap(kStartBtn)) << "frame " << f;
    driver->frame();
  }
  EXPECT_EQ(scene(), "MainScene");
  EXPECT_EQ(data().coin, coinsAfterWin) << "no second round was paid for";

  driver->advance(6);
  EXPECT_EQ(data().stars, stars) << "each star flew into the chest";
  EXPECT_EQ(data().coin, coinsAfterWin + 200) << "the level's reward was paid";
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "14");
  EXPECT_TRUE(driver->tap(kStartBtn)) << "once the sequence is over, start works";
}

}  // namespace
}  // namespace flowtest
