/*
 * Runs component methods by name, once after a delay or again at an interval. New requests wait in
 * pending_ until admitPending moves them to calls_, and due_ is a heap of indexes into calls_ for
 * what falls due in the current frame. Between beginFrame and endFrame, peek finds the earliest
 * call and runNext runs it. Cancelled or finished calls are only flagged dead until endFrame
 * erases them, so the indexes hold while the frame runs.
 */
#include "engine/tween/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {
Scheduler::Scheduler(World& world) : world_(world) {
  listener_ = world_.addDestroyListener([this](Node& n) { onNodeDestroyed(n); });
  calls_.reserve(64);
  pending_.reserve(16);
  due_.reserve(32);
}

// The listener captures this, so the world must still exist here to let go of it.
Scheduler::~Scheduler() { world_.removeDestroyListener(listener_); }

void Scheduler::add(Component* c, const std::string& method, float delay, double interval) {
  if (!c) {
    logWarn("scheduler: \"" + method + "\" was asked for without a component; ignored");
    return;
  }
  Call call;
  call.component = c;
  call.node = c->node().handle();
  call.componentSerial = c->serial();
  call.method = method;
  // A negative or non-finite delay counts as zero: at now_ 10, a delay of -2 falls due at 10.
  call.due = now_ + (std::isfinite(delay) ? std::max(0.0f, delay) : 0.0f);
  call.interval = interval;
  call.serial = timed::nextSerial();
  // Taken in between callbacks or at the next frame, never while a list is walked.
  pending_.push_back(std::move(call));
}

void Scheduler::invoke(Component* c, const std::string& method, float delay) { add(c, method, delay, -1); }

void Scheduler::invokeRepeating(Component* c, const std::string& method, float delay, float interval) {
  // Written as a negation so that NaN is caught along with zero and negative intervals.
  if (!(interval > 0) || !std::isfinite(interval)) {
    logWarn("scheduler: \"" + method + "\" repeating with interval " + std::to_string(interval) + " runs once");
    add(c, method, delay, -1);
    return;
  }
  add(c, method, delay, interval);
}

namespace {
// The stored pointer is only compared, as its component may be freed; the serial tells apart a new
// component at the same address. An empty name matches every method.
bool matches(const Component* c, uint64_t serial, const std::string& method, const Component* wanted,
             const std::string& name) {
  return c == wanted && serial == wanted->serial() && (name.empty() || method == name);
}
}  // namespace

void Scheduler::cancel(Component* c, const std::string& method) {
  if (!c) return;
  for (auto* list : {&calls_, &pending_})
    for (Call& call : *list)
      if (!call.dead && matches(call.component, call.componentSerial, call.method, c, method)) {
        // Flagged, not erased: a method may cancel its own call while runNext still holds a
        // reference to it.
        call.dead = true;
        sweepNeeded_ = true;
      }
}

bool Scheduler::isInvoking(const Component* c, const std::string& method) const {
  if (!c) return false;
  for (const auto* list : {&calls_, &pending_})
    for (const Call& call : *list)
      if (!call.dead && matches(call.component, call.componentSerial, call.method, c, method) && alive(call))
        return true;
  return false;
}

size_t Scheduler::pendingCount() const {
  size_t n = 0;
  for (const auto* list : {&calls_, &pending_})
    for (const Call& call : *list)
      if (!call.dead && alive(call)) ++n;
  return n;
}

// Overdue calls give 0, and infinity means that nothing is waiting.
double Scheduler::secondsToNextCall() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto* list : {&calls_, &pending_})
    for (const Call& call : *list)
      if (!call.dead && alive(call)) next = std::min(next, std::max(0.0, call.due - now_));
  return next;
}

void Scheduler::advance(float dt) {
  timed::Source* self = this;
  timed::runFrame(&self, 1, dt);
}

// Looks for the component among those the node owns now, so a pointer to a removed one is never
// followed.
bool Scheduler::alive(const Call& call) const {
  const Node* n = call.node.get();
  if (!n || n->destroyPending()) return false;
  for (const auto& c : n->components())
    if (c.get() == call.component && c->serial() == call.componentSerial) return true;
  return false;
}

