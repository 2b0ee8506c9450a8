// The ad facade and the analytics on a headless engine with the shipped assets (templates,
// config): records in memory unless a test gives a data folder, the process-wide flags
// reset, and a stand-in window that offers a video the way the game's windows do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/services/SDKApiToolClass.h"
#include "game/services/iCabkll.h"
#include "game/table/ConstValue.h"
#include "services/LocalAdService.h"
#include "services/ServiceComponents.h"
#include "support/GameHarness.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"

#include "uikit/AudioManger.h"
#include "uikit/Utils.h"

namespace servicestest {

/// A window offering a video, as the game's windows do: its reward work runs on its own
/// timer 0.1 s after the facade's call.
struct VideoWindow : engine::Component, tarnvale::iCabkll {
  int completes = 0;
  int closes = 0;
  int rewards = 0;
  void awake() override {
    defineMethod("freeCoin", [this] { ++rewards; });
  }
  void onCloseCallBack() override { ++closes; }
  void onCompleteCallBack() override {
    ++completes;
    invoke("freeCoin", 0.1f);
  }
  void videoClick() { tarnvale::SDKApiToolClass::getInstance().showRewardedAds(this); }
};

class Services : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    clock.set({2026, 1, 1, 12, 0, 0, 0});
    setup.seed = 11;
    setup.soundDevice = false;
  }

  static std::string shippedAssets() { return test::shippedAssets().string(); }

  /// A fresh engine with a canvas. `config`, when given, stands in for the shipped
  /// "config/services"; `assets` replaces the assets root; `dataFolder` gives the engine one.
  void boot(std::optional<std::string> config = std::nullopt, std::filesystem::path assets = test::shippedAssets(),
            std::filesystem::path dataFolder = {}) {
    setup.assets = std::move(assets);
    engine::EngineConfig cfg = this->config();
    cfg.dataFolder = std::move(dataFolder);
    GameTest::boot(cfg);
    if (config) eng->resources().putText("config/services", *config);
    engine::Canvas::findOrCreate(eng->world());
  }
  /// boot() and the ads started as start-up starts them.
  void bootAds(std::optional<std::string> config = std::nullopt) {
    boot(std::move(config));
    ads().initAdSDK(tarnvale::makePlatformAdService);
  }

  static tarnvale::SDKApiToolClass& ads() { return tarnvale::SDKApiToolClass::getInstance(); }
  static tarnvale::LocalAdService* local() { return dynamic_cast<tarnvale::LocalAdService*>(ads().adService()); }

  VideoWindow* window(const std::string& name = "window") {
    engine::Node* n = eng->world().createNode(name, engine::Canvas::find(eng->world()));
    return n->addComponent<VideoWindow>();
  }
  engine::Node* find(const std::string& path) const { return driver->find(path); }
  std::string text(const std::string& path) const {
    engine::Node* n = find(path);
    auto* t = n ? n->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
};

}  // namespace servicestest
