/*
 * Plays the tweens of a block pool, computing each shown value from the clock rather than by
 * adding up frame steps. A new tween waits in pending_ until admitPending locks it, flattens a
 * sequence's callbacks into events_ and works out nextAt_, the time of its next callback. Within a
 * frame the driver repeats peek, advanceTo, runNext and admitPending: the due_ heap gives the next
 * callback, and fire shows its tween at that exact moment before running it. At such times other
 * tweens merely count as lagging and catch up when their node is looked at; the frame end syncs
 * them all. Ending a tween marks it, and endFrame releases its slot.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Durations up to this count as zero, and it absorbs rounding where elapsed time is compared with
// a tween's total length.
constexpr double kTiny = 1e-9;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
void setComponent(Vec3& v, int i, float f) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = f; }

/// Whole loops played for a progress `x` of zero or more, in loops: floor(x), by a plain
/// cut where that is exact (every tween on every frame asks, and the library floor is slow).
double wholeLoops(double x) { return x < 1e15 ? static_cast<double>(static_cast<int64_t>(x)) : std::floor(x); }

}  // namespace

// Here, next to the one place a frame reads it, so that every tween's step inlines it.
float easeValue(Ease ease, float t) {
  // The ends are returned exactly because a formula may miss them: OutElastic at t = 1 would give
  // 1 + 0.5 / 1024, about 1.0005, and leave a node slightly off its target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kBack = 1.70158f;
  // One more than kBack, so the cubic and square terms of the Back eases differ by exactly 1 at
  // the far end.
  constexpr float kBack3 = kBack + 1;
  constexpr float kBackInOut = kBack * 1.525f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    // Dips below 0 first: at t = 0.3 it is 0.073 - 0.153, about -0.08.
    case Ease::InBack: return kBack3 * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + kBack3 * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float u = 2 * t;
      if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      const float v = u - 2;
      return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
    }
    case Ease::OutBounce: {
      // Four parabolas that meet at 1: the first reaches it at t = 1 / d, since n equals d * d.
      // The next ones have their low points at 0.75, 0.9375 and 0.984375.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        const float u = t - 1.5f / d;
        return n * u * u + 0.75f;
      }
      if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return n * u * u + 0.9375f;
      }
      const float u = t - 2.625f / d;
      return n * u * u + 0.984375f;
    }
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

TweenManager::TweenManager(World& world) : world_(world) {
  // Clears the node pointers of tweens the moment their node is destroyed; the rest of the code
  // relies on a non-null node_ being a live node.
  listener_ = world_.addDestroyListener([this](Node& n) { onNodeDestroyed(n); });
  // Epoch 0 says that no tween lags; setLagging publishes other values while callbacks run inside
  // a frame.
  world_.tweenLag() = {0, &TweenManager::catchUpHook, this};
  active_.reserve(256);
  pending_.reserve(64);
  due_.reserve(64);
}

TweenManager::~TweenManager() {
  world_.removeDestroyListener(listener_);
  // Another manager may have put its own hook on the same world since, and that one must stay.
  if (world_.tweenLag().owner == this) world_.tweenLag() = {};
}

Random& TweenManager::random() {
  if (world_.hasEngine()) return world_.engine().random();
  // Without an engine a private generator with a fixed seed is made on first use, so shakes repeat
  // from run to run.
  if (!ownRandom_) ownRandom_ = std::make_unique<Random>(1);
  return *ownRandom_;
}

// --- making tweens --------------------------------------------------------------------------

Tween& TweenManager::create(Tween::Kind kind, Node* target, float dur) {
  uint32_t index;
  if (!free_.empty()) {
    // A recycled slot keeps its index_, manager_ and raised generation_; the other fields were
    // reset by release.
    index = free_.back();
    free_.pop_back();
  } else {
    // Tweens live in blocks, so that a frame walks memory in order and a reference stays put.
    if (poolSize_ % kBlock == 0) {
      std::unique_ptr<Tween[]> block(new Tween[kBlock]);
      blocks_.push_back(std::move(block));
    }
    index = poolSize_++;
    // Set once for the life of the slot, since resetForReuse leaves both alone.
    Tween& fresh = *at(index);
    fresh.index_ = index;
    fresh.manager_ = this;
  }
  Tween& t = *at(index);
  t.state_ = Tween::State::Pending;
  t.kind_ = kind;
  t.serial_ = timed::nextSerial();
  if (target) {
    // bound_ stays true even when node_ is null; that pair is how admit, syncTop and fire
    // recognise a tween whose node is gone. An unbound tween has a null node_ too, but keeps
    // running.
    t.bound_ = true;
    t.node_ = target->destroyPending() ? nullptr : target;  // a dying node's tweens end at once
    if (t.node_) linkNode(t);
  }
  // A negative, infinite or NaN duration becomes 0, which shows the end state at once.
  t.duration_ = std::isfinite(dur) ? std::max(0.0f, dur) : 0.0;
  // Inside a callback now_ is that callback's due time, not the frame end. A tween made by a
  // callback due at 1.25 s in a frame ending at 1.30 s starts at 1.25 and has played 0.05 s when
  // the frame is shown.
  t.startTime_ = now_;
  pending_.push_back(index);
  return t;
}

Tween& TweenManager::nodeTween(Tween::Kind kind, Node* n, float dur) {
  Tween& t = create(kind, n, dur);
  if (!n) {
    logWarn("tween: a node tween was asked for without a node; it does nothing");
    // The caller still gets a real tween, so chained setters work; admitPending releases it
    // without playing it, and adoptable refuses it quietly.
    t.state_ = Tween::State::Killed;
  }
  return t;
}

namespace {
void setTo(float (&to)[4], Vec3 v) {
  to[0] = v.x;
  to[1] = v.y;
  to[2] = v.z;
}
}  // namespace

Tween& TweenManager::move(Node* n, Vec3 worldTo, float dur) {
  Tween& t = nodeTween(Tween::Kind::Move, n, dur);
  // to_ holds the goal; the start value is read later by start, when the tween first shows.
  setTo(t.to_, worldTo);
  return t;
}

Tween& TweenManager::moveLocal(Node* n, Vec3 to, float dur) {
  Tween& t = nodeTween(Tween::Kind::MoveLocal, n, dur);
  setTo(t.to_, to);
  return t;
}

Tween& TweenManager::moveLocalX(Node* n, float x, float dur) {
  Tween& t = nodeTween(Tween::Kind::MoveLocal, n, dur);
  t.to_[0] = x;
  // One bit per axis: apply writes x alone and leaves y and z as it finds them, so an x tween and
  // a y tween can run on one node together.
  t.axes_ = 1;
  return t;
}

Tween& TweenManager::moveLocalY(Node* n, float y, float dur) {
  Tween& t = nodeTween(Tween::Kind::MoveLocal, n, dur);
  t.to_[1] = y;
  t.axes_ = 2;
  return t;
}

Tween& TweenManager::jump(Node* n, Vec3 worldTo, float power, int numJumps, float dur) {
  Tween& t = nodeTween(Tween::Kind::Jump, n, dur);
  setTo(t.to_, worldTo);
  t.power_ = power;
  t.count_ = std::max(1, numJumps);
  return t;
}

Tween& TweenManager::jumpLocal(Node* n, Vec3 to, float power, int numJumps, float dur) {
  Tween& t = nodeTween(Tween::Kind::JumpLocal, n, dur);
  setTo(t.to_, to);
  t.power_ = power;
  t.count_ = std::max(1, numJumps);
  return t;
}

Tween& TweenManager::scale(Node* n, Vec3 to, float dur) {
  Tween& t = nodeTween(Tween::Kind::Scale, n, dur);
  setTo(t.to_, to);
  return t;
}

Tween& TweenManager::scale(Node* n, float uniform, float dur) {
  Tween& t = nodeTween(Tween::Kind::Scale, n, dur);
  t.to_[0] = t.to_[1] = uniform;
  // Bits for x and y: a uniform scale leaves the node's z scale alone.
  t.axes_ = 3;
  return t;
}

Tween& TweenManager::scaleX(Node* n, float x, float dur) {
  Tween& t = nodeTween(Tween::Kind::Scale, n, dur);
  t.to_[0] = x;
  t.axes_ = 1;
  return t;
}

Tween& TweenManager::scaleY(Node* n, float y, float dur) {
  Tween& t = nodeTween(Tween::Kind::Scale, n, dur);
  t.to_[1] = y;
  t.axes_ = 2;
  return t;
}

Tween& TweenManager::rotate(Node* n, Vec3 eulerTo, float dur) {
  Tween& t = nodeTween(Tween::Kind::Rotate, n, dur);
  setTo(t.to_, eulerTo);
  return t;
}

Tween& TweenManager::fade(Node* n, float alpha, float dur) {
  Tween& t = nodeTween(Tween::Kind::Fade, n, dur);
  t.to_[0] = alpha;
  return t;
}

Tween& TweenManager::color(Node* n, Color to, float dur) {
  Tween& t = nodeTween(Tween::Kind::Color, n, dur);
  t.to_[0] = to.r;
  t.to_[1] = to.g;
  t.to_[2] = to.b;
  t.to_[3] = to.a;
  return t;
}

Tween& TweenManager::fadeTree(Node* n, float alpha, float dur) {
  Tween& t = nodeTween(Tween::Kind::FadeTree, n, dur);
  t.to_[0] = alpha;
  return t;
}

Tween& TweenManager::fillAmount(Node* n, float to, float dur) {
  Tween& t = nodeTween(Tween::Kind::Fill, n, dur);
  t.to_[0] = to;
  return t;
}

Tween& TweenManager::punch(Tween::Kind kind, Node* n, Vec3 punch, float dur, int vibrato, float elasticity) {
  Tween& t = nodeTween(kind, n, dur);
  // For punches to_ is the size of the swing, not an end value; apply brings the node back to
  // where it started.
  setTo(t.to_, punch);
  t.count_ = std::max(1, vibrato);
  t.elasticity_ = clamp01(elasticity);
  t.ease_ = Ease::Linear;
  return t;
}

Tween& TweenManager::punchPosition(Node* n, Vec3 p, float dur, int vibrato, float elasticity) {
  return punch(Tween::Kind::PunchPosition, n, p, dur, vibrato, elasticity);
}

Tween& TweenManager::punchRotation(Node* n, Vec3 p, float dur, int vibrato, float elasticity) {
  return punch(Tween::Kind::PunchRotation, n, p, dur, vibrato, elasticity);
}

Tween& TweenManager::punchScale(Node* n, Vec3 p, float dur, int vibrato, float elasticity) {
  return punch(Tween::Kind::PunchScale, n, p, dur, vibrato, elasticity);
}

Tween& TweenManager::shake(Tween::Kind kind, Node* n, float dur, Vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  Tween& t = nodeTween(kind, n, dur);
  // Strength per axis: apply multiplies the unit offsets in shake_ by it.
  setTo(t.to_, strength);
  t.count_ = std::max(1, vibrato);
  t.randomness_ = std::clamp(randomness, 0.0f, 180.0f);
  t.fadeOut_ = fadeOut;
  t.ease_ = Ease::Linear;
  // Drawn now, in creation order, so that a seed replays the same shakes.
  Random& r = random();
  float angle = r.range(0.0f, 360.0f);
  for (int i = 0; i < t.count_; ++i) {
    // Each swing points roughly opposite the one before, off by at most randomness_ degrees; 0
    // shakes along one line.
    if (i > 0) angle += 180 + r.range(-t.randomness_, t.randomness_);
    // With fadeOut and 4 swings the amplitudes are 1, 0.75, 0.5 and 0.25.
    const float amp = fadeOut ? static_cast<float>(t.count_ - i) / static_cast<float>(t.count_) : 1.0f;
    const float rad = angle * kDegToRad;
    t.shake_.push_back({std::cos(rad) * amp, std::sin(rad) * amp, std::cos(rad) * amp});
  }
  return t;
}

Tween& TweenManager::shakePosition(Node* n, float dur, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return shake(Tween::Kind::ShakePosition, n, dur, strength, vibrato, randomness, fadeOut);
}

Tween& TweenManager::shakeRotation(Node* n, float dur, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return shake(Tween::Kind::ShakeRotation, n, dur, strength, vibrato, randomness, fadeOut);
}

Tween& TweenManager::value(Node* bind, float from, float to, float dur, std::function<void(float)> apply) {
  // Goes through create, not nodeTween, because a value tween is allowed to have no node.
  Tween& t = create(Tween::Kind::Value, bind, dur);
  t.valueFrom_ = from;
  t.to_[0] = to;
  t.apply_ = std::move(apply);
  return t;
}

Tween& TweenManager::sequence(Node* bind) {
  Tween& t = create(Tween::Kind::Sequence, bind, 0);
  // Sequence time is not eased at all: show passes it on in seconds, and each child applies its
  // own ease.
  t.ease_ = Ease::Linear;
  return t;
}

Tween& TweenManager::delayedCall(float delay, std::function<void()> fn, Node* bind) {
  // A zero-length tween whose due time is its start plus its delay. Made inside a callback with a
  // delay of 0, it is still due in the same frame.
  Tween& t = create(Tween::Kind::Call, bind, 0);
  t.ease_ = Ease::Linear;
  t.delay_ = std::isfinite(delay) ? std::max(0.0f, delay) : 0.0f;
  t.call_ = std::move(fn);
  return t;
}

// --- control ------------------------------------------------------------------------------

template <class Pred>
int TweenManager::killWhere(Pred pred, bool complete) {
  int count = 0;
  if (!complete) {
    // No callback runs: mark in place.
    for (const auto* list : {&active_, &pending_})
      for (uint32_t i : *list) {
        Tween& t = *at(i);
        if (t.parent_ != Tween::kNone || !t.isActive() || !pred(t)) continue;
        // Brings the tween to the running callback's time so that it freezes there. Doing so may
        // reveal that it has already ended, hence the second isActive check and a count that
        // leaves it out.
        current(t);
        if (t.isActive()) {
          finish(t, Tween::State::Killed);
          ++count;
        }
      }
    return count;
  }
  // Completing runs callbacks, which may make or kill tweens: work on a snapshot.
  std::vector<std::pair<uint32_t, uint32_t>> hits;
  for (const auto* list : {&active_, &pending_})
    for (uint32_t i : *list) {
      Tween& t = *at(i);
      if (t.parent_ != Tween::kNone || !t.isActive() || !pred(t)) continue;
      current(t);
      // The generation guards against a slot that is released and reused while earlier completions
      // run their callbacks.
      if (t.isActive()) hits.emplace_back(i, t.generation_);
    }
  for (auto [index, generation] : hits)
    if (Tween* t = resolve(index, generation)) {
      killTween(*t, true);
      ++count;
    }
  return count;
}

template <class Pred>
bool TweenManager::anyWhere(Pred pred) const {
  auto* self = const_cast<TweenManager*>(this);  // catching up changes what is shown, not what runs
  for (const auto* list : {&active_, &pending_})
    for (uint32_t i : *list) {
      Tween& t = *at(i);
      if (t.parent_ != Tween::kNone || !t.isActive() || !pred(t)) continue;
      // A lagging tween may already be past its end at this time; without catching up it would
      // still be reported as running.
      self->current(t);
      if (t.isActive()) return true;
    }
  return false;
}

int TweenManager::kill(const std::string& id, bool complete) {
  return killWhere([&](const Tween& t) { return t.id_ == id; }, complete);
}

template <class Pred>
int TweenManager::killOnNode(Node* n, Pred pred, bool complete) {
  const NodeList* list = n ? listOf(n) : nullptr;
  if (!list) return 0;
  // Only the node's own tweens are looked at: killing a card's tweens does not walk the pool.
  std::vector<Due> hits;  // index and generation, in creation order
  int count = 0;
  for (uint32_t i = list->head; i != kNoTween;) {
    Tween& t = *at(i);
    // Read before the tween is touched. finish leaves the links in place, since a tween is
    // unlinked on release or when its node is destroyed.
    i = t.nodeNext_;
    // Nested tweens are in the node's list too, but they belong to their sequence and are passed
    // over.
    if (t.parent_ != Tween::kNone || t.node_ != n || !pred(t)) continue;
    current(t);
    if (!t.isActive()) continue;
    if (complete) {
      // Due is used here just to carry serial, index and generation; its time plays no part.
      hits.push_back({0, t.serial_, t.index_, t.generation_});
    } else {
      finish(t, Tween::State::Killed);
      ++count;
    }
  }
  if (!complete) return count;
  // Callbacks run in creation order, the same rule that settles ties within a frame.
  std::sort(hits.begin(), hits.end(), [](const Due& a, const Due& b) { return a.serial < b.serial; });
  for (const Due& h : hits)
    if (Tween* t = resolve(h.index, h.generation)) {
      killTween(*t, true);
      ++count;
    }
  return count;
}

int TweenManager::kill(Node* n, bool complete) {
  return killOnNode(
      n, [](const Tween&) { return true; }, complete);
}

int TweenManager::kill(Node* n, const std::string& id, bool complete) {
  return killOnNode(
      n, [&](const Tween& t) { return t.id_ == id; }, complete);
}

bool TweenManager::isTweening(const std::string& id) const {
  return anyWhere([&](const Tween& t) { return t.id_ == id; });
}

bool TweenManager::isTweening(Node* n) const {
  auto* self = const_cast<TweenManager*>(this);  // catching up changes what is shown, not what runs
  const NodeList* list = n ? self->listOf(n) : nullptr;
  if (!list) return false;
  for (uint32_t i = list->head; i != kNoTween; i = at(i)->nodeNext_) {
    Tween& t = *at(i);
    if (t.parent_ != Tween::kNone || t.node_ != n) continue;
    self->current(t);
    if (t.isActive()) return true;
  }
  return false;
}

size_t TweenManager::activeCount() const {
  size_t count = 0;
  auto* self = const_cast<TweenManager*>(this);
  for (const auto* list : {&active_, &pending_})
    for (uint32_t i : *list) {
      Tween& t = *at(i);
      if (t.parent_ != Tween::kNone || !t.isActive()) continue;
      self->current(t);
      if (t.isActive()) ++count;
    }
  return count;
}

void TweenManager::advance(float dt) {
  timed::Source* self = this;
  timed::runFrame(&self, 1, dt);
}

Tween* TweenManager::resolve(uint32_t index, uint32_t generation) const {
  if (index >= poolSize_) return nullptr;
  Tween* t = at(index);
  // A raised generation means the slot was released since the handle was made. Done and Killed
  // tweens resolve to null too, even before the sweep releases them.
  return t->generation_ == generation && t->isActive() ? t : nullptr;
}

void TweenManager::killTween(Tween& t, bool complete) {
  if (t.parent_ != Tween::kNone) {
    logWarn("tween: a tween inside a sequence follows its sequence; kill the sequence instead");
    return;
  }
  if (!t.isActive()) return;
  current(t);  // it stops where it is at the running callback's time
  if (!t.isActive()) return;
  if (!complete) {
    finish(t, Tween::State::Killed);
  } else if (t.firing_) {
    // Asked from its own callback: finish that callback first.
    t.completeAfterFire_ = true;
  } else {
    this->complete(t);
  }
}

void TweenManager::onNodeDestroyed(Node& n) {
  // The node's own tweens, nested ones too: a top-level tween ends, a nested one stops moving.
  NodeList* list = listOf(&n);
  if (!list) return;
  // The list head is taken and the list emptied first, then each link is cut during the walk. A
  // later release sees the null node_ and leaves the lists alone.
  uint32_t i = list->head;
  *list = {};
  while (i != kNoTween) {
    Tween& t = *at(i);
    i = t.nodeNext_;
    t.nodePrev_ = t.nodeNext_ = kNoTween;
    t.node_ = nullptr;
    // A nested tween just loses its node: apply then returns early for it while the rest of the
    // sequence plays on.
    if (t.parent_ == Tween::kNone && t.isActive()) finish(t, Tween::State::Killed);
  }
}

// --- index by node and catch-up -------------------------------------------------------------

TweenManager::NodeList* TweenManager::listOf(const Node* n) {
  // The table is indexed by the node's slot and grows when a tween is linked, so a slot beyond its
  // end has had no tween yet.
  const uint32_t slot = n->id().index;
  return slot < byNode_.size() ? &byNode_[slot] : nullptr;
}

void TweenManager::linkNode(Tween& t) {
  const uint32_t slot = t.node_->id().index;
  // At least doubles, so that linking nodes with rising slots does not copy the table each time:
  // with 64 entries, slot 70 makes it 128.
  if (slot >= byNode_.size()) byNode_.resize(std::max<size_t>(slot + 1, byNode_.size() * 2));
  NodeList& list = byNode_[slot];
  t.nodeNext_ = kNoTween;
  // Appending at the tail keeps the list in creation order, which decides who writes last when two
  // tweens drive the same property.
  t.nodePrev_ = list.tail;
  if (list.tail != kNoTween) at(list.tail)->nodeNext_ = t.index_;
  else list.head = t.index_;
  list.tail = t.index_;
}

void TweenManager::unlinkNode(Tween& t) {
  // Either the tween has no node or onNodeDestroyed has already cut its links.
  if (!t.node_) return;
  NodeList& list = byNode_[t.node_->id().index];
  if (t.nodePrev_ != kNoTween) at(t.nodePrev_)->nodeNext_ = t.nodeNext_;
  else list.head = t.nodeNext_;
  if (t.nodeNext_ != kNoTween) at(t.nodeNext_)->nodePrev_ = t.nodePrev_;
  else list.tail = t.nodePrev_;
  t.nodePrev_ = t.nodeNext_ = kNoTween;
}

Tween& TweenManager::topOf(Tween& t) {
  Tween* top = &t;
  while (top->parent_ != Tween::kNone) top = at(top->parent_);
  return *top;
}

void TweenManager::current(Tween& t) {
  // At most one catch-up per epoch: once shown for this callback time, a tween is up to date until
  // the clock moves on.
  if (!lagging_ || t.shownEpoch_ == epoch_) return;
  t.shownEpoch_ = epoch_;  // first, so that its own reads and writes of its node do not come back here
  syncTop(t, now_);
}

void TweenManager::catchUp(Node& n) {
  if (n.lagSeen_ == epoch_ || !lagging_) return;
  // Set before any work, because catching up reads and writes nodes and would otherwise come back
  // here for the same node.
  n.lagSeen_ = epoch_;
  // Parents first: a world move reads their placement, a tree fade writes this node's alpha.
  if (n.parent_) catchUp(*n.parent_);
  catchUpList(n);
}

void TweenManager::catchUpList(const Node& n) {
  const NodeList* list = listOf(&n);
  if (!list) return;
  for (uint32_t i = list->head; i != kNoTween;) {
    Tween& t = *at(i);
    // A nested tween has no clock of its own, so the whole sequence above it is brought up to
    // date.
    current(topOf(t));
    i = t.nodeNext_;  // after: a tween made meanwhile is appended, a destroyed node's list is cut
  }
}

void TweenManager::setLagging(bool on) {
  lagging_ = on;
  // A new epoch makes every tween and node count as behind at once, without visiting any of them.
  if (on && ++epoch_ == 0) epoch_ = 1;  // 0 means "nothing behind" to the nodes
  world_.tweenLag().epoch = on ? epoch_ : 0;
}

// A value tween's effect is its own function, so no node read would trigger its catch-up.
// Top-level tweens that are or contain one go into eager_ and are brought forward at each callback
// time.
bool TweenManager::holdsValue(const Tween& t) const {
  if (t.kind_ == Tween::Kind::Value) return true;
  for (const auto& c : t.children_)
    if (holdsValue(*at(c.index))) return true;
  return false;
}

// --- building -------------------------------------------------------------------------------

double TweenManager::span(const Tween& t) { return t.delay_ + t.duration_ * std::max(1, t.loops_); }

// In Yoyo, loops count from 0 and the odd ones run backwards.
bool TweenManager::forward(const Tween& t, int loop) { return !(t.loopType_ == LoopType::Yoyo && (loop & 1)); }

bool TweenManager::adoptable(const Tween& seq, const Tween& t) const {
  // Indices have meaning within one manager's pool, so a tween of another manager would be
  // mistaken for a local one.
  if (t.manager_ != this || &seq == &t) {
    logWarn("tween: a sequence cannot take this tween; ignored");
    return false;
  }
  if (t.state_ == Tween::State::Killed) return false;  // made without a node; already reported
  if (t.parent_ != Tween::kNone || t.state_ != Tween::State::Pending) {
    logWarn("tween: a tween that already plays (alone or in a sequence) cannot join a sequence; ignored");
    return false;
  }
  // Walks up from the sequence: if the candidate is one of its ancestors, adding it would close a
  // ring and the recursive walks would not end.
  for (uint32_t p = seq.parent_; p != Tween::kNone; p = at(p)->parent_)
    if (p == t.index_) {
      logWarn("tween: a sequence cannot contain itself; ignored");
      return false;
    }
  return true;
}

void TweenManager::lock(Tween& t) {
  if (t.locked_) return;
  t.locked_ = true;
  if (t.kind_ != Tween::Kind::Sequence) return;
  for (const auto& c : t.children_) {
    Tween& child = *at(c.index);
    // Children first, because a nested sequence's length is final once its own children are
    // locked.
    lock(child);
    if (child.loops_ < 0) child.loops_ = 1;
    // Counts settings changed after the child was added: a 1 s tween placed at 0 and then given 3
    // loops makes the sequence at least 3 s long. Start times of its neighbours do not move.
    t.duration_ = std::max(t.duration_, c.start + span(child));
  }
  for (const auto& cb : t.callbacks_) t.duration_ = std::max(t.duration_, cb.at);
  // showSequence stops at the first child that starts later than the wanted position, so the
  // children must be in order of start.
  std::stable_sort(t.children_.begin(), t.children_.end(),
                   [](const Tween::Child& a, const Tween::Child& b) { return a.start < b.start; });
}

// Flattens one loop of a sequence, nested ones included, into times on the top-level timeline.
// admit then sorts the result stably by time, so entries due together keep the order they are
// added in here.
void TweenManager::collectEvents(Tween& seq, double offset, std::vector<Tween::Event>& out) {
  // Walk the items in the order they were added, so that callbacks due together keep it.
  std::vector<std::pair<uint32_t, int>> items;
  items.reserve(seq.children_.size() + seq.callbacks_.size());
  for (size_t i = 0; i < seq.children_.size(); ++i) items.emplace_back(seq.children_[i].order, static_cast<int>(i));
  // Callbacks are stored as negative numbers to share one list with the children: slot 0 becomes
  // -1 and slot 2 becomes -3.
  for (size_t i = 0; i < seq.callbacks_.size(); ++i)
    items.emplace_back(seq.callbacks_[i].order, -static_cast<int>(i) - 1);
  std::sort(items.begin(), items.end());
  for (const auto& [order, which] : items) {
    if (which < 0) {
      const auto slot = static_cast<uint32_t>(-which - 1);
      out.push_back({offset + seq.callbacks_[slot].at, Tween::Event::What::SequenceCallback, seq.index_, slot});
      continue;
    }
    const Tween::Child& c = seq.children_[static_cast<size_t>(which)];
    Tween& child = *at(c.index);
    // Each forward loop of a nested sequence adds its callbacks again; backward loops add none. A
    // child at 2 s with a 0.5 s delay and 1 s length puts its second loop at 3.5 s.
    if (child.kind_ == Tween::Kind::Sequence)
      for (int j = 0; j < child.loops_; ++j)
        if (forward(child, j)) collectEvents(child, offset + c.start + child.delay_ + j * child.duration_, out);
    // Added after the child's own inner callbacks, so that its completion comes behind them when
    // both fall on the same time.
    if (child.onComplete_ || child.call_)
      out.push_back({offset + c.start + span(child), Tween::Event::What::ChildComplete, child.index_, 0});
  }
}

// --- playing ------------------------------------------------------------------------------

bool TweenManager::targetAlive(const Tween& t) const { return t.node_ != nullptr; }

void TweenManager::mark(Tween& t, Tween::State s) {
  if (t.state_ == Tween::State::Free) return;
  t.state_ = s;
  // The whole tree shares one state, so a nested tween stops being active together with its
  // sequence.
  for (const auto& c : t.children_) mark(*at(c.index), s);
}

void TweenManager::finish(Tween& t, Tween::State how) {
  mark(t, how);
  // Nothing is freed here: a callback or a list walk may still be using the tween, so the slot
  // waits for the sweep in endFrame.
  sweepNeeded_ = true;
}

void TweenManager::release(Tween& t) {
  if (t.state_ == Tween::State::Free) return;
  // Children go first, because resetForReuse clears the list that names them.
  for (const auto& c : t.children_) release(*at(c.index));
  // Must come before the reset, which clears the node_ pointer needed to find the list.
  unlinkNode(t);
  t.resetForReuse();
  t.listed_ = false;
  // Makes every handle and due entry for the old tween resolve to null.
  ++t.generation_;
  t.state_ = Tween::State::Free;
  free_.push_back(t.index_);
}

void TweenManager::admit(Tween& t) {
  t.listed_ = true;
  // Listed even if its node is already gone, so that the sweep finds it and releases the slot.
  active_.push_back(t.index_);
  if (t.bound_ && !targetAlive(t)) {
    finish(t, Tween::State::Killed);
    return;
  }
  lock(t);
  if (t.kind_ == Tween::Kind::Sequence) {
    t.events_.clear();
    collectEvents(t, 0, t.events_);
    std::stable_sort(t.events_.begin(), t.events_.end(),
                     [](const Tween::Event& a, const Tween::Event& b) { return a.at < b.at; });
  }
  // An endless loop of nothing would run its callbacks without end within one frame.
  if (t.duration_ <= kTiny && t.loops_ < 0) t.loops_ = 1;
  mark(t, Tween::State::Running);
  if (holdsValue(t)) eager_.push_back(t.index_);
  t.cursorLoop_ = 0;
  t.cursorEvent_ = 0;
  computeNext(t);
  // Makes the next advanceTo show the new tween even when the clock does not move, as for a tween
  // made by a callback due exactly at the frame end.
  needsSync_ = true;
  // beginFrame has already filled the heap, so a callback that falls within the running frame has
  // to be added here.
  if (inFrame_ && t.nextAt_ <= frameEnd_) pushDue(t);
}

void TweenManager::admitPending() {
  for (size_t i = 0; i < pending_.size(); ++i) {
    Tween& t = *at(pending_[i]);
    // Passed over: slots already released, tweens that complete admitted early, and tweens that
    // have since joined a sequence.
    if (t.state_ == Tween::State::Free || t.listed_ || t.parent_ != Tween::kNone) continue;
    if (t.state_ == Tween::State::Pending) admit(t);
    else release(t);  // killed before it ever ran
  }
  pending_.clear();
  // Settings changed while running. The new due time gets a fresh heap entry, and peek drops the
  // old one because its time no longer matches nextAt_.
  for (uint32_t i : dirty_) {
    Tween& t = *at(i);
    t.dirty_ = false;
    if (t.state_ != Tween::State::Running) continue;
    // Repeats the guard from admit, since setLoops can make a running zero-length tween endless.
    if (t.duration_ <= kTiny && t.loops_ < 0) t.loops_ = 1;
    computeNext(t);
    if (inFrame_ && t.nextAt_ <= frameEnd_) pushDue(t);
  }
  dirty_.clear();
}

void TweenManager::computeNext(Tween& t) {
  t.nextAt_ = kInf;
  if (t.state_ != Tween::State::Running) return;
  computeNextAt(t);
  // Entries may pile up here for one tween; beginFrame copes with doubles and trims the list when
  // it grows too long.
  if (t.nextAt_ != kInf && t.parent_ == Tween::kNone) timed_.push_back(t.index_);
}

void TweenManager::computeNextAt(Tween& t) {
  const double base = t.startTime_ + t.delay_;
  const double d = t.duration_;
  const int loops = t.loops_;
  const bool hasEnd = t.onComplete_ || t.call_;
  if (t.events_.empty()) {
    // Endless and without callbacks: nextAt_ stays infinite, so the tween is not looked at for
    // callbacks.
    if (loops < 0) return;
    // With no events in between, the cursor goes straight past the last loop, which is what
    // atCompletion tests for.
    t.cursorLoop_ = std::max(t.cursorLoop_, loops);
    t.cursorEvent_ = 0;
    // Example: made at 2 s with a 0.5 s delay and 3 loops of 1 s, the end falls due at 5.5 s.
    if (hasEnd) t.nextAt_ = base + loops * d;
    return;
  }
  for (;;) {
    if (loops >= 0 && t.cursorLoop_ >= loops) {
      if (hasEnd) t.nextAt_ = base + loops * d;
      return;
    }
    // Backward loops are skipped whole. The search ends even for an endless tween, because events_
    // is not empty here and an even loop runs forward.
    if (t.cursorEvent_ < t.events_.size() && forward(t, t.cursorLoop_)) {
      t.nextAt_ = base + t.cursorLoop_ * d + t.events_[t.cursorEvent_].at;
      return;
    }
    ++t.cursorLoop_;
    t.cursorEvent_ = 0;
  }
}

void TweenManager::pushDue(Tween& t) {
  // The entry copies the time and generation, so it can go stale; peek and runNext compare both
  // with the tween before using it.
  due_.push_back({t.nextAt_, t.serial_, t.index_, t.generation_});
  std::push_heap(due_.begin(), due_.end(), timed::dueLater<Due>);
}

bool TweenManager::atCompletion(const Tween& t) { return t.loops_ >= 0 && t.cursorLoop_ >= t.loops_; }

void TweenManager::showCursor(Tween& t) {
  // Uses the cursor's place in the loop rather than the clock, so a callback sees its tween
  // exactly at the event and a completion sees the exact end value.
  if (atCompletion(t)) show(t, t.loops_ - 1, t.duration_);
  else show(t, t.cursorLoop_, t.events_[t.cursorEvent_].at);
}

void TweenManager::syncTop(Tween& t, double time) {
  if (t.state_ != Tween::State::Running) return;
  if (t.bound_ && !targetAlive(t)) {
    finish(t, Tween::State::Killed);
    return;
  }
  // A callback due exactly now has not run yet: show the moment it belongs to.
  if (time >= t.nextAt_) {
    showCursor(t);
    return;
  }
  const double p = time - (t.startTime_ + t.delay_);
  // Still in its delay: nothing is read or written, so the start values are those the node has
  // when the delay ends.
  if (p < 0) return;
  showTop(t, p);
  // Tweens with callbacks ahead end through fire; one with none left has no due time and is ended
  // here once its full length has passed.
  if (t.state_ == Tween::State::Running && t.loops_ >= 0 && t.nextAt_ == kInf && p + kTiny >= t.loops_ * t.duration_)
    finish(t, Tween::State::Done);
}

void TweenManager::showTop(Tween& t, double p) {
  const double d = t.duration_;
  if (d <= kTiny) {
    show(t, std::max(0, t.loops_ - 1), d);
    return;
  }
  // Progress counted in loops: 2.5 s into loops of 1 s gives x = 2.5, so loop 2 is shown at u =
  // 0.5.
  const double x = p / d;
  const double q = wholeLoops(x);
  if (t.loops_ >= 0 && q >= t.loops_) {
    show(t, t.loops_ - 1, d);
    return;
  }
  // Capped before the cast, since an endless short tween could otherwise exceed what an int holds.
  const int loop = static_cast<int>(std::min(q, 1e9));
  if (t.kind_ == Tween::Kind::Sequence) {
    show(t, loop, p - q * d);
    return;
  }
  // Most of a frame: one tween in the middle of a loop, its progress read off the one division.
  if (!t.started_) start(t);
  const double u = x - q;  // in [0, 1): q is x's whole part
  apply(t, static_cast<float>(forward(t, loop) ? u : 1 - u), loop);
}

void TweenManager::showChild(Tween& child, double local) {
  double p = local - child.delay_;
  if (p < 0) {
    // Moving backwards can land in the delay of a child that has already played; it is put back to
    // its start. One that has not begun is left alone, so its start values are not read too early.
    const bool begun = child.kind_ == Tween::Kind::Sequence ? child.seqPos_ >= 0 : child.started_;
    if (!begun) {
      child.atEnd_ = false;
      return;
    }
    p = 0;
  }
  const int loops = std::max(1, child.loops_);
  const double d = child.duration_;
  if (d <= kTiny) {
    show(child, loops - 1, d);
  } else {
    const double q = wholeLoops(p / d);
    if (q >= loops) show(child, loops - 1, d);
    else show(child, static_cast<int>(q), p - q * d);
  }
  // Lets a forward walk skip the child until the sequence moves back into it.
  child.atEnd_ = local >= span(child);
}

void TweenManager::show(Tween& t, int loop, double tau) {
  if (t.bound_ && !targetAlive(t)) return;
  const double d = t.duration_;
  // tau is time within the loop as played; the turn into a backward position happens below.
  tau = std::clamp(tau, 0.0, d);
  if (t.kind_ == Tween::Kind::Sequence) {
    // Finish the loop shown, in its own direction; going on to a restarted loop then walks
    // back over the children, which puts the later ones at their start again.
    if (loop > t.iteration_) showSequence(t, forward(t, t.iteration_) ? d : 0);
    t.iteration_ = loop;
    // On a backward loop of a 4 s sequence, 1 s into the loop shows the timeline at 3 s.
    showSequence(t, forward(t, loop) ? tau : d - tau);
    return;
  }
  if (!t.started_) start(t);
  // A zero-length tween counts as fully played, which also avoids dividing by zero.
  double u = d > kTiny ? tau / d : 1;
  if (!forward(t, loop)) u = 1 - u;
  apply(t, static_cast<float>(u), loop);
}

void TweenManager::showSequence(Tween& seq, double pos) {
  const double old = seq.seqPos_;
  if (pos >= old) {
    for (const auto& c : seq.children_) {
      if (c.start > pos) break;
      Tween& child = *at(c.index);
      // Finished children are left at their end. The rest are shown in order of start, so a
      // chained tween reads its start value after the one before it has written its end.
      if (child.atEnd_) continue;
      showChild(child, pos - c.start);
    }
  } else {
    // Backwards the latest child goes first, so where several drive the same property the earliest
    // one writes last and its value stands.
    for (auto it = seq.children_.rbegin(); it != seq.children_.rend(); ++it) {
      // Starts beyond the furthest point reached, so it has nothing to undo.
      if (it->start > old) continue;
      Tween& child = *at(it->index);
      // Ended before the new position, so its end state still holds.
      if (it->start + span(child) < pos) continue;
      showChild(child, pos - it->start);
    }
  }
  seq.seqPos_ = pos;
}

namespace {
void collectTree(Node* n, std::vector<std::pair<NodeHandle, float>>& out) {
  // A node being destroyed is left out together with its whole subtree.
  if (n->destroyPending()) return;
  out.emplace_back(n->handle(), n->color().a);
  for (Node* c : n->children()) collectTree(c, out);
}
}  // namespace

void TweenManager::start(Tween& t) {
  t.started_ = true;
  Node* n = t.node_;
  if (!n && t.kind_ != Tween::Kind::Value) return;
  Vec3 from{};
  // How many entries of to_ are turned from offsets into end values below. Colour handles its
  // alpha separately; a tree fade uses 0 because each node has its own start alpha.
  int relativeParts = 3;
  switch (t.kind_) {
    case Tween::Kind::Move:
    case Tween::Kind::Jump: from = n->worldPosition(); break;
    case Tween::Kind::MoveLocal:
    case Tween::Kind::JumpLocal:
    case Tween::Kind::PunchPosition:
    case Tween::Kind::ShakePosition: from = n->localPosition(); break;
    case Tween::Kind::Scale:
    case Tween::Kind::PunchScale: from = n->localScale(); break;
    case Tween::Kind::Rotate:
    case Tween::Kind::PunchRotation:
    case Tween::Kind::ShakeRotation: from = n->localEuler(); break;
    case Tween::Kind::Fade:
      from.x = n->color().a;
      relativeParts = 1;
      break;
    case Tween::Kind::Color: {
      const Color c = n->color();
      from = {c.r, c.g, c.b};
      t.from_[3] = c.a;
      if (t.relative_) t.to_[3] += c.a;
      break;
    }
    case Tween::Kind::FadeTree:
      t.tree_.clear();
      collectTree(n, t.tree_);
      relativeParts = 0;
      break;
    case Tween::Kind::Fill: {
      t.image_ = n->getComponent<Image>();
      from.x = t.image_ ? t.image_->fillAmount() : 0;
      relativeParts = 1;
      break;
    }
    case Tween::Kind::Value:
      from.x = t.valueFrom_;
      relativeParts = 0;
      break;
    case Tween::Kind::Call:
    case Tween::Kind::Sequence: return;
  }
  t.from_[0] = from.x;
  t.from_[1] = from.y;
  t.from_[2] = from.z;
  const bool offsetKind = t.kind_ == Tween::Kind::PunchPosition || t.kind_ == Tween::Kind::PunchRotation ||
                          t.kind_ == Tween::Kind::PunchScale || t.kind_ == Tween::Kind::ShakePosition ||
                          t.kind_ == Tween::Kind::ShakeRotation;
  // Done once, as start runs once per tween: from x = 100 with a relative goal of 30, to_ becomes
  // 130, and later loops reuse that end.
  if (t.relative_ && !offsetKind)
    for (int i = 0; i < relativeParts; ++i) t.to_[i] += t.from_[i];
}

void TweenManager::apply(Tween& t, float u, int loop) {
  Node* n = t.node_;
  if (!n && t.kind_ != Tween::Kind::Value) return;
  const float e = easeValue(t.ease_, u);
  // Progress in units of the change from start to end; Incremental loops carry on from the last end.
  const float s = (t.loopType_ == LoopType::Incremental ? static_cast<float>(loop) : 0.0f) + e;
  // With Incremental, from 0 to 10, loop 2 at half progress gives s = 2.5 and the value 25.
  auto lerpAt = [&](int i) { return t.from_[i] + (t.to_[i] - t.from_[i]) * s; };
  switch (t.kind_) {
    case Tween::Kind::Move: n->setWorldPosition({lerpAt(0), lerpAt(1), lerpAt(2)}); break;
    case Tween::Kind::MoveLocal: {
      // Starts from the node's present position, so axes outside the mask keep whatever other
      // tweens have written.
      Vec3 p = n->localPosition();
      for (int i = 0; i < 3; ++i)
        if (t.axes_ & (1 << i)) setComponent(p, i, lerpAt(i));
      n->setLocalPosition(p);
      break;
    }
    case Tween::Kind::Jump:
    case Tween::Kind::JumpLocal: {
      // Hops follow the clock, not the ease, so every hop is a full symmetric arc.
      const float phase = u * static_cast<float>(t.count_);
      // Two jumps at u = 0.75 give phase 1.5 and f = 0.5, the top of the second hop. At the end f
      // is forced to 0 so that the node lands.
      const float f = u >= 1 ? 0.0f : phase - std::floor(phase);
      Vec3 p{lerpAt(0), lerpAt(1), lerpAt(2)};
      // 4 * f * (1 - f) is 0 at both ends of a hop and 1 in its middle, so power_ is the height.
      p.y += t.power_ * 4 * f * (1 - f);
      if (t.kind_ == Tween::Kind::Jump) n->setWorldPosition(p);
      else n->setLocalPosition(p);
      break;
    }
    case Tween::Kind::Scale: {
      Vec3 v = n->localScale();
      for (int i = 0; i < 3; ++i)
        if (t.axes_ & (1 << i)) setComponent(v, i, lerpAt(i));
      n->setLocalScale(v);
      break;
    }
    case Tween::Kind::Rotate: n->setLocalEuler({lerpAt(0), lerpAt(1), lerpAt(2)}); break;
    // Back and Elastic eases go outside 0..1 on the way, so the alpha is clamped.
    case Tween::Kind::Fade: n->setAlpha(clamp01(lerpAt(0))); break;
    case Tween::Kind::Color:
      n->setColor({clamp01(lerpAt(0)), clamp01(lerpAt(1)), clamp01(lerpAt(2)), clamp01(lerpAt(3))});
      break;
    case Tween::Kind::FadeTree:
      // Each node fades from its own start alpha. Handles are used because nodes below the root
      // may be destroyed during the fade.
      for (const auto& [h, a0] : t.tree_)
        if (Node* m = h.get(); m && !m->destroyPending()) m->setAlpha(clamp01(a0 + (t.to_[0] - a0) * s));
      break;
    case Tween::Kind::Fill:
      if (!t.image_) t.image_ = n->getComponent<Image>();  // an Image added after the start
      if (t.image_) t.image_->setFillAmount(lerpAt(0));
      break;
    case Tween::Kind::PunchPosition:
    case Tween::Kind::PunchRotation:
    case Tween::Kind::PunchScale: {
      // count_ half waves over the tween; those below zero are scaled by elasticity_, so 0 keeps
      // the swing on one side.
      float swing = std::sin(kPi * static_cast<float>(t.count_) * e);
      if (swing < 0) swing *= t.elasticity_;
      const Vec3 from{t.from_[0], t.from_[1], t.from_[2]};
      const Vec3 amount{t.to_[0], t.to_[1], t.to_[2]};
      // The factor 1 - e shrinks the swing to nothing, so the node ends on its start value.
      const Vec3 v = from + amount * (swing * (1 - e));
      if (t.kind_ == Tween::Kind::PunchPosition) n->setLocalPosition(v);
      else if (t.kind_ == Tween::Kind::PunchRotation) n->setLocalEuler(v);
      else n->setLocalScale(v);
      break;
    }
    case Tween::Kind::ShakePosition:
    case Tween::Kind::ShakeRotation: {
      // Swing points at even steps, starting and ending at the start value.
      const size_t count = t.shake_.size();
      // 4 offsets make 5 segments: e = 0.5 gives 2.5, halfway between the second and third
      // offsets.
      const float seg = e * static_cast<float>(count + 1);
      const size_t i = static_cast<size_t>(std::max(0.0f, std::floor(seg)));
      Vec3 off{};
      // Fails when e reaches 1 (segment 5 of 0 to 4), and the zero offset then puts the node back
      // at its start.
      if (i <= count) {
        const Vec3 a = i == 0 ? Vec3{} : t.shake_[i - 1];
        const Vec3 b = i == count ? Vec3{} : t.shake_[i];
        off = lerp(a, b, seg - static_cast<float>(i));
      }
      Vec3 v;
      for (int k = 0; k < 3; ++k) setComponent(v, k, t.from_[k] + component(off, k) * t.to_[k]);
      if (t.kind_ == Tween::Kind::ShakePosition) n->setLocalPosition(v);
      else n->setLocalEuler(v);
      break;
    }
    case Tween::Kind::Value:
      if (t.apply_) t.apply_(lerpAt(0));
      break;
    case Tween::Kind::Call:
    case Tween::Kind::Sequence: break;
  }
}

void TweenManager::runEvent(const Tween::Event& e) {
  if (e.what == Tween::Event::What::SequenceCallback) {
    Tween& owner = *at(e.tween);
    // A sequence whose node is gone runs no more of its callbacks.
    if (owner.bound_ && !targetAlive(owner)) return;
    if (const auto& fn = owner.callbacks_[e.slot].fn) fn();
    return;
  }
  Tween& child = *at(e.tween);
  if (child.bound_ && !targetAlive(child)) return;
  if (child.call_) child.call_();
  // Checked again because call_ may have destroyed the node.
  if (child.onComplete_ && (!child.bound_ || targetAlive(child))) child.onComplete_();
}

void TweenManager::runEnd(Tween& t) {
  // The tween counts as finished inside its own end callbacks.
  finish(t, Tween::State::Done);
  if (t.bound_ && !targetAlive(t)) return;
  if (t.call_) t.call_();
  if (t.onComplete_ && (!t.bound_ || targetAlive(t))) t.onComplete_();
}

void TweenManager::fire(Tween& t) {
  if (t.bound_ && !targetAlive(t)) {
    finish(t, Tween::State::Killed);
    return;
  }
  // Marks the tween as shown for this epoch, so that reading its node does not sync it again over
  // the cursor position.
  t.shownEpoch_ = epoch_;
  showCursor(t);
  if (t.state_ != Tween::State::Running) return;  // a value tween's own apply may have ended it
  if (atCompletion(t)) {
    runEnd(t);
    return;
  }
  // The cursor and nextAt_ move on before the callback runs. A kill, a setter or a catch-up from
  // inside it then sees this event as done and cannot run it twice.
  const Tween::Event e = t.events_[t.cursorEvent_];
  ++t.cursorEvent_;
  computeNext(t);
  t.firing_ = true;
  runEvent(e);
  t.firing_ = false;
  if (t.completeAfterFire_) {
    t.completeAfterFire_ = false;
    if (t.state_ == Tween::State::Running) complete(t);
  }
  if (t.state_ != Tween::State::Running) return;
  // No callback is left. If the full length has also passed the tween ends here, otherwise syncTop
  // ends it later.
  if (t.nextAt_ == kInf) {
    if (t.loops_ >= 0 && now_ + kTiny >= t.startTime_ + t.delay_ + t.loops_ * t.duration_)
      finish(t, Tween::State::Done);
  } else if (t.nextAt_ <= frameEnd_) {
    // Lets one long frame run several events of a tween: a loop of 0.1 s with one callback fires
    // about five times in 0.5 s.
    pushDue(t);
  }
}

void TweenManager::complete(Tween& t) {
  // A tween that has not yet been admitted has no events_ or cursor, which the loop below needs.
  if (t.state_ == Tween::State::Pending && !t.listed_ && t.parent_ == Tween::kNone) admit(t);
  if (t.state_ != Tween::State::Running) return;
  if (t.bound_ && !targetAlive(t)) {
    finish(t, Tween::State::Killed);
    return;
  }
  if (t.loops_ < 0) {
    // An endless tween completes at the end of the loop it is in.
    const double p = now_ - (t.startTime_ + t.delay_);
    const int loop = p > 0 && t.duration_ > kTiny ? static_cast<int>(std::min(std::floor(p / t.duration_), 1e9)) : 0;
    // Example: 2.3 s into endless loops of 1 s is loop 2, so loops_ becomes 3 and the tween ends
    // with that loop.
    t.loops_ = loop + 1;
  }
  computeNext(t);
  // While set, another request to complete this tween from one of these callbacks is just noted,
  // so the loop is not entered twice.
  t.firing_ = true;
  while (t.state_ == Tween::State::Running && !atCompletion(t)) {
    // The remaining callbacks all run now, in order, each with the tween shown at the moment it
    // belongs to.
    showCursor(t);
    const Tween::Event e = t.events_[t.cursorEvent_];
    ++t.cursorEvent_;
    runEvent(e);
    computeNext(t);
  }
  t.firing_ = false;
  t.completeAfterFire_ = false;
  if (t.state_ != Tween::State::Running) return;
  // A callback-free tween skips the loop above, so the end state is shown here.
  show(t, t.loops_ - 1, t.duration_);
  if (t.state_ == Tween::State::Running) runEnd(t);
}

// --- timed::Source ----------------------------------------------------------------------------

void TweenManager::beginFrame(double start, double end) {
  now_ = start;
  frameEnd_ = end;
  due_.clear();
  // Runs before inFrame_ is set, so admit leaves the heap alone and the loop below is what adds
  // these tweens to it.
  admitPending();
  inFrame_ = true;
  // Only tweens with a callback ahead are looked at: endless loops without one never are.
  // An entry may be stale or doubled; the due list keeps only what is due now, and a doubled
  // entry runs nothing twice (each run takes the tween's next callback, at its own time).
  if (timed_.size() > 2 * active_.size() + 64) {
    timed_.clear();
    for (uint32_t i : active_)
      if (at(i)->nextAt_ != kInf) timed_.push_back(i);
  }
  for (uint32_t i : timed_) {
    Tween& t = *at(i);
    if (t.state_ == Tween::State::Running && t.parent_ == Tween::kNone && t.nextAt_ <= end) pushDue(t);
  }
}

bool TweenManager::peek(double& when, uint64_t& serial) {
  while (!due_.empty()) {
    const Due& top = due_.front();
    const Tween* t = resolve(top.index, top.generation);
    // Drops entries of tweens that ended, were recycled or have had their next callback moved
    // since the entry was made.
    if (t && t->state_ == Tween::State::Running && t->nextAt_ == top.at) {
      when = top.at;
      serial = top.serial;
      return true;
    }
    std::pop_heap(due_.begin(), due_.end(), timed::dueLater<Due>);
    due_.pop_back();
  }
  return false;
}

void TweenManager::advanceTo(double time) {
  // The clock does not run backwards, even if a callback turns out to be due earlier than the time
  // reached.
  if (time < now_) time = now_;
  // Several callbacks due at one time share a single sync, unless a tween was admitted in between.
  if (time == syncedAt_ && !needsSync_) {
    now_ = time;
    return;
  }
  now_ = time;
  syncedAt_ = time;
  needsSync_ = false;
  if (inFrame_ && time < frameEnd_) {
    // A callback's time inside the frame: only what it looks at is brought to that time.
    setLagging(true);
    // Walked by index, because an apply function may complete a pending tween and so add to
    // eager_.
    for (size_t i = 0; i < eager_.size(); ++i) current(*at(eager_[i]));
    return;
  }
  setLagging(false);
  syncAll(time);
}

void TweenManager::syncAll(double time) {
  // Walking thousands of tweens is bound by memory latency: fetch a few ahead, and the
  // node of the one after next (prefetching a null node is harmless).
  constexpr size_t kAhead = 10;
  constexpr size_t kNodeAhead = 5;  // read from a tween fetched kAhead - kNodeAhead steps ago
  // Tweens admitted during the walk are left for a later sync, which needsSync_ asks for.
  const size_t n = active_.size();
  timed_.clear();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const char* ahead = reinterpret_cast<const char*>(at(active_[i + kAhead]));
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);  // the frame-hot fields span two cache lines
    }
    if (i + kNodeAhead < n) {
      const char* node = reinterpret_cast<const char*>(at(active_[i + kNodeAhead])->node_);
      __builtin_prefetch(node);
      __builtin_prefetch(node + 63);  // the node's tweened fields may straddle two lines
    }
    Tween& t = *at(active_[i]);
    syncTop(t, time);
    // Rebuilding timed_ on this walk drops its stale and doubled entries.
    if (t.nextAt_ != kInf && t.state_ == Tween::State::Running) timed_.push_back(t.index_);
  }
}

void TweenManager::runNext() {
  if (due_.empty()) return;
  const Due top = due_.front();
  std::pop_heap(due_.begin(), due_.end(), timed::dueLater<Due>);
  due_.pop_back();
  Tween* t = resolve(top.index, top.generation);
  // Checked again after peek, because advanceTo ran in between and a value tween's function may
  // have ended or changed this one.
  if (!t || t->state_ != Tween::State::Running || t->nextAt_ != top.at) return;
  fire(*t);
}

void TweenManager::endFrame() {
  // Takes in tweens made by value functions during the final sync of the frame.
  admitPending();
  due_.clear();
  setLagging(false);
  if (sweepNeeded_) {
    sweepNeeded_ = false;
    // Pruned before the slots are released, so eager_ cannot hold an index that a new tween takes
    // over.
    std::erase_if(eager_, [this](uint32_t i) { return at(i)->state_ != Tween::State::Running; });
    std::erase_if(active_, [this](uint32_t i) {
      Tween& t = *at(i);
      if (t.state_ == Tween::State::Running) return false;
      t.listed_ = false;
      release(t);
      return true;
    });
  }
  inFrame_ = false;
}

}  // namespace engine
