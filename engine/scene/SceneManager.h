// Named scenes ("StartScene", "MainScene", "GameScene"), each built by a function that
// lays out its nodes. A scene change destroys every root that is not persistent and then
// builds the new scene; both happen at the end of the frame (after the sweep), so the code
// that asked for the change finishes its frame in the old scene. The new scene's
// components start in the next frame. Depends on Engine and World.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;

/// A scene loading in the background. Progress rises over a few frames to 0.9, which
/// means loaded and waiting; it stays there until activation is allowed, and the scene is
/// built at the end of the next frame (progress 1, done).
class AsyncLoad {
 public:
  explicit AsyncLoad(std::string scene) : scene_(std::move(scene)) {}
  const std::string& scene() const { return scene_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// Replaced by a later load before it was activated, or the scene is unknown.
  bool cancelled() const { return cancelled_; }
  bool allowSceneActivation() const { return allow_; }
  void setAllowSceneActivation(bool allow) { allow_ = allow; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0;
  int frames_ = 0;
  bool done_ = false;
  bool cancelled_ = false;
  bool allow_ = false;
};

class SceneManager {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void registerScene(const std::string& name, SceneBuilder build);
  bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }

  /// Changes to `name` at the end of this frame (unknown names are logged, nothing changes).
  /// Replaces a background load that has not been activated.
  void load(const std::string& name);
  /// Starts loading `name` in the background with activation held back. The returned
  /// object lives as long as the SceneManager.
  AsyncLoad& loadAsync(const std::string& name);
  /// Allows the pending background load to activate.
  void allowActivation();

  /// The scene built last ("" before the first).
  std::string current() const { return current_; }
  /// A change or a background load is pending.
  bool loading() const { return !pendingSync_.empty() || pendingAsync_ != nullptr; }
  /// A change or a load moves on by itself in the next frames (a load held back at 0.9,
  /// waiting for the player, does not): a still screen must keep stepping.
  bool advancing() const {
    return !pendingSync_.empty() ||
           (pendingAsync_ && (pendingAsync_->progress() < 0.9f || pendingAsync_->allowSceneActivation()));
  }

  /// Frame hook, called by the engine after the sweep of destroyed nodes.
  void endOfFrame();

 private:
  void activate(const std::string& name);

  Engine& engine_;
  std::map<std::string, SceneBuilder> scenes_;
  std::string current_;
  std::string pendingSync_;
  AsyncLoad* pendingAsync_ = nullptr;
  std::deque<std::unique_ptr<AsyncLoad>> asyncLoads_;
};

}  // namespace engine
