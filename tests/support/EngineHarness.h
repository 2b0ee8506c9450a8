// The one place tests build a headless engine: the shipped (or a given) assets, the virtual
// clock stepped by hand, the seeded random source, a fixed local date, a silent sound device
// that outlives the engine, a temporary data folder on request, the log capture and a driver
// that taps through the input hit test. Depends on the engine only; GameHarness.h adds the
// game's process-wide state on top.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace test {

/// The assets folder of this source tree.
inline std::filesystem::path shippedAssets() { return std::filesystem::path(TARNVALE_SOURCE_DIR) / "assets"; }

/// A Tuesday at noon: no win streak starts by itself, no day turns over during a test.
inline constexpr engine::LocalDateTime kTuesdayNoon{2026, 3, 3, 12, 0, 0, 0};

/// What boot() builds; a fixture changes the fields before booting.
struct EngineSetup {
  std::filesystem::path assets = shippedAssets();
  uint64_t seed = 1;
  int screenWidth = 720;
  int screenHeight = 1280;
  bool dataFolder = false;  ///< a temporary data folder (dataDir()) for settings, records and logs
  bool localClock = true;   ///< the fixed `clock` (false: the system clock)
  bool soundDevice = true;  ///< the headless `sound` device (false: the engine's own silent one)
};

class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override { shutdown(); }

  /// The config boot() uses: `setup` with the fixture's clock, sound device and data folder.
  engine::EngineConfig config() {
    engine::EngineConfig cfg;
    cfg.assetsRoot = setup.assets;
    cfg.seed = setup.seed;
    cfg.screenWidth = setup.screenWidth;
    cfg.screenHeight = setup.screenHeight;
    if (setup.dataFolder) cfg.dataFolder = dataDir();
    if (setup.localClock) cfg.localClock = &clock;
    if (setup.soundDevice) cfg.audio = sound.get();
    return cfg;
  }
  /// A fresh engine (and driver) from `cfg`; the previous one goes first.
  engine::Engine& boot(const engine::EngineConfig& cfg) {
    shutdown();
    eng = std::make_unique<engine::Engine>(cfg);
    driver = std::make_unique<engine::HeadlessDriver>(*eng);
    return *eng;
  }
  engine::Engine& boot() { return boot(config()); }
  /// Driver and engine gone, as at the end of a run.
  void shutdown() {
    driver.reset();
    eng.reset();
  }

  /// A new, empty sound device for the next boot (no clips, no history); the engine goes first.
  engine::HeadlessAudioDevice& newSoundDevice() {
    shutdown();
    sound = std::make_unique<engine::HeadlessAudioDevice>();
    return *sound;
  }

  /// The temporary data folder, made on first use and removed after the test.
  const std::filesystem::path& dataDir() {
    if (!data_) data_.emplace();
    return data_->path();
  }
  /// Empties the data folder (a first launch for the next case of a table).
  void wipeDataDir() {
    std::filesystem::remove_all(dataDir());
    std::filesystem::create_directories(dataDir());
  }

  /// A point of `node` a tap reaches: its centre, else another spot of its face that nothing
  /// in front of it covers (a card half under its neighbour is tapped where it shows), on
  /// the canvas. Nullopt when the node is hidden behind something everywhere.
  std::optional<engine::Vec2> visiblePoint(engine::Node& node) const {
    float l, b, r, t;
    node.localRect(l, b, r, t);
    // From the middle out to the edges: a strip of a card left showing is enough.
    static constexpr float kSteps[] = {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f, 0.1f, 0.9f, 0.04f, 0.96f};
    for (float fy : kSteps)
      for (float fx : kSteps) {
        const engine::Vec2 p = node.localToWorld({l + (r - l) * fx, b + (t - b) * fy});
        engine::Node* hit = eng->input().hitTest(p);
        if (hit && (hit == &node || node.isAncestorOf(hit))) return p;
      }
    return std::nullopt;
  }
  /// Taps `node` where it can be seen, through the input hit test; fails (naming what lies
  /// in front) when nothing of it can be reached.
  ::testing::AssertionResult tapSeen(engine::Node& node) {
    const std::optional<engine::Vec2> p = visiblePoint(node);
    if (!p) {
      engine::Node* front = eng->input().hitTest(node.localToWorld({0, 0}));
      return ::testing::AssertionFailure()
             << node.path() << " cannot be reached: " << (front ? front->path() : std::string("nothing"))
             << " is in front";
    }
    eng->input().tap(*p);
    return ::testing::AssertionSuccess();
  }

  /// Whole frames of 1/60 s covering `seconds` (see HeadlessDriver::advance).
  int advance(float seconds) { return driver->advance(seconds); }
  void frame() { driver->frame(); }

  EngineSetup setup;
  LogCapture log;
  engine::ManualLocalClock clock{kTuesdayNoon};
  /// The sound device engines are booted with; it outlives them, as the platform's does.
  std::unique_ptr<engine::HeadlessAudioDevice> sound = std::make_unique<engine::HeadlessAudioDevice>();
  std::optional<TempDir> data_;  // dataDir(); outlives the engine too
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace test
