#include "engine/tween/TimedWork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace timed {

uint64_t nextSerial() {
  // One UI thread: a plain counter gives every tween and call its place in creation order.
  static uint64_t counter = 0;
  return ++counter;
}

void runFrame(Source* const* sources, size_t count, double dt) {
  if (count == 0) return;
  for (size_t i = 0; i < count; ++i)
    if (sources[i]->inFrame()) {
      logWarn("timed work: a frame asked for from inside a callback was ignored");
      return;
    }
  // No time, no timed work: a time scale of 0 holds back even what is due at once.
  if (!(dt > 0)) return;
  const double start = sources[0]->now();
  const double end = start + dt;
  for (size_t i = 0; i < count; ++i) sources[i]->beginFrame(start, end);
  double reached = start;
  for (;;) {
    Source* best = nullptr;
    double bestAt = 0;
    uint64_t bestSerial = 0;
    for (size_t i = 0; i < count; ++i) {
      double at;
      uint64_t serial;
      if (sources[i]->peek(at, serial) && (!best || at < bestAt || (at == bestAt && serial < bestSerial))) {
        best = sources[i];
        bestAt = at;
        bestSerial = serial;
      }
    }
    if (!best) break;
    reached = std::max(reached, bestAt);
    for (size_t i = 0; i < count; ++i) sources[i]->advanceTo(reached);
    best->runNext();
    for (size_t i = 0; i < count; ++i) sources[i]->admitPending();
  }
  for (size_t i = 0; i < count; ++i) sources[i]->advanceTo(end);
  for (size_t i = 0; i < count; ++i) sources[i]->endFrame();
}

}  // namespace timed

void advanceTimedWork(Scheduler& scheduler, TweenManager& tweens, float dt) {
  timed::Source* sources[] = {&tweens, &scheduler};
  timed::runFrame(sources, 2, dt);
}

}  // namespace engine
