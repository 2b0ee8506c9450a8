// Calls of a component's methods by name after a delay or repeatedly ("Timer" once a
// second); cancelled by name; they die with their component.
#pragma once

namespace engine {
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  void advance(float dt) { (void)dt; }

 private:
  World& world_;
};

}  // namespace engine
