// The harness for tests that run the game: EngineTest (engine, clocks, random source, sound
// device, data folder, log capture) plus the game's process-wide state put back to a fresh
// launch before each test and after it (tarnvale::resetGameGlobals), records in memory
// unless a test keeps them on disk, and the game's scenes booted as the front end boots them.
// Depends on the engine harness and the game's boot code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "shell/GameBoot.h"
#include "shell/GameGlobals.h"
#include "support/EngineHarness.h"
#include "uikit/SoundBank.h"

namespace test {

/// A two-card level the round can deal, for whichever level a test opens.
inline const char* kTwoCardLevel = R"({"drawCardSize": 6, "drawCardList": [], "gameCardList": [
  {"key": 0, "point": 5, "color": 1, "position": {"x": -80, "y": 0}, "preCardList": []},
  {"key": 1, "point": 9, "color": 2, "position": {"x": 80, "y": 0}, "preCardList": []}]})";

class GameTest : public EngineTest {
 protected:
  /// A fresh launch: every game global at its launch value, records kept in memory.
  void SetUp() override {
    tarnvale::resetGameGlobals();
    tarnvale::RecordsContext::setDataFolder({});
    onDisk_ = false;
  }
  /// The engine gone first (the live controllers point into it), then the globals reset.
  void TearDown() override {
    shutdown();
    tarnvale::resetGameGlobals();
  }

  /// Records saved to and read from the data folder, dated by the fixture's clock even
  /// while no engine runs (what a relaunch reads).
  void recordsOnDisk() {
    tarnvale::RecordsContext::setDataFolder(dataDir());
    tarnvale::RecordsContext::setClock(&clock);
    onDisk_ = true;
  }
  /// A relaunch for the next case of a table: engine gone, globals reset, data folder empty.
  void relaunch() {
    const bool onDisk = onDisk_;
    TearDown();
    if (data_) wipeDataDir();
    log.clear();
    SetUp();
    if (onDisk) recordsOnDisk();
  }

  /// Gives the sound device a short silent clip for every sound the game plays.
  void hearEverySound() {
    const std::vector<int16_t> blip(80, 0);
    for (const std::string& name : tarnvale::SoundBank::soundNames()) sound->addClip("Audios/" + name, blip, 8000);
  }

  /// Boots the whole game on a fresh engine as the front end does ("StartScene" first) and
  /// runs the frame that builds the start screen.
  engine::Engine& bootGame() {
    boot();
    tarnvale::bootGame(*eng);
    frame();
    return *eng;
  }

  std::string scene() const { return eng->scenes().current(); }
  static tarnvale::GameData& data() { return tarnvale::DataManager::GetGameData(); }
  static tarnvale::TimeInfo& timeInfo() { return tarnvale::TimeManger::GetTimeInfo(); }

 private:
  bool onDisk_ = false;
};

}  // namespace test
