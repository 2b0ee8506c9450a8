#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/FixedStep.h"

#include "engine/input/Input.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// The most fixed steps of a still screen run as one frame: a second. Nothing moves, so no
// motion is integrated coarser; what counts frames (a button noticing it was shown) still
// sees them one after another.
constexpr int kStillStepsPerFrame = kStepsPerSecond;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      ownedClock_(config_.localClock ? nullptr : std::make_unique<SystemLocalClock>()),
      localClock_(config_.localClock ? config_.localClock : ownedClock_.get()),
      dataFolder_(config_.dataFolder),
      settings_(config_.dataFolder.empty() ? std::filesystem::path() : config_.dataFolder / "settings.json"),
      world_(this),
      ownedAudio_(config_.audio ? nullptr : std::make_unique<HeadlessAudioDevice>()),
      audio_(config_.audio ? config_.audio : ownedAudio_.get()),
      screenWidth_(config_.screenWidth),
      screenHeight_(config_.screenHeight) {
  tweens_ = std::make_unique<TweenManager>(world_);
  scheduler_ = std::make_unique<Scheduler>(world_);
  resources_ = std::make_unique<Resources>(config_.assetsRoot);
  input_ = std::make_unique<Input>(world_);
  templates_ = std::make_unique<Templates>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Nodes go first so that their components can still reach the systems in onDestroy().
  for (Node* root : std::vector<Node*>(world_.roots())) world_.destroy(root);
  world_.sweepDestroyed();
  settings_.flush();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

float Engine::fitFactor() const {
  if (screenHeight_ <= 0) return 1;
  return (static_cast<float>(screenWidth_) * kCanvasHeight) / (static_cast<float>(screenHeight_) * kCanvasWidth);
}

void Engine::step(float dt) {
  if (dt < 0) dt = 0;
  const float scaled = dt * timeScale_;
  realTime_ += dt;
  time_ += scaled;
  ++frame_;
  // Sound runs on real time, as a speaker does: a paused game does not hold a clip.
  audio_->advance(dt);
  mainThread_->drain();
  world_.startPending();
  world_.updateComponents(scaled);
  // Timed work: scheduled calls and tweens, in due-time order.
  advanceTimedWork(*scheduler_, *tweens_, scaled);
  world_.sweepDestroyed();
  scenes_->endOfFrame();  // a scene change destroys and builds after the sweep
  settings_.flush();
}

bool Engine::still() const { return tweens_->activeCount() == 0 && !scenes_->advancing() && !input_->pressed(); }

int Engine::stepStill(int steps) {
  // Replaying a long rest one step at a time costs as much as having drawn it; the first
  // frame after a minute's rest would run 3600 steps before it shows the tap that ended it.
  const double scaledStep = kFixedStep * timeScale_;
  int frames = 0;
  while (steps > 0) {
    int n = 1;
    if (still()) {
      // Whole steps that end before the next call is due (no game time passes: any number).
      const double next = scaledStep > 0 ? scheduler_->secondsToNextCall() : INFINITY;
      const double free = std::isfinite(next) ? std::ceil(next / scaledStep) - 1 : kStillStepsPerFrame;
      n = std::clamp(static_cast<int>(std::min<double>(free, kStillStepsPerFrame)), 1, steps);
    }
    // n times the step the window would have run, as it would have added up: a call due on
    // a whole second runs on that second's step, not one later.
    step(static_cast<float>(n * static_cast<double>(static_cast<float>(kFixedStep))));
    steps -= n;
    ++frames;
  }
  return frames;
}

}  // namespace engine
