// Taps and drags in canvas coordinates, hit-tested front to back in draw order
// against active raycast targets.
#pragma once

namespace engine {
class World;

class Input {
 public:
  explicit Input(World& world) : world_(world) {}

 private:
  World& world_;
};

}  // namespace engine
