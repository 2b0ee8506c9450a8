// The result windows and the settings corner on a headless engine with the shipped
// templates: records in memory, a silent sound device with a music clip, a stand-in home
// scene, and the real round scene (its top bar carries the settings corner).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "game/table/GameScene.h"
#include "shell/GameBoot.h"
#include "shell/SettingCtrl.h"
#include "support/GameHarness.h"
#include "uikit/Utils.h"

#include "uikit/AudioManger.h"
#include "uikit/SceneMusic.h"
#include "uikit/Utils.h"

namespace resultstest {

class Results : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::vector<int16_t> music(8000 * 30, 1000);
    sound->addClip("Audios/music", music, 8000);
  }

  tarnvale::TimeInfo& time() { return timeInfo(); }

  /// An engine with the game's and the results' component types and two scenes: the real
  /// round and a stand-in home screen. `w` x `h` is the screen.
  void boot(int w = 720, int h = 1280) {
    setup.screenWidth = w;
    setup.screenHeight = h;
    EngineTest::boot();
    tarnvale::registerGameComponents();
    eng->scenes().registerScene("MainScene", [](engine::Engine& e) {
      e.world().createNode("MainScene", engine::Canvas::findOrCreate(e.world()))->setSize({720, 1280});
    });
    eng->scenes().registerScene("GameScene", [](engine::Engine& e) {
      tarnvale::buildGameScene(e);
      tarnvale::ensureSceneMusic(engine::Canvas::find(e.world())->childNamed("GameScene"));
    });
  }

  /// Boots and opens the round on `level`, running it until it is dealt and idle. The
  /// one-time tool tips are taken already, so no guide step covers the screen.
  tarnvale::GameControl& openRound(int level = 12) {
    data().curlevel = level;
    data().freeUndo = data().freeWild = data().freeAdd5 = true;
    boot();
    eng->resources().putText("Maps/map" + std::to_string(level), test::kTwoCardLevel);
    eng->scenes().load("GameScene");
    driver->frame();
    for (int i = 0; i < 600; ++i) {
      driver->frame();
      tarnvale::GameControl* g = tarnvale::ConstValue::gameControl.get();
      if (g && g->roundStarted() && g->isIdle()) return *g;
    }
    ADD_FAILURE() << "the round did not settle";
    return *tarnvale::ConstValue::gameControl.get();
  }

  /// A window template under the canvas, with its controller `T`.
  template <class T>
  T* open(const std::string& path) {
    engine::Node* w = eng->templates().instantiate(path, engine::Canvas::findOrCreate(eng->world()));
    EXPECT_NE(w, nullptr) << path;
    T* c = w ? w->getComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
  }

  static std::string text(engine::Text* t) { return t ? t->text() : "<none>"; }

  /// Holds every mission kind 7 to 10 once, so the win and lose counts can be read back.
  static void holdResultMissions() {
    for (int kind = 7; kind <= 10; ++kind) tarnvale::TaskManager::AddTaskList(kind, 0, 0, 100000, 0);
  }
  static int missionCount(int kind) {
    for (const auto& t : tarnvale::TaskManager::curTaskLists)
      if (t.id == kind) return t.completeNum;
    return -1;
  }
};

}  // namespace resultstest
