// A round on a headless engine for the table's tests: small level files written in the
// test, records kept in memory, the virtual clock advanced by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "game/table/GameScene.h"
#include "game/tutorial/GameGrade.h"
#include "shell/GameBoot.h"
#include "support/GameTestEnv.h"
#include "uikit/AudioManger.h"
#include "uikit/SoundBank.h"

namespace roundtest {

using tarnvale::Card;
using tarnvale::GameControl;

/// One board card of a fixture level.
struct C {
  C(int point_ = 0, int color_ = 1, int kind_ = 0, std::vector<int> covers_ = {}, float x_ = 0, float y_ = 0)
      : point(point_), color(color_), kind(kind_), covers(std::move(covers_)), x(x_), y(y_) {}
  int point;
  int color;
  int kind;
  std::vector<int> covers;  ///< preCardList: the cards lying on this one
  float x, y;
};

/// A level file text from board cards, the stock size of levels 1..6 and stock entries.
inline std::string level(const std::vector<C>& cards, int drawCardSize, const std::vector<std::string>& stock = {}) {
  nlohmann::json j;
  j["drawCardSize"] = drawCardSize;
  j["drawCardList"] = stock;
  j["gameCardList"] = nlohmann::json::array();
  for (size_t i = 0; i < cards.size(); ++i) {
    const C& c = cards[i];
    j["gameCardList"].push_back({{"key", i},
                                 {"point", c.point},
                                 {"color", c.color},
                                 {"specialType", c.kind},
                                 {"position", {{"x", c.x != 0 ? c.x : -300.0f + 60.0f * static_cast<float>(i)}, {"y", c.y}}},
                                 {"preCardList", c.covers}});
  }
  return j.dump();
}

/// Collects log lines so a test can look for the ones it expects.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::Log::setMinLevel(engine::LogLevel::Debug);
    engine::Log::setQuiet(true);
    engine::Log::setSink([this](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() {
    engine::Log::setSink({});
    engine::Log::setMinLevel(engine::LogLevel::Info);
    engine::Log::setQuiet(false);
  }
  bool has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  int count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
};

class Round : public ::testing::Test {
 protected:
  LogCapture log;
  std::unique_ptr<engine::HeadlessAudioDevice> audio;
  std::unique_ptr<engine::Engine> eng;
  int screenWidth = 720, screenHeight = 1280;

  /// A fresh engine whose sound device hears every sound the game knows.
  void makeEngine(uint64_t seed = 7) {
    eng.reset();
    tarnvale::AudioManger::resetInstance();
    audio = std::make_unique<engine::HeadlessAudioDevice>();
    const std::vector<int16_t> blip(80, 0);
    for (const std::string& name : tarnvale::SoundBank::soundNames()) audio->addClip("Audios/" + name, blip, 8000);
    engine::EngineConfig cfg = test::shippedConfig();
    cfg.seed = seed;
    cfg.audio = audio.get();
    cfg.screenWidth = screenWidth;
    cfg.screenHeight = screenHeight;
    eng = std::make_unique<engine::Engine>(cfg);
    tarnvale::registerGameComponents();  // the round's layout holds the settings corner
    tarnvale::registerGameScene(*eng);
  }
  /// Sounds heard so far, by name ("match_card3").
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& p : audio->history())
      if (p.clip.rfind("Audios/", 0) == 0) out.push_back(p.clip.substr(7));
    return out;
  }
  bool heard(const std::string& name) const {
    const auto all = sounds();
    return std::find(all.begin(), all.end(), name) != all.end();
  }

  void SetUp() override {
    test::resetGameState();
  }
  void TearDown() override {
    eng.reset();
    test::clearGameState();
  }

  tarnvale::GameData& data() { return tarnvale::DataManager::GetGameData(); }
  tarnvale::TimeInfo& time() { return tarnvale::TimeManger::GetTimeInfo(); }

  /// Opens "GameScene" on level `lv` with `levelText` as its level file, and runs the
  /// opening until the round is idle. `before` may change the records first.
  GameControl& open(int lv, const std::string& levelText, uint64_t seed = 7) {
    data().curlevel = lv;
    makeEngine(seed);
    eng->resources().putText("Maps/map" + std::to_string(lv), levelText);
    eng->scenes().load("GameScene");
    step(1.0f / 60);
    settle();
    return game();
  }

  GameControl& game() {
    GameControl* g = tarnvale::ConstValue::gameControl.get();
    EXPECT_NE(g, nullptr);
    return *g;
  }

  void step(float seconds) {
    const float frame = 1.0f / 60;
    int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < std::max(1, frames); ++i) eng->step(frame);
  }
  /// Seconds of round time, stepped finely (for checks just before and after a step is due).
  void run(double seconds) {
    const double end = eng->time() + seconds;
    while (eng->time() < end - 1e-6) eng->step(0.005f);
  }
  /// Runs frames until no card flies and no step of the round waits on a timer.
  void settle(float maxSeconds = 30) {
    const float frame = 1.0f / 60;
    for (float t = 0; t < maxSeconds; t += frame) {
      eng->step(frame);
      if (tarnvale::ConstValue::gameControl.get() && game().isIdle()) return;
    }
    ADD_FAILURE() << "the round did not settle";
  }

  Card* board(int key) { return game().gameCards[static_cast<size_t>(key)].get(); }
  Card* waste() { return game().curCard.get(); }
  Card* top() { return game().drawCards.empty() ? nullptr : game().drawCards.back().get(); }
  bool tap(int key) {
    Card* c = board(key);
    return c && c->clickEvent();
  }
  bool draw() {
    Card* t = top();
    return t && t->clickEvent();
  }
  /// Makes the waste card a given card, as if it had been drawn.
  void setWaste(int color, int point, int kind = 0) {
    Card* w = waste();
    ASSERT_NE(w, nullptr);
    w->m_color = color;
    w->m_point = point;
    w->m_specialType = kind;
  }
};

}  // namespace roundtest
