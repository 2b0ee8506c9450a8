// The frame driver shared by the tweens and the scheduler: one clock and one order for
// every callback due within a frame. Internal to engine/tween (the Engine calls
// advanceTimedWork once per frame); the timing rules are described in TweenManager.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Scheduler;
class TweenManager;

namespace timed {

/// Creation order shared by tweens and scheduled calls (ties of equal due time).
uint64_t nextSerial();

/// Heap order of a due list: the earliest callback, then the oldest work, comes out on top.
template <class Due>
bool dueLater(const Due& a, const Due& b) {
  return a.at > b.at || (a.at == b.at && a.serial > b.serial);
}

/// Something with timed callbacks that the frame driver interleaves with others.
class Source {
 public:
  virtual ~Source() = default;
  /// Time reached so far (end of the last frame, or the due time of the running callback).
  virtual double now() const = 0;
  /// A frame from `start` to `end` begins: collect what is due by `end`.
  virtual void beginFrame(double start, double end) = 0;
  /// Earliest callback due by the frame end; false when there is none.
  virtual bool peek(double& at, uint64_t& serial) = 0;
  /// Moves the clock to `t` (values shown at that time), running no callback.
  virtual void advanceTo(double t) = 0;
  /// Runs the callback found by peek().
  virtual void runNext() = 0;
  /// Takes in work created by a callback (it counts from its creation time).
  virtual void admitPending() = 0;
  /// The frame is over: drop what ended.
  virtual void endFrame() = 0;
  /// True while a frame is being run.
  virtual bool inFrame() const = 0;
};

/// Runs one frame of `dt` seconds over `sources`, callbacks in due-time, then creation order.
void runFrame(Source* const* sources, size_t count, double dt);

}  // namespace timed

/// One frame of game time for the scheduler and the tweens together, so that their
/// callbacks interleave in due-time order (what Engine::step calls).
void advanceTimedWork(Scheduler& scheduler, TweenManager& tweens, float dt);

}  // namespace engine
