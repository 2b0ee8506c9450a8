// Tweens on nodes: moves, hops, scales, rotations, fades, colours, fills, punches, shakes,
// value tweens, delayed calls, sequences and loops, with eases, ids and kill by id or node.
// Depends on the scene graph (World destroy listener, NodeHandle), engine::Image for fills
// and the engine's seeded Random for shakes.
//
// Timing rules (game steps rely on them):
//  - Time is game time: Engine::step passes dt after the time scale, so scale 0 pauses all;
//    a frame of no time runs nothing, not even work due at once.
//  - A tween made outside a callback starts at the manager's current time (the end of the
//    last frame) and so moves in the very next step. Work made inside a callback starts at
//    that callback's due time, inside the frame: a 0.5 s delayed call made by a callback
//    due at 1.0 s runs at 1.5 s, in the same frame if the frame reaches that far.
//  - A sequence is one timeline: the time left over by one step goes to the next, and a
//    callback placed at a time runs exactly when the timeline passes it.
//  - Callbacks due within one frame (tween completions, sequence callbacks, delayed calls
//    and the scheduler's calls, see advanceTimedWork) run in due-time order, then in
//    creation order of their top-level tween or scheduled call; callbacks of one sequence
//    due at the same time run in the order they were added. Inside a callback every tween
//    shows its value at that callback's due time: a node's tweens (and its parents') catch
//    up the moment its tweened state is read or written (Node::catchUpTweens), value tweens
//    before every callback, and the whole list once at the frame's end. So a frame costs
//    one pass over the running tweens however many callback times fall in it.
//  - Loops run callbacks on forward plays only (not on the backward half of a yoyo).
//  - No list is changed while it is being walked: new work waits in a pending list and is
//    taken in between callbacks; kills mark a tween and the frame's end sweeps it.
//  - Tweens never keep a node alive. Destroying a node kills at once the tweens that
//    target it and the sequences, value tweens and delayed calls bound to it, without
//    callbacks; a tween inside a sequence whose node is gone just stops moving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/tween/TimedWork.h"
#include "engine/tween/Tween.h"

namespace engine {

class World;
class Node;

class TweenManager final : public timed::Source {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // --- node tweens: the node is the target ------------------------------------------------
  /// Moves to a canvas (world) position.
  Tween& move(Node* n, Vec3 worldTo, float dur);
  Tween& moveLocal(Node* n, Vec3 to, float dur);
  Tween& moveLocalX(Node* n, float x, float dur);
  Tween& moveLocalY(Node* n, float y, float dur);
  /// Travels to `worldTo` in `numJumps` hops, each rising `power` above the straight path.
  Tween& jump(Node* n, Vec3 worldTo, float power, int numJumps, float dur);
  Tween& jumpLocal(Node* n, Vec3 to, float power, int numJumps, float dur);
  Tween& scale(Node* n, Vec3 to, float dur);
  /// Scales x and y to `uniform` (z is left alone).
  Tween& scale(Node* n, float uniform, float dur);
  Tween& scaleX(Node* n, float x, float dur);
  Tween& scaleY(Node* n, float y, float dur);
  /// Euler angles in degrees, each axis straight from its start value (no wrapping).
  Tween& rotate(Node* n, Vec3 eulerTo, float dur);
  /// The node's own alpha.
  Tween& fade(Node* n, float alpha, float dur);
  /// The node's colour including alpha.
  Tween& color(Node* n, Color to, float dur);
  /// Alpha of the node and of every descendant it has when the tween starts.
  Tween& fadeTree(Node* n, float alpha, float dur);
  /// Fill of the node's engine::Image (0..1); nothing happens without an Image.
  Tween& fillAmount(Node* n, float to, float dur);
  /// Kicks the local position by `punch` and swings back to the start `vibrato` times;
  /// `elasticity` (0..1) is how far the back swings go past the start.
  Tween& punchPosition(Node* n, Vec3 punch, float dur, int vibrato = 10, float elasticity = 1);
  Tween& punchRotation(Node* n, Vec3 punch, float dur, int vibrato = 10, float elasticity = 1);
  Tween& punchScale(Node* n, Vec3 punch, float dur, int vibrato = 10, float elasticity = 1);
  /// Jitters the local position `vibrato` times within `strength`; `randomness` (0..180
  /// degrees) is how far each swing's direction may stray from straight back; with
  /// `fadeOut` the swings shrink to nothing. Ends at the start value. The swings are drawn
  /// from the engine's seeded Random when the tween is made.
  Tween& shakePosition(Node* n, float dur, Vec3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);
  Tween& shakeRotation(Node* n, float dur, Vec3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true);

  // --- free-standing work (bind: a node whose death ends it; may be null) ------------------
  /// Calls `apply` with the eased value from `from` to `to`.
  Tween& value(Node* bind, float from, float to, float dur, std::function<void(float)> apply);
  /// Empty sequence; build it with append/join/insert/... right away.
  Tween& sequence(Node* bind = nullptr);
  /// Runs `fn` after `delay` seconds.
  Tween& delayedCall(float delay, std::function<void()> fn, Node* bind = nullptr);

