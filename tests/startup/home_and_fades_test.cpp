// The plain home screen's start button (what a round costs) and the scene fades around it.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/ui/Button.h"
#include "game/table/GameConfig.h"

namespace startuptest {
namespace {

class Home : public Startup {
 protected:
  /// Launches on `level` and goes through the start screen to the home screen.
  void openHome(int level) {
    launch(level);
    runBarToFull();
    ASSERT_TRUE(driver->tap("StartScene/playBtn"));
    driver->frame();
    ASSERT_EQ(scene(), "MainScene");
    driver->frame();  // the home screen's components start
  }
};

TEST_F(Home, StartButtonPaysALifeOrTheLevelPrice) {
  const int level = 12;
  const int cost = tarnvale::GameConfig::getCostByLv(level);
  ASSERT_GT(cost, 0);
  struct Case {
    const char* what;
    int life, coin;
    int lifeAfter, coinAfter;
    bool entersRound;
    const char* shown;  // the start button's part that shows the price
  };
  const Case cases[] = {
      {"a life left", 2, 50, 1, 50, true, "lifeNode"},
      {"no life, exactly the price", 0, cost, 0, 0, true, "costNode"},
      {"no life, one coin short", 0, cost - 1, 0, cost - 1, false, "costNode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    data().life = c.life;
    data().coin = c.coin;
    openHome(level);
    EXPECT_TRUE(driver->find("MainScene/page/startBtn/" + std::string(c.shown))->activeSelf());
    if (c.life <= 0) EXPECT_EQ(driver->field("MainScene/page/startBtn/costNode/cost", "text"), std::to_string(cost));
    else EXPECT_EQ(driver->field("MainScene/page/startBtn/lifeNode/cost", "text"), std::to_string(c.life));

    ASSERT_TRUE(driver->tap("MainScene/page/startBtn"));
    // A second press while the cover fades in pays nothing more (the cover also catches
    // taps; the button is pressed directly to reach past it).
    driver->find("MainScene/page/startBtn")->getComponent<engine::Button>()->click();
    EXPECT_EQ(data().life, c.lifeAfter);
    EXPECT_EQ(data().coin, c.coinAfter);
    driver->advance(0.5f);
    EXPECT_EQ(scene(), c.entersRound ? "GameScene" : "MainScene");
    EXPECT_EQ(data().life, c.lifeAfter);
    EXPECT_EQ(data().coin, c.coinAfter);
  }
}

TEST_F(Home, EnteringWithoutTheFadeLeavesTheCoverAsLaidOut) {
  openHome(5);
  EXPECT_FALSE(tarnvale::Utils::isLaoding);
  driver->advance(1);
  engine::Node* cover = driver->find("MainScene/loadImage");
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_FLOAT_EQ(cover->color().a, 1);
}

TEST_F(Home, EnteringAfterTheFadeUncoversTheScreen) {
  launch(5);
  driver->frame();
  // As if the round had just been left behind its cover.
  tarnvale::Utils::isLaoding = true;
  eng->scenes().load("MainScene");
  driver->frame();
  ASSERT_EQ(scene(), "MainScene");
  engine::Node* cover = driver->find("MainScene/loadImage");
  ASSERT_NE(cover, nullptr);
  EXPECT_FALSE(tarnvale::Utils::isLaoding);
  EXPECT_TRUE(cover->activeSelf());
  driver->advance(0.3f);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_LT(cover->color().a, 1);
  driver->advance(0.4f);
  EXPECT_FALSE(cover->activeSelf());
}

}  // namespace
}  // namespace startuptest
