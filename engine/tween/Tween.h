// One tween or sequence of the TweenManager: what it animates, its timing (ease, delay,
// loops), its id and callbacks. Depends on the scene graph (NodeHandle) and core maths only.
//
// Sections: eases and loop types | Tween (setters, sequence building) | TweenHandle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace engine {

class TweenManager;
class TweenHandle;
class Image;

// --- eases and loop types ---------------------------------------------------------------

/// Shape of a tween's progress. New tweens start with OutQuad; punches, shakes and
/// delayed calls with Linear.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic
};

/// Eased progress for t in 0..1 (0 -> 0, 1 -> 1; Back and Elastic overshoot in between).
float easeValue(Ease ease, float t);

/// What a loop does at its end. Restart jumps back to the start; Yoyo plays the next loop
/// backwards; Incremental starts the next loop where the last ended (moves keep going).
/// On a sequence, Incremental behaves like Restart.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// --- Tween ----------------------------------------------------------------------------------

/// A tween or a sequence, owned by the TweenManager and returned by reference from it.
/// The reference is valid while the tween runs and until the end of the frame it ends in;
/// keep a TweenHandle to refer to it later.
///
/// Start values are read from the node when the tween starts (after its delay, or when a
/// sequence reaches it), so tweens chained in a sequence continue from each other.
class alignas(64) Tween {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& setEase(Ease e);
  /// Wait before the tween starts; once, not before every loop.
  Tween& setDelay(float seconds);
  /// Number of plays (-1: endless). Inside a sequence an endless tween plays once.
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  /// Tag used by TweenManager::kill(id) / isTweening(id) ("ChestRepeatTween").
  Tween& setId(std::string id);
  /// Runs when the tween has played all its loops; not when it is killed without
  /// completing, nor when its node is gone.
  Tween& onComplete(std::function<void()> fn);
  /// The end value is an offset from the start value (moves, scales, rotations, fades).
  Tween& setRelative(bool relative = true);
  TweenHandle handle();

  // Sequences only. A tween put into a sequence leaves the manager's own list and plays
  // when the sequence reaches it; give it its delay and loops before adding it. Building
  // must finish before the sequence first runs (in practice: in the code that made it).
  /// Adds `t` at the end of the sequence.
  Tween& append(Tween& t);
  /// Adds `t` at the start time of the tween added last by append or join.
  Tween& join(Tween& t);
  /// Adds `t` starting `atTime` seconds into the sequence.
  Tween& insert(float atTime, Tween& t);
  /// Adds `t` at the start, pushing everything else back by its length.
  Tween& prepend(Tween& t);
  Tween& appendInterval(float seconds);
  Tween& prependInterval(float seconds);
  Tween& appendCallback(std::function<void()> fn);
  Tween& insertCallback(float atTime, std::function<void()> fn);

  bool isSequence() const { return kind_ == Kind::Sequence; }
  const std::string& id() const { return id_; }
  /// Length of one loop, without the delay (sequences: the current timeline length).
  float duration() const { return static_cast<float>(duration_); }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  Ease ease() const { return ease_; }
  /// Still running (not finished, killed or ended with its node).
  bool isActive() const;
  /// Inside a sequence (controlled by it, not by kill or handles).
  bool isNested() const { return parent_ != kNone; }

 private:
  friend class TweenManager;
  friend class TweenHandle;

  static constexpr uint32_t kNone = UINT32_MAX;

  enum class Kind : uint8_t {
    Move,
    MoveLocal,
    Jump,
    JumpLocal,
    Scale,
    Rotate,
    Fade,
    Color,
    FadeTree,
    Fill,
    PunchPosition,
    PunchRotation,
    PunchScale,
    ShakePosition,
    ShakeRotation,
    Value,
    Call,
    Sequence
  };
  enum class State : uint8_t { Free, Pending, Running, Done, Killed };

