// What every test that runs the game on a headless engine sets up the same way: the
// process-wide records and flags put back to a fresh launch, log lines caught off stderr, and
// an engine config on the shipped assets. Depends on the engine and the game's records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/album/PasterManager.h"
#include "game/missions/TaskManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "shell/AudioManger.h"
#include "shell/Utils.h"

namespace test {

/// A two-card level the round can deal, for whichever level a test opens.
inline const char* kTwoCardLevel = R"({"drawCardSize": 6, "drawCardList": [], "gameCardList": [
  {"key": 0, "point": 5, "color": 1, "position": {"x": -80, "y": 0}, "preCardList": []},
  {"key": 1, "point": 9, "color": 2, "position": {"x": 80, "y": 0}, "preCardList": []}]})";

/// The records in memory, the shared record managers and sound fresh, and the round's
/// process-wide flags at their launch values: call before a test builds its engine.
inline void resetGameState() {
  tarnvale::RecordsContext::reset();
  tarnvale::RecordsContext::setDataFolder({});
  tarnvale::DataManager::resetForTests();
  tarnvale::TimeManger::resetForTests();
  tarnvale::TaskManager::resetForTests();
  tarnvale::PasterManager::resetForTests();
  tarnvale::AudioManger::resetInstance();
  tarnvale::ConstValue::gameControl = {};
  tarnvale::ConstValue::isChamption = false;
  tarnvale::ConstValue::playNext = false;
  tarnvale::ConstValue::startSpentLife = 0;
  tarnvale::ConstValue::startSpentCoin = 0;
  tarnvale::Utils::isLaoding = false;
}

/// Drops what a test left in the shared managers; call after its engine is destroyed (the
/// round's weak reference would otherwise point into it).
inline void clearGameState() {
  tarnvale::ConstValue::gameControl = {};
  tarnvale::AudioManger::resetInstance();
  tarnvale::DataManager::resetForTests();
  tarnvale::TimeManger::resetForTests();
  tarnvale::TaskManager::resetForTests();
  tarnvale::PasterManager::resetForTests();
  tarnvale::RecordsContext::reset();
  tarnvale::ConstValue::isChamption = false;
  tarnvale::ConstValue::playNext = false;
  tarnvale::Utils::isLaoding = false;
}

/// An engine config reading the shipped assets of this source tree.
inline engine::EngineConfig shippedConfig() {
  engine::EngineConfig cfg;
  cfg.assetsRoot = std::string(TARNVALE_SOURCE_DIR) + "/assets";
  return cfg;
}

/// Log lines, debug ones included, kept off stderr while alive.
struct LogLines {
  std::vector<std::string> lines;
  LogLines() {
    engine::Log::setMinLevel(engine::LogLevel::Debug);
    engine::Log::setQuiet(true);
    engine::Log::setSink([this](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  }
  ~LogLines() {
    engine::Log::setSink({});
    engine::Log::setMinLevel(engine::LogLevel::Info);
    engine::Log::setQuiet(false);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  /// Lines equal to `exact`.
  int count(const std::string& exact) const {
    int n = 0;
    for (const auto& l : lines) n += l == exact;
    return n;
  }
  /// Lines containing `part`.
  int countContaining(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  bool has(const std::string& part) const { return countContaining(part) > 0; }
};

}  // namespace test
