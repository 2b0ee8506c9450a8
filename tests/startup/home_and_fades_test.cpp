// The home screen as the start screen opens it: the start button with lives left, the
// settings corner (its leave-the-game window, its backdrop over the whole screen), and the
// scene fades around the screen.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/ui/Button.h"
#include "shell/SettingCtrl.h"

namespace startuptest {
namespace {

constexpr const char* kStartBtn = "MainScene/PageView/content/page1/mainUi/startBtn";

class Home : public Startup {};

TEST_F(Home, StartButtonWithLivesLeftTakesOneLife) {
  data().life = 2;
  data().coin = 50;
  openHome(12);
  EXPECT_TRUE(driver->find(std::string(kStartBtn) + "/lifeNode")->activeSelf());
  EXPECT_FALSE(driver->find(std::string(kStartBtn) + "/costNode")->activeSelf());
  EXPECT_EQ(driver->field(std::string(kStartBtn) + "/lifeNode/cost", "text"), "2");

  ASSERT_TRUE(driver->tap(kStartBtn));
  // A second press while the cover fades in takes nothing more; pressed directly, past
  // whatever covers the button by then.
  driver->find(kStartBtn)->getComponent<engine::Button>()->click();
  EXPECT_EQ(data().life, 1);
  EXPECT_EQ(data().coin, 50);
  EXPECT_EQ(tarnvale::ConstValue::startSpentLife, 1);
  EXPECT_EQ(tarnvale::ConstValue::startSpentCoin, 0);
  driver->advance(1);
  EXPECT_EQ(scene(), "GameScene");
  EXPECT_EQ(data().life, 1);
}

TEST_F(Home, SettingsCornerLeavesTheGameThroughThePlatform) {
  int quits = 0;
  bool cloudCopyFirst = false;
  tarnvale::SettingCtrl::quitApp = [&] {
    ++quits;
    cloudCopyFirst = log.has("cloud copy:");
  };
  openHome(5);
  openQuitWindow();
  ASSERT_TRUE(driver->tap("MainScene/quitGame/bg/quitBtn"));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(cloudCopyFirst) << "the cloud copy is brought up to date before the app ends";

  // Closing the window stays on the home screen and ends nothing.
  ASSERT_TRUE(driver->tap("MainScene/quitGame/bg/closeBtn"));
  driver->frame();
  EXPECT_EQ(driver->find("MainScene/quitGame"), nullptr);
  EXPECT_EQ(scene(), "MainScene");
  EXPECT_EQ(quits, 1);
}

TEST_F(Home, SettingsCornerBackdropKeepsTheBottomBarOut) {
  openHome(5);
  ASSERT_TRUE(driver->tap("MainScene/topBg/setting/setBtn"));
  driver->advance(0.5f);
  EXPECT_FALSE(driver->tap("MainScene/bottomBg/normal0")) << "the shop tab is in front of the dark backdrop";
  driver->advance(0.5f);
  EXPECT_FALSE(driver->find("MainScene/bottomBg/select0")->activeSelf());
  EXPECT_FALSE(driver->find("MainScene/topBg/setting/blackLayer")->activeSelf()) << "the tap on the backdrop folds in";

  ASSERT_TRUE(driver->tap("MainScene/bottomBg/normal0"));
  driver->advance(0.5f);
  EXPECT_TRUE(driver->find("MainScene/bottomBg/select0")->activeSelf());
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