  /// A child of a sequence placed at `start` (seconds into the sequence).
  struct Child {
    uint32_t index;
    double start;
    uint32_t order;  ///< place in the order of building, for ties
  };
  struct SeqCallback {
    double at;
    std::function<void()> fn;
    uint32_t order;
  };
  /// Something that runs a callback, at a time within one loop of a top-level tween.
  struct Event {
    double at;
    enum class What : uint8_t { SequenceCallback, ChildComplete } what;
    uint32_t tween;  ///< the sequence owning the callback, or the completed child
    uint32_t slot;   ///< callback index in that sequence
  };

  Tween() = default;
  void resetForReuse();
  void markDirty();
  void placeChild(Tween& t, double at);
  bool canBuild(const char* what) const;

  // Read on every frame: kept together at the front so that a frame walks few cache lines.
  State state_ = State::Free;
  Kind kind_ = Kind::Value;
  Ease ease_ = Ease::OutQuad;
  LoopType loopType_ = LoopType::Restart;
  bool bound_ = false;    ///< has a node (a value tween, call or sequence may have none)
  bool started_ = false;  ///< start values read
  bool atEnd_ = false;    ///< child: shows its end state in the parent's current loop
  uint8_t axes_ = 7;      ///< moves and scales: bit per axis x, y, z
  int loops_ = 1;
  float delay_ = 0;
  double startTime_ = 0;  ///< manager time when the tween was made (top level)
  double duration_ = 0;
  double nextAt_ = 0;  ///< manager time of the next callback (infinity: none)
  /// The animated or bound node; cleared by the destroy listener the moment the node is
  /// destroyed, so a non-null pointer is always a live node.
  Node* node_ = nullptr;
  float from_[4] = {0, 0, 0, 0};
  float to_[4] = {0, 0, 0, 0};
  float power_ = 0;  ///< jump height
  int count_ = 1;    ///< jumps, or swings of punches and shakes
  float elasticity_ = 1;
  int iteration_ = 0;        ///< loop shown now
  double seqPos_ = -1;       ///< sequence: time within the loop shown now (-1: not begun)
  std::vector<Vec3> shake_;  ///< shake offsets, drawn when the tween is made
  /// Fills: the node's Image, found once (a node keeps its components while it lives).
  Image* image_ = nullptr;

  // identity
  TweenManager* manager_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 1;
  uint64_t serial_ = 0;  ///< creation order, shared with the scheduler
  uint32_t parent_ = kNone;

  // settings
  bool relative_ = false;
  bool fadeOut_ = true;
  float randomness_ = 90;
  float valueFrom_ = 0;  ///< value tween start (given, not read)
  std::string id_;
  std::function<void()> onComplete_;
  std::function<void()> call_;                      ///< delayed call
  std::function<void(float)> apply_;                ///< value tween
  std::vector<std::pair<NodeHandle, float>> tree_;  ///< fadeTree: nodes and start alphas

  // sequence
  std::vector<Child> children_;
  std::vector<SeqCallback> callbacks_;
  std::vector<Event> events_;  ///< top level only: callbacks of one loop, in firing order
  uint32_t nextOrder_ = 0;
  double lastAppendAt_ = 0;
  bool locked_ = false;

  // callbacks in progress
  int cursorLoop_ = 0;  ///< next event to run: loop and index into events_
  uint32_t cursorEvent_ = 0;
  bool firing_ = false;
  bool completeAfterFire_ = false;
  bool dirty_ = false;
  bool listed_ = false;  ///< in the manager's list of playing tweens

  // the manager's index by node and its catch-up inside a frame
  uint32_t nodePrev_ = kNone;  ///< neighbours among the tweens on node_, in creation order
  uint32_t nodeNext_ = kNone;
  uint32_t shownEpoch_ = 0;  ///< top level: the manager's lag epoch it was last shown in
};

// --- TweenHandle ---------------------------------------------------------------------------

/// Weak reference to a tween: inactive once it has finished, been killed or lost its node.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool isActive() const;
  /// Stops the tween; with `complete` it first jumps to its end and runs its callbacks.
  void kill(bool complete = false);
  Tween* get() const;

 private:
  friend class Tween;
  TweenHandle(TweenManager* m, uint32_t index, uint32_t generation)
      : manager_(m), index_(index), generation_(generation) {}
  TweenManager* manager_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
