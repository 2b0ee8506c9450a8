// The home screen opened on the test harness with the shipped layout and art, records in
// memory (or in the harness's data folder), the fixed local date and map pages written by
// the test, so each test starts as a fresh visit to the home screen.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/HomeScene.h"
#include "game/map/LevelScroll.h"
#include "game/map/MainScene.h"
#include "game/map/PageView.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "game/table/GameScene.h"
#include "shell/GameBoot.h"
#include "support/GameHarness.h"
#include "uikit/Utils.h"

#include "uikit/AudioManger.h"
#include "uikit/Utils.h"

namespace hometest {

/// A page file of `count` records; `rewards` maps item index to reward kind, `hard` lists
/// the hard items.
inline std::string pageJson(int count, const std::map<int, int>& rewards = {}, const std::set<int>& hard = {}) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    const auto it = rewards.find(i);
    list.push_back({{"lv", i + 1},
                    {"difficulty", hard.count(i) ? 1 : 0},
                    {"rewardType", it == rewards.end() ? 0 : it->second},
                    {"num", 0}});
  }
  return nlohmann::json{{"list", list}}.dump();
}

inline std::string textOf(engine::Node* n) {
  auto* t = n ? n->getComponent<engine::Text>() : nullptr;
  return t ? t->text() : "<no text>";
}

inline std::string spriteOf(engine::Node* n) {
  auto* i = n ? n->getComponent<engine::Image>() : nullptr;
  return i ? i->sprite() : "<no image>";
}

class Home : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setup.soundDevice = false;
  }

  tarnvale::TimeInfo& info() { return timeInfo(); }

  /// A new run of the game on a screen of `w` x `h` pixels (the records as saved).
  void relaunchAt(int w, int h) {
    relaunch();
    setup.screenWidth = w;
    setup.screenHeight = h;
  }

  /// Builds the home screen and runs the frame in which its components start.
  void openHome() {
    boot();
    for (const auto& [path, text] : texts) eng->resources().putText(path, text);
    tarnvale::registerGameComponents();
    tarnvale::registerGameScene(*eng);
    eng->scenes().registerScene("MainScene", [](engine::Engine& e) { tarnvale::buildMainScene(e); });
    eng->scenes().load("MainScene");
    driver->frame();  // builds the scene
    driver->frame();  // its components start
    ASSERT_NE(home(), nullptr);
    ASSERT_NE(map(), nullptr);
  }

  tarnvale::MainScene* home() const { return tarnvale::ConstValue::main.get(); }
  tarnvale::LevelScroll* map() const {
    engine::Node* n = driver->find("MainScene/PageView/content/page1/mainUi/levelScroll");
    return n ? n->getComponent<tarnvale::LevelScroll>() : nullptr;
  }
  tarnvale::PageView* pages() const { return tarnvale::ConstValue::pageView.get(); }
  /// The level button the marker stands on (-1: none).
  int markerIndex() const {
    engine::Node* tip = map()->lvTip.get();
    for (int i = 0; tip && i < static_cast<int>(map()->btnLists.size()); ++i)
      if (tip->parent() == map()->button(i)) return i;
    return -1;
  }

  /// Text assets put in memory before the scene opens ("data/lv_da_1_20", "Maps/map5").
  std::map<std::string, std::string> texts;
};

}  // namespace hometest
