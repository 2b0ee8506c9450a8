/*
 * Holds at most one pending scene change, direct or in the background, and carries it out in
 * endOfFrame. A newer request for a known scene replaces the older one, while an unknown name
 * leaves it as it was. Both kinds end in activate, which clears out the old nodes before the
 * builder runs.
 */
#include "engine/scene/SceneManager.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Frames a background load takes to reach 0.9 (loaded, waiting for activation).
constexpr int kLoadFrames = 3;
}  // namespace

void SceneManager::registerScene(const std::string& name, SceneBuilder build) { scenes_[name] = std::move(build); }

void SceneManager::load(const std::string& name) {
  if (!hasScene(name)) {
    logWarn("load: unknown scene \"" + name + "\"");
    return;
  }
  if (pendingAsync_) {
    pendingAsync_->cancelled_ = true;
    pendingAsync_ = nullptr;
  }
  pendingSync_ = name;
}

AsyncLoad& SceneManager::loadAsync(const std::string& name) {
  asyncLoads_.push_back(std::make_unique<AsyncLoad>(name));
  AsyncLoad& load = *asyncLoads_.back();
  if (!hasScene(name)) {
    logWarn("loadAsync: unknown scene \"" + name + "\"");
    load.cancelled_ = true;
    return load;
  }
  if (pendingAsync_) pendingAsync_->cancelled_ = true;
  pendingSync_.clear();
  pendingAsync_ = &load;
  return load;
}

void SceneManager::allowActivation() {
  if (pendingAsync_) pendingAsync_->allow_ = true;
}

void SceneManager::endOfFrame() {
  if (!pendingSync_.empty()) {
    // The request is taken out before the builder runs, so a load that the builder asks for is
    // kept for the next call.
    const std::string name = std::move(pendingSync_);
    pendingSync_.clear();
    activate(name);
    return;
  }
  if (!pendingAsync_) return;
  AsyncLoad& load = *pendingAsync_;
  if (load.frames_ >= kLoadFrames) {
    if (!load.allow_) return;
    pendingAsync_ = nullptr;
    activate(load.scene_);
    load.progress_ = 1;
    load.done_ = true;
    return;
  }
  ++load.frames_;
  // Three calls give 0.3, 0.6 and 0.9; activation comes in the fourth at the earliest.
  load.progress_ = load.frames_ >= kLoadFrames ? 0.9f : 0.9f * static_cast<float>(load.frames_) / kLoadFrames;
}

void SceneManager::activate(const std::string& name) {
  World& world = engine_.world();
  world.destroyAllNonPersistent();
  world.sweepDestroyed();
  current_ = name;
  if (const auto& build = scenes_[name]) build(engine_);
}

}  // namespace engine
