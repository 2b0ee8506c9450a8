// The whole game booted headless as the front end boots it, for the tools that play it
// (the soak player, the monkey): records on a data folder held with the one-game lock,
// the injected local clock, silent audio, the engine and its headless driver. Also what a
// tap can reach on the screen now, through the input hit test.
// Depends on the engine, its headless driver, the shell's boot and the game's records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class HeadlessAudioDevice;
class HeadlessDriver;
class Node;
}  // namespace engine

namespace tarnvale::headless {

/// A node a tap can reach and the canvas point where it lands on it.
struct Target {
  engine::Node* node = nullptr;
  engine::Vec2 point{};
};

inline constexpr float kCanvasHalfW = 360, kCanvasHalfH = 640;

class HeadlessGame {
 public:
  /// A fresh launch's records: every game global forgotten, the records read from
  /// `dataDir` on the injected clock. Call before the game is made; the records may be
  /// adjusted in between (a tool starting at a later level).
  static void prepareRecords(const std::filesystem::path& dataDir, engine::ManualLocalClock& clock);

  /// Takes the data folder's lock and boots the game to its start screen. On a folder held
  /// by another game, `lockProblem()` says so and the game is not booted.
  HeadlessGame(const std::filesystem::path& assets, const std::filesystem::path& dataDir, uint64_t seed,
               engine::ManualLocalClock& clock);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  bool booted() const { return driver_ != nullptr; }
  const std::string& lockProblem() const { return lockProblem_; }
  /// The game asked to quit (the settings' quit button).
  bool quitAsked() const { return quitAsked_; }

  /// One frame of the driver; the local clock moves with it.
  void frame();

  engine::Engine& engine() { return *engine_; }
  const engine::Engine& engine() const { return *engine_; }
  engine::HeadlessDriver& driver() { return *driver_; }
  engine::HeadlessAudioDevice& audio() { return *audio_; }

  /// A canvas point inside `node` where a tap lands on it (or on something inside it).
  std::optional<engine::Vec2> reachPoint(engine::Node* node) const;
  /// Every active, interactable button a tap can reach now, back to front.
  std::vector<Target> reachableButtons() const;
  /// Every node a tap can reach now that does something with it (an interactable button,
  /// a card, anything with a pointer handler), back to front.
  std::vector<Target> reachableTappables() const;
  /// A rewarded or full-screen video is playing (nothing to tap until it ends, by right).
  bool videoPlaying() const;
  /// The scene, what the centre hits, the blockers up, the reachable buttons, the round.
  std::string describeScreen() const;

 private:
  engine::ManualLocalClock& clock_;
  std::shared_ptr<void> lock_;
  std::string lockProblem_;
  bool quitAsked_ = false;
  std::unique_ptr<engine::HeadlessAudioDevice> audio_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace tarnvale::headless
