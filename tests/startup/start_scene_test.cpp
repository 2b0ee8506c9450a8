// The start screen: the ad service started once per process, the loading bar's pace, and
// which scene follows (the first round by itself, the home screen after the play button).
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/table/GameControl.h"

namespace startuptest {
namespace {

TEST_F(Startup, FirstRoundOpensByItselfWhenTheBarIsFull) {
  launch(1);
  ASSERT_NE(start(), nullptr);
  EXPECT_EQ(scene(), "StartScene");
  int frames = 0;
  while (start() && start()->percent() < 100 && frames < 400) {
    EXPECT_FALSE(driver->find("StartScene/playBtn")->activeSelf());
    EXPECT_EQ(scene(), "StartScene") << "the round came in before the bar was full";
    driver->frame();
    ++frames;
  }
  // The frame that fills the bar lets the round in; nobody tapped anything.
  EXPECT_EQ(scene(), "GameScene");
  driver->frame();
  EXPECT_NE(tarnvale::ConstValue::gameControl.get(), nullptr);
}

TEST_F(Startup, LaterLevelShowsPlayAndWaitsForTheTap) {
  launch(5);
  ASSERT_NE(start(), nullptr);
  EXPECT_FALSE(driver->find("StartScene/playBtn")->activeSelf());
  EXPECT_FALSE(driver->find("StartScene/loginBtn")->activeSelf());
  runBarToFull();
  ASSERT_NE(start(), nullptr);
  EXPECT_EQ(start()->nextScene(), "MainScene");
  EXPECT_FALSE(driver->find("StartScene/loadFrame")->activeSelf());
  EXPECT_TRUE(driver->find("StartScene/playBtn")->activeSelf());
  EXPECT_TRUE(driver->find("StartScene/loginBtn")->activeSelf());

  driver->advance(10);
  EXPECT_EQ(scene(), "StartScene");
  // The login button is the sign-in's; it does not open the home screen.
  ASSERT_TRUE(driver->tap("StartScene/loginBtn"));
  driver->frame();
  EXPECT_EQ(scene(), "StartScene");
  EXPECT_TRUE(log.has("social login: no social network in this run")) << "records in memory: no cloud";

  ASSERT_TRUE(driver->tap("StartScene/playBtn"));
  driver->frame();
  EXPECT_EQ(scene(), "MainScene");
  driver->frame();
  EXPECT_EQ(driver->field("MainScene/PageView/content/page1/mainUi/startBtn/lvText", "text"), "5");
}

TEST_F(Startup, BarRisesOnePercentAFrameTowardTheLoad) {
  launch(5);
  driver->frame();  // the controller starts and begins the load
  tarnvale::StartScene* s = start();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->async, nullptr);
  ASSERT_EQ(s->percent(), 0);
  auto* fill = driver->find("StartScene/loadFrame/LoadBar")->getComponent<engine::Image>();
  int frames = 0;
  bool sawHeldLoad = false;
  while (s->percent() < 100 && frames < 400) {
    // What the bar sees this frame is what the load reported at the end of the last one.
    const float progress = s->async->progress();
    const int target = progress < 0.9f ? static_cast<int>(progress * 100) : 100;
    const int before = s->percent();
    driver->frame();
    ++frames;
    EXPECT_EQ(s->percent(), before < target ? before + 1 : before) << "frame " << frames << ", progress " << progress;
    EXPECT_FLOAT_EQ(fill->fillAmount(), static_cast<float>(s->percent()) / 100);
    sawHeldLoad = sawHeldLoad || (progress >= 0.9f && !s->async->isDone());
  }
  EXPECT_EQ(s->percent(), 100);
  EXPECT_TRUE(sawHeldLoad);
  // The load was ready long before the bar: the bar takes its 100 frames regardless.
  EXPECT_EQ(frames, 100);
  EXPECT_FALSE(s->async->isDone()) << "the home screen must wait for the play button";
}

TEST_F(Startup, ReturningToTheStartScreenDoesNotStartTheAdsAgain) {
  launch(5);
  runBarToFull();
  EXPECT_TRUE(tarnvale::ConstValue::hasInitSdk);
  EXPECT_EQ(log.countExact("initAdSDK"), 1);
  ASSERT_TRUE(driver->tap("StartScene/playBtn"));
  driver->frame();
  ASSERT_EQ(scene(), "MainScene");
  driver->frame();

  // The settings corner's way back: no cover, straight to the start screen.
  openQuitWindow();
  ASSERT_TRUE(driver->tap("MainScene/quitGame/bg/titleBtn"));
  driver->frame();
  ASSERT_EQ(scene(), "StartScene");
  runBarToFull();
  EXPECT_EQ(log.countExact("initAdSDK"), 1);
  // It loads the home screen behind the bar again.
  EXPECT_TRUE(driver->find("StartScene/playBtn")->activeSelf());
  ASSERT_TRUE(driver->tap("StartScene/playBtn"));
  driver->frame();
  EXPECT_EQ(scene(), "MainScene");
}

TEST_F(Startup, EachSceneMusicFollowsTheMusicSwitch) {
  for (const bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn ? "music on" : "music off");
    SetUp();
    musicSwitch = musicOn ? 1 : 0;
    launch(1);
    driver->frame();
    auto* startMusic = driver->find("StartScene/Audio")->getComponent<engine::AudioSource>();
    ASSERT_NE(startMusic, nullptr);
    EXPECT_TRUE(startMusic->loop());
    EXPECT_EQ(startMusic->isPlaying(), musicOn);
    runBarToFull();
    driver->frame();
    ASSERT_EQ(scene(), "GameScene");
    // The round's layout has a bare "Audio" object; it gets the same player.
    engine::Node* audio = driver->find("GameScene/Audio");
    ASSERT_NE(audio, nullptr);
    auto* roundMusic = audio->getComponent<engine::AudioSource>();
    ASSERT_NE(roundMusic, nullptr);
    EXPECT_EQ(roundMusic->isPlaying(), musicOn);
    TearDown();
  }
}

}  // namespace
}  // namespace startuptest
