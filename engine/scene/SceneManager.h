// Named scenes: load at once, or in the background with progress and held activation.
#pragma once

namespace engine {
class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

 private:
  Engine& engine_;
};

}  // namespace engine