  // --- control (top-level tweens; a sequence counts for the node it is bound to) ----------
  /// Kills tweens with this id; returns how many.
  int kill(const std::string& id, bool complete = false);
  /// Kills tweens targeting or bound to `n`.
  int kill(Node* n, bool complete = false);
  int kill(Node* n, const std::string& id, bool complete = false);
  /// Keeps kill(node, "id") from reading the id as the `complete` flag.
  int kill(Node* n, const char* id, bool complete = false) { return kill(n, std::string(id ? id : ""), complete); }
  bool isTweening(const std::string& id) const;
  bool isTweening(Node* n) const;
  /// Running top-level tweens and sequences.
  size_t activeCount() const;
  /// Advances the tweens alone by dt seconds of game time (Engine::step uses
  /// advanceTimedWork, which also runs the scheduler's calls in the same order).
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
  friend class Tween;
  friend class TweenHandle;

  struct Due {
    double at;
    uint64_t serial;
    uint32_t index;
    uint32_t generation;
  };

  Tween& create(Tween::Kind kind, Node* target, float dur);
  Tween& nodeTween(Tween::Kind kind, Node* n, float dur);
  Tween& punch(Tween::Kind kind, Node* n, Vec3 punch, float dur, int vibrato, float elasticity);
  Tween& shake(Tween::Kind kind, Node* n, float dur, Vec3 strength, int vibrato, float randomness, bool fadeOut);
  Tween* at(uint32_t index) const { return &blocks_[index / kBlock][index % kBlock]; }
  Tween* resolve(uint32_t index, uint32_t generation) const;
  Random& random();
  template <class Pred>
  int killWhere(Pred pred, bool complete);
  template <class Pred>
  bool anyWhere(Pred pred) const;

  // building
  static double span(const Tween& t);
  static bool forward(const Tween& t, int loop);
  static bool atCompletion(const Tween& t);
  bool adoptable(const Tween& seq, const Tween& t) const;
  void lock(Tween& t);
  void collectEvents(Tween& seq, double offset, std::vector<Tween::Event>& out);

  // playing
  bool targetAlive(const Tween& t) const;
  void mark(Tween& t, Tween::State s);
  void finish(Tween& t, Tween::State how);
  void release(Tween& t);
  void admit(Tween& t);
  void computeNext(Tween& t);
  void computeNextAt(Tween& t);
  void pushDue(Tween& t);
  void syncTop(Tween& t, double time);
  void showCursor(Tween& t);
  void showTop(Tween& t, double p);
  void showChild(Tween& child, double local);
  void show(Tween& t, int loop, double tau);
  void showSequence(Tween& seq, double pos);
  void start(Tween& t);
  void apply(Tween& t, float u, int loop);
  void runEvent(const Tween::Event& e);
  void runEnd(Tween& t);
  void fire(Tween& t);
  void complete(Tween& t);
  void killTween(Tween& t, bool complete);
  void onNodeDestroyed(Node& n);

  // index by node, and the catch-up of tweens behind the running callback
  struct NodeList {
    uint32_t head = kNoTween;
    uint32_t tail = kNoTween;
  };
  static constexpr uint32_t kNoTween = UINT32_MAX;
  NodeList* listOf(const Node* n);
  void linkNode(Tween& t);
  void unlinkNode(Tween& t);
  Tween& topOf(Tween& t);
  /// Shows a top-level tween at now_ if it is behind it (inside a frame only).
  void current(Tween& t);
  void catchUp(Node& n);
  void catchUpList(const Node& n);
  template <class Pred>
  int killOnNode(Node* n, Pred pred, bool complete);
  static void catchUpHook(void* self, Node& n) { static_cast<TweenManager*>(self)->catchUp(n); }
  void setLagging(bool on);
  bool holdsValue(const Tween& t) const;
  void syncAll(double time);

  World& world_;
  int listener_ = 0;
  std::unique_ptr<Random> ownRandom_;  ///< only for a world without an engine
  static constexpr uint32_t kBlock = 64;
  std::vector<std::unique_ptr<Tween[]>> blocks_;
  uint32_t poolSize_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;   ///< top-level tweens being played, in creation order
  std::vector<uint32_t> pending_;  ///< made since the last admit
  std::vector<uint32_t> dirty_;    ///< changed settings while running
  std::vector<Due> due_;           ///< min-heap of callbacks due in this frame
  std::vector<NodeList> byNode_;   ///< by node slot: the tweens on or bound to that node
  std::vector<uint32_t> timed_;    ///< top-level tweens with a callback ahead (maybe stale or doubled)
  std::vector<uint32_t> eager_;    ///< top-level tweens holding a value tween (shown at every callback)
  uint32_t epoch_ = 0;             ///< bumped at every callback time the tweens are behind
  bool lagging_ = false;           ///< tweens may show an earlier time than now_
  double now_ = 0;
  double frameEnd_ = 0;
  double syncedAt_ = -1;   ///< time the tweens were last shown at
  bool needsSync_ = true;  ///< tweens were taken in since then
  bool inFrame_ = false;
  bool sweepNeeded_ = false;
};

}  // namespace engine
