// The game booted on a headless engine with the shipped assets: records in memory, a
// silent sound device with a short music clip, and the process-wide flags reset, so each
// test starts as a fresh launch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "shell/GameBoot.h"
#include "shell/SettingCtrl.h"
#include "shell/StartScene.h"
#include "support/GameHarness.h"
#include "uikit/Utils.h"

#include "uikit/AudioManger.h"
#include "uikit/Utils.h"

namespace startuptest {

class Startup : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::vector<int16_t> music(8000, 1000);
    sound->addClip("Audios/music", music, 8000);
  }

  /// A launch on `level` with a screen of w x h; runs the frame that builds the start screen.
  void launch(int level, int w = 720, int h = 1280) {
    data().curlevel = level;
    setup.screenWidth = w;
    setup.screenHeight = h;
    boot();
    eng->resources().putText("Maps/map" + std::to_string(level), test::kTwoCardLevel);
    if (musicSwitch >= 0) eng->settings().setInt("is_music", musicSwitch);
    tarnvale::bootGame(*eng);
    driver->frame();
  }

  /// The start screen's controller, or null when another scene is up.
  tarnvale::StartScene* start() const {
    engine::Node* n = driver->find("Canvas/StartScene");
    return n ? n->getComponent<tarnvale::StartScene>() : nullptr;
  }

  /// Runs frames until the bar shows 100 (at most `maxFrames`); returns the frames run.
  int runBarToFull(int maxFrames = 400) {
    for (int i = 1; i <= maxFrames; ++i) {
      driver->frame();
      if (!start() || start()->percent() >= 100) return i;
    }
    ADD_FAILURE() << "the loading bar never filled";
    return maxFrames;
  }

  /// Launches on `level` and goes through the start screen to the home screen.
  void openHome(int level) {
    launch(level);
    runBarToFull();
    ASSERT_TRUE(driver->tap("StartScene/playBtn"));
    driver->frame();
    ASSERT_EQ(scene(), "MainScene");
    driver->frame();  // the home screen's components start
  }

  /// Folds the home screen's settings corner out and presses its quit button; the
  /// leave-the-game window is open and has popped in when this returns.
  void openQuitWindow() {
    ASSERT_TRUE(driver->tap("MainScene/topBg/setting/setBtn"));
    driver->advance(0.5f);
    ASSERT_TRUE(driver->tap("MainScene/topBg/setting/quitBtn"));
    driver->advance(0.5f);
    ASSERT_NE(driver->find("MainScene/quitGame"), nullptr);
  }

  /// Stored "is_music" for the next launch; -1 leaves it unset.
  int musicSwitch = -1;
};

}  // namespace startuptest
