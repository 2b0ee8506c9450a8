/*
 * Records a tween's settings and builds sequence timelines; the TweenManager does the playing.
 * Setters that can move the next callback (delay, loops, completion) queue a running top-level
 * tween through markDirty, and the manager recomputes it in admitPending. The sequence builders
 * share duration_ as the current end and lastAppendAt_ as the join point, and pass canBuild before
 * touching either. A handle holds an index and a generation and looks the tween up at each use, so
 * one left over from a recycled slot finds nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// --- settings -------------------------------------------------------------------------------

void Tween::markDirty() {
  // A running top-level tween recomputes when its next callback is due.
  if (state_ != State::Running || parent_ != kNone || dirty_ || !manager_) return;
  dirty_ = true;
  manager_->dirty_.push_back(index_);
}

Tween& Tween::setEase(Ease e) {
  ease_ = e;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  delay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  markDirty();
  return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
  // Any negative count means endless and 0 becomes one play: -5 is stored as -1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  markDirty();
  return *this;
}

Tween& Tween::setId(std::string id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  // A tween without an end callback may have no due time at all, so giving it one has to trigger a
  // recomputation.
  markDirty();
  return *this;
}

Tween& Tween::setRelative(bool relative) {
  relative_ = relative;
  return *this;
}

TweenHandle Tween::handle() { return TweenHandle(manager_, index_, generation_); }

bool Tween::isActive() const { return state_ == State::Pending || state_ == State::Running; }

// --- sequence building ------------------------------------------------------------------------

bool Tween::canBuild(const char* what) const {
  if (kind_ != Kind::Sequence) {
    logWarn(std::string("tween: ") + what + " on a tween that is not a sequence; ignored");
    return false;
  }
  if (locked_ || state_ != State::Pending) {
    // Admission has already sorted the children and flattened the callbacks into events_, so a
    // later addition would not be scheduled.
    logWarn(std::string("tween: ") + what + " on a sequence that is already playing; ignored");
    return false;
  }
  return true;
}

void Tween::placeChild(Tween& t, double at) {
  children_.push_back({t.index_, at, nextOrder_++});
  t.parent_ = index_;
  // Example: a 2 s tween with a 0.5 s delay and 2 loops spans 4.5 s; placed at 1 s it stretches
  // the sequence to at least 5.5 s.
  duration_ = std::max(duration_, at + TweenManager::span(t));
}

Tween& Tween::append(Tween& t) {
  if (!canBuild("append") || !manager_->adoptable(*this, t)) return *this;
  // Taken before placeChild moves the end: after a 1 s tween, appending a 2 s one stores 1 here
  // and makes the length 3, and a join then starts at 1.
  lastAppendAt_ = duration_;
  placeChild(t, duration_);
  return *this;
}

Tween& Tween::join(Tween& t) {
  if (!canBuild("join") || !manager_->adoptable(*this, t)) return *this;
  placeChild(t, lastAppendAt_);
  return *this;
}

Tween& Tween::insert(float atTime, Tween& t) {
  if (!canBuild("insert") || !manager_->adoptable(*this, t)) return *this;
  placeChild(t, std::max(0.0f, atTime));
  return *this;
}

Tween& Tween::prepend(Tween& t) {
  if (!canBuild("prepend") || !manager_->adoptable(*this, t)) return *this;
  const double shift = TweenManager::span(t);
  for (auto& c : children_) c.start += shift;
  for (auto& cb : callbacks_) cb.at += shift;
  lastAppendAt_ += shift;
  duration_ += shift;
  placeChild(t, 0);
  return *this;
}

Tween& Tween::appendInterval(float seconds) {
  if (!canBuild("appendInterval")) return *this;
  // Just the end moves: the next append starts after the gap, while a join still starts with the
  // last appended tween.
  duration_ += std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::prependInterval(float seconds) {
  if (!canBuild("prependInterval")) return *this;
  const double shift = std::max(0.0f, seconds);
  for (auto& c : children_) c.start += shift;
  for (auto& cb : callbacks_) cb.at += shift;
  lastAppendAt_ += shift;
  duration_ += shift;
  return *this;
}

Tween& Tween::appendCallback(std::function<void()> fn) {
  if (!canBuild("appendCallback")) return *this;
  callbacks_.push_back({duration_, std::move(fn), nextOrder_++});
  return *this;
}

Tween& Tween::insertCallback(float atTime, std::function<void()> fn) {
  if (!canBuild("insertCallback")) return *this;
  const double at = std::max(0.0f, atTime);
  callbacks_.push_back({at, std::move(fn), nextOrder_++});
  duration_ = std::max(duration_, at);
  return *this;
}

void Tween::resetForReuse() {
  // Keeps the vectors' storage so that a recycled tween does not allocate again.
  parent_ = kNone;
  node_ = nullptr;
  bound_ = false;
  ease_ = Ease::OutQuad;
  loopType_ = LoopType::Restart;
  loops_ = 1;
  delay_ = 0;
  duration_ = 0;
  relative_ = false;
  axes_ = 7;
  id_.clear();
  onComplete_ = nullptr;
  call_ = nullptr;
  apply_ = nullptr;
  std::fill(std::begin(to_), std::end(to_), 0.0f);
  std::fill(std::begin(from_), std::end(from_), 0.0f);
  valueFrom_ = 0;
  power_ = 0;
  count_ = 1;
  elasticity_ = 1;
  randomness_ = 90;
  fadeOut_ = true;
  shake_.clear();
  image_ = nullptr;
  tree_.clear();
  children_.clear();
  callbacks_.clear();
  events_.clear();
  nextOrder_ = 0;
  lastAppendAt_ = 0;
  locked_ = false;
  startTime_ = 0;
  started_ = false;
  iteration_ = 0;
  // Lies below every real position, so the first show at 0 counts as walking forward.
  seqPos_ = -1;
  atEnd_ = false;
  cursorLoop_ = 0;
  cursorEvent_ = 0;
  nextAt_ = 0;
  firing_ = false;
  completeAfterFire_ = false;
  dirty_ = false;
}

// --- TweenHandle ----------------------------------------------------------------------------

Tween* TweenHandle::get() const { return manager_ ? manager_->resolve(index_, generation_) : nullptr; }

bool TweenHandle::isActive() const { return get() != nullptr; }

void TweenHandle::kill(bool complete) {
  if (Tween* t = get()) manager_->killTween(*t, complete);
}

}  // namespace engine
