// The engine: one World of nodes plus the systems that drive it (tweens, timers, input,
// resources, templates, scenes, audio) and the injected services (virtual clock, local
// clock, random source, data folder, settings, screen size). A frame is step(dt):
//   1. start() of new components   2. update(dt) of components
//   3. timers and tweens advance    4. destroyed nodes are swept
// Everything time-driven reads the virtual clock advanced here, never the wall clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/DataFolder.h"
#include "engine/core/LocalClock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/World.h"

namespace engine {

class TweenManager;
class Scheduler;
class Resources;
class Input;
class Templates;
class SceneManager;
class AudioDevice;

/// What the platform hands to the engine.
struct EngineConfig {
  std::filesystem::path assetsRoot = "assets";
  std::filesystem::path dataFolder;  ///< empty: no disk (settings in memory)
  uint64_t seed = 1;
  int screenWidth = 720;  ///< real screen size in pixels, for the fit rules
  int screenHeight = 1280;
  LocalClock* localClock = nullptr;  ///< null: the system clock
  AudioDevice* audio = nullptr;      ///< null: silent
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (the last one constructed and still alive). The game's
  /// static managers reach their services through it.
  static Engine& current();
  static bool hasCurrent();

  /// Runs one frame of `dt` seconds of real time (scaled by timeScale for game time).
  void step(float dt);
  /// Nothing moves by itself: no tween runs, no scene change is under way, no press is held.
  bool still() const;
  /// Runs `steps` fixed steps of real time owed to a screen that showed nothing moving (the
  /// window slept through them). While nothing moves and no call falls due, they go several
  /// to a frame; the step a call falls due in, and every step once something moves, goes
  /// alone, as step(kFixedStep). Returns the frames run.
  int stepStill(int steps);

  World& world() { return world_; }
  TweenManager& tweens() { return *tweens_; }
  Scheduler& scheduler() { return *scheduler_; }
  Resources& resources() { return *resources_; }
  Input& input() { return *input_; }
  Templates& templates() { return *templates_; }
  SceneManager& scenes() { return *scenes_; }
  AudioDevice& audio() { return *audio_; }

  Random& random() { return random_; }
  const LocalClock& localClock() const { return *localClock_; }
  const DataFolder& dataFolder() const { return dataFolder_; }
  SettingsStore& settings() { return settings_; }
  /// Where other threads hand work to this engine's frames; keep the pointer to post later.
  const MainThreadQueuePtr& mainThread() const { return mainThread_; }

  /// Global time scale: 0 pauses everything driven by time (components get dt 0).
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  /// Scaled seconds since the engine started.
  double time() const { return time_; }
  /// Unscaled seconds since the engine started.
  double realTime() const { return realTime_; }
  uint64_t frameCount() const { return frame_; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  /// The fit factor a = (W * 1280) / (H * 720) of the reference canvas.
  float fitFactor() const;

 private:
  EngineConfig config_;
  Random random_;
  std::unique_ptr<LocalClock> ownedClock_;
  const LocalClock* localClock_;
  DataFolder dataFolder_;
  SettingsStore settings_;
  MainThreadQueuePtr mainThread_ = std::make_shared<MainThreadQueue>();
  World world_;
  std::unique_ptr<AudioDevice> ownedAudio_;
  AudioDevice* audio_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Templates> templates_;
  std::unique_ptr<SceneManager> scenes_;
  float timeScale_ = 1;
  double time_ = 0;
  double realTime_ = 0;
  uint64_t frame_ = 0;
  int screenWidth_;
  int screenHeight_;
  Engine* previous_ = nullptr;
};

/// Reference canvas size in points; origin at the centre, y up.
inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;

}  // namespace engine
