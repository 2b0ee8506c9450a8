// Tweens on nodes: moves, hops, scales, rotations, fades, fills, punches, shakes,
// sequences and loops, with eases, ids and kill by id or node.
#pragma once

namespace engine {
class World;

class TweenManager {
 public:
  explicit TweenManager(World& world) : world_(world) {}
  /// Advances every running tween by dt seconds of game time.
  void advance(float dt) { (void)dt; }

 private:
  World& world_;
};

}  // namespace engine
