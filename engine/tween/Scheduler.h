// Calls of a component's methods by name (Component::defineMethod) after a delay or
// repeatedly ("showLogo" after 0.8 s, "Timer" every second), cancelled by name; they die
// with their component. Depends on the scene graph; shares its clock and callback order
// with the TweenManager (see the timing rules in TweenManager.h and advanceTimedWork).
//  - A repeating call runs once per elapsed interval: a 2.5 s frame runs a 1 s repeater
//    two or three times, each at its own due time among the frame's other callbacks.
//  - Calls run whether or not the component is enabled or its node active; only
//    destruction (or cancel) stops them.
//  - A method name the component does not define logs one warning and the call is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tween/TimedWork.h"

namespace engine {

class World;
class Component;

class Scheduler final : public timed::Source {
 public:
  explicit Scheduler(World& world);
  ~Scheduler() override;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs method `method` of `c` once, `delay` seconds from now.
  void invoke(Component* c, const std::string& method, float delay);
  /// Runs it after `delay`, then every `interval` seconds (once per elapsed interval).
  /// An interval of 0 or less runs it once, with a warning.
  void invokeRepeating(Component* c, const std::string& method, float delay, float interval);
  /// Cancels pending calls of `method` on `c` (every call of `c` when empty).
  void cancel(Component* c, const std::string& method = {});
  bool isInvoking(const Component* c, const std::string& method = {}) const;
  /// Pending calls of every component.
  size_t pendingCount() const;
  /// Game seconds until the earliest pending call is due (0 when one is due now); infinity
  /// when none is pending. A still screen sleeps that long.
  double secondsToNextCall() const;
  /// Advances the scheduler alone (Engine::step uses advanceTimedWork).
  void advance(float dt);

  // --- timed::Source (the frame driver) -------------------------------------------------
  double now() const override { return now_; }
  void beginFrame(double start, double end) override;
  bool peek(double& at, uint64_t& serial) override;
  void advanceTo(double t) override;
  void runNext() override;
  void admitPending() override;
  void endFrame() override;
  bool inFrame() const override { return inFrame_; }

 private:
  struct Call {
    Component* component = nullptr;
    NodeHandle node;
    uint64_t componentSerial = 0;
    std::string method;
    double due = 0;
    double interval = -1;  ///< < 0: once
    uint64_t serial = 0;
    bool dead = false;
  };
  struct Due {
    double at;
    uint64_t serial;
    uint32_t index;
  };

  void add(Component* c, const std::string& method, float delay, double interval);
  bool alive(const Call& call) const;
  void pushDue(uint32_t index);
  void onNodeDestroyed(Node& n);

  World& world_;
  int listener_ = 0;
  std::vector<Call> calls_;    ///< live calls, swept at frame ends
  std::vector<Call> pending_;  ///< made during a frame
  std::vector<Due> due_;       ///< min-heap of calls due in this frame
  double now_ = 0;
  double frameEnd_ = 0;
  bool inFrame_ = false;
  bool sweepNeeded_ = false;
};

}  // namespace engine