void Scheduler::onNodeDestroyed(Node& n) {
  const NodeHandle h = n.handle();
  for (auto* list : {&calls_, &pending_})
    for (Call& call : *list)
      if (!call.dead && call.node == h) {
        call.dead = true;
        sweepNeeded_ = true;
      }
}

void Scheduler::pushDue(uint32_t index) {
  due_.push_back({calls_[index].due, calls_[index].serial, index});
  std::push_heap(due_.begin(), due_.end(), timed::dueLater<Due>);
}

void Scheduler::beginFrame(double start, double end) {
  now_ = start;
  frameEnd_ = end;
  due_.clear();
  // Admitted while inFrame_ is still false, or the loop below would push the same calls a second
  // time.
  admitPending();
  inFrame_ = true;
  for (uint32_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].dead && calls_[i].due <= end) pushDue(i);
}

bool Scheduler::peek(double& when, uint64_t& serial) {
  while (!due_.empty()) {
    const Due& top = due_.front();
    const Call& call = calls_[top.index];
    // An entry whose call died or got a new due time since it was pushed is stale and gets
    // dropped.
    if (!call.dead && call.due == top.at) {
      when = top.at;
      serial = top.serial;
      return true;
    }
    std::pop_heap(due_.begin(), due_.end(), timed::dueLater<Due>);
    due_.pop_back();
  }
  return false;
}

void Scheduler::advanceTo(double t) { now_ = std::max(now_, t); }

void Scheduler::runNext() {
  if (due_.empty()) return;
  const uint32_t index = due_.front().index;
  std::pop_heap(due_.begin(), due_.end(), timed::dueLater<Due>);
  due_.pop_back();
  Call& call = calls_[index];
  if (call.dead) return;
  if (!alive(call)) {
    call.dead = true;
    sweepNeeded_ = true;
    return;
  }
  // Reschedule (or retire) first, so the method sees its own call as it will be.
  if (call.interval > 0) {
    // Counted from the due time, not from now_, so repeats don't drift: due at 1.0 with interval
    // 0.5 and a frame ending at 2.2, it runs at 1.0, 1.5 and 2.0, then waits at 2.5.
    call.due += call.interval;
  } else {
    call.dead = true;
    sweepNeeded_ = true;
  }
  // calls_ does not change while the method runs: new calls wait in pending_.
  if (!call.component->callMethod(call.method)) {
    logWarn("scheduler: " + call.node->path() + " has no method \"" + call.method + "\"; the call is dropped");
    call.dead = true;
    sweepNeeded_ = true;
  }
  if (!call.dead && call.due <= frameEnd_) pushDue(index);
}

void Scheduler::admitPending() {
  for (Call& call : pending_) {
    calls_.push_back(std::move(call));
    const auto index = static_cast<uint32_t>(calls_.size() - 1);
    if (inFrame_ && !calls_[index].dead && calls_[index].due <= frameEnd_) pushDue(index);
  }
  pending_.clear();
}

void Scheduler::endFrame() {
  admitPending();
  // Cleared before the erase, which shifts the indexes; calls admitted just now stay in calls_ for
  // the next beginFrame to pick up.
  due_.clear();
  if (sweepNeeded_) {
    sweepNeeded_ = false;
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
  }
  inFrame_ = false;
}

// --- methods by name on components ------------------------------------------------------------

void Component::invoke(const std::string& name, float delay) { engine().scheduler().invoke(this, name, delay); }

void Component::invokeRepeating(const std::string& name, float delay, float interval) {
  engine().scheduler().invokeRepeating(this, name, delay, interval);
}

// An empty name cancels every waiting call of this component.
void Component::cancelInvoke(const std::string& name) { engine().scheduler().cancel(this, name); }

bool Component::isInvoking(const std::string& name) const { return engine().scheduler().isInvoking(this, name); }

}  // namespace engine
