// Node paths, draw order, reparenting, coordinate conversion, deferred destruction and the
// component lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Builds small node trees and checks how they behave when nodes are moved, hidden or destroyed.
// The first tests use a bare World, where destroyed nodes stay until the sweep is called by hand.
// The lifecycle tests use an Engine, whose step runs starts, then updates, then the sweep.
// Recorder components write each callback to a shared log, so the order of events can be compared
// as a list of strings.
std::vector<std::string> names(const std::vector<Node*>& nodes) {
  std::vector<std::string> out;
  for (const Node* n : nodes) out.push_back(n->name());
  return out;
}

// Translations get a looser tolerance than the other terms, since their values are much larger and
// so is their float rounding.
void expectSameMatrix(const Affine2D& a, const Affine2D& b) {
  EXPECT_NEAR(a.a, b.a, 1e-3f);
  EXPECT_NEAR(a.b, b.b, 1e-3f);
  EXPECT_NEAR(a.c, b.c, 1e-3f);
  EXPECT_NEAR(a.d, b.d, 1e-3f);
  EXPECT_NEAR(a.tx, b.tx, 1e-2f);
  EXPECT_NEAR(a.ty, b.ty, 1e-2f);
}

// Logs each callback under its tag. It holds the log by reference, and onDestroy writes to it too,
// so the log must outlive the world that owns the component.
struct Recorder : Component {
  explicit Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void awake() override { log_.push_back(tag_ + ":awake"); }
  void start() override { log_.push_back(tag_ + ":start"); }
  void update(float) override { log_.push_back(tag_ + ":update"); }
  void onDestroy() override { log_.push_back(tag_ + ":destroy"); }
  std::vector<std::string>& log_;
  std::string tag_;
};

}  // namespace

TEST(SceneGraph, PathsFindNodesBelowRootsAndName) {
  World world;
  Node* canvas = world.createNode("Canvas");
  Node* bg = world.createNode("bg", canvas);
  Node* box = world.createNode("box1", bg);
  Node* hummer = world.createNode("Hummer", box);
  world.createNode("Hummer", bg);  // same name elsewhere does not confuse the path

  EXPECT_EQ(world.find("Canvas/bg/box1/Hummer"), hummer);
  EXPECT_EQ(canvas->find("bg/box1/Hummer"), hummer);
  // An empty part between two slashes is skipped.
  EXPECT_EQ(bg->find("box1//Hummer"), hummer);
  // Every part of the path must match; the Hummer directly under bg is no substitute for a missing
  // box2.
  EXPECT_EQ(world.find("Canvas/bg/box2/Hummer"), nullptr);
  EXPECT_EQ(world.find("Other/bg"), nullptr);
  EXPECT_EQ(hummer->path(), "Canvas/bg/box1/Hummer");
  EXPECT_TRUE(canvas->isAncestorOf(hummer));
  EXPECT_FALSE(hummer->isAncestorOf(canvas));
}

TEST(SceneGraph, SiblingOrderAndBringingToTheFront) {
  World world;
  Node* p = world.createNode("p");
  Node* a = world.createNode("a", p);
  Node* b = world.createNode("b", p);
  Node* c = world.createNode("c", p);
  c->setAsFirstSibling();
  EXPECT_EQ(names(p->children()), (std::vector<std::string>{"c", "a", "b"}));
  a->setAsLastSibling();
  EXPECT_EQ(names(p->children()), (std::vector<std::string>{"c", "b", "a"}));
  // From c, b, a, moving b to the end gives c, a, b.
  b->setSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(names(p->children()), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(a->siblingIndex(), 1);
  Node* root2 = world.createNode("root2");
  // Roots have a sibling order of their own and follow the same calls.
  root2->setAsFirstSibling();
  EXPECT_EQ(names(world.roots()), (std::vector<std::string>{"root2", "p"}));
}

TEST(SceneGraph, ReparentingKeepsTheNodeWhereItIsOnScreen) {
  World world;
  Node* grand = world.createNode("grand");
  // All the parents scale evenly in x and y. That lets the child's world matrix be rebuilt exactly
  // from a position, a rotation and a scale under the new parent, with no shear left over.
  grand->setLocalPosition(30, -20);
  grand->setLocalEuler({0, 0, 45});
  grand->setLocalScale(1.5f);
  Node* from = world.createNode("from", grand);
  from->setLocalPosition(100, 50);
  from->setLocalEuler({0, 0, 30});
  from->setLocalScale(2);
  Node* to = world.createNode("to");
  to->setLocalPosition(-40, 200);
  to->setLocalEuler({0, 0, -60});
  to->setLocalScale(0.25f);
  Node* child = world.createNode("child", from);
  child->setLocalPosition(10, 20);
  child->setLocalEuler({0, 0, 15});
  child->setLocalScale({0.5f, 0.8f, 1});

  const Affine2D before = child->worldMatrix();
  child->setParent(to);
  EXPECT_EQ(child->parent(), to);
  expectSameMatrix(child->worldMatrix(), before);
  child->setParent(nullptr);
  expectSameMatrix(child->worldMatrix(), before);
  // A null parent makes the node a root, added after the existing ones.
  EXPECT_EQ(world.roots().back(), child);

  // Without keepWorld the local values stay and the picture moves with the new parent.
  const Vec3 local = child->localPosition();
  child->setParent(from, false);
  EXPECT_EQ(child->localPosition(), local);

  // A node cannot become its own descendant's child.
  from->setParent(child);
  // At this point child is under from, so the move would close a loop. It is refused and from
  // keeps its old parent.
  EXPECT_EQ(from->parent(), grand);
}

TEST(SceneGraph, PointsConvertBetweenNodeAndCanvasSpace) {
  World world;
  Node* parent = world.createNode("parent");
  parent->setLocalPosition(100, 0);
  parent->setLocalEuler({0, 0, 90});
  parent->setLocalScale(2);
  Node* child = world.createNode("child", parent);
  child->setLocalPosition(10, 0);
  const Vec3 w = child->worldPosition();
  // The local (10, 0) is doubled to (20, 0), turned by 90 degrees to (0, 20) and moved by (100,
  // 0), giving (100, 20).
  EXPECT_NEAR(w.x, 100, 1e-3f);
  EXPECT_NEAR(w.y, 20, 1e-3f);
  const Vec2 p{-37, 81};
  // Going to local space and back must return the same point, whatever the turn and scale of the
  // parents.
  const Vec2 back = child->localToWorld(child->worldToLocal(p));
  EXPECT_NEAR(back.x, p.x, 1e-3f);
  EXPECT_NEAR(back.y, p.y, 1e-3f);
  child->setWorldPosition({0, 0, 0});
  EXPECT_NEAR(child->localPosition().x, 0, 1e-3f);
  EXPECT_NEAR(child->localPosition().y, 50, 1e-3f);  // (-100, 0) canvas = (0, 50) in the turned, doubled parent
}

TEST(SceneGraph, DestroyWaitsForTheSweepAndHandlesThenTestAbsent) {
  World world;
  std::vector<std::string> log;
  Node* parent = world.createNode("parent");
  Node* child = world.createNode("child", parent);
  auto* rec = child->addComponent<Recorder>(log, "c");
  const NodeHandle ph = parent->handle(), ch = child->handle();
  // A node handle and a component reference part ways below: the handle answers until the sweep,
  // the reference stops as soon as destroy is called.
  const ComponentRef<Recorder> ref(rec);
  ASSERT_TRUE(ref);

  parent->destroy();
  EXPECT_EQ(ph.get(), parent);  // still there until the sweep
  // Destroying a node marks its whole subtree at once.
  EXPECT_TRUE(child->destroyPending());
  EXPECT_FALSE(ref);  // but components of a dying node no longer answer
  // Lookups by path already skip the dying node, although its memory is still valid.
  EXPECT_EQ(world.find("parent"), nullptr);
  // onDestroy has not run yet; it is left to the sweep.
  EXPECT_EQ(log.back(), "c:awake");

  world.sweepDestroyed();
  EXPECT_EQ(log.back(), "c:destroy");
  EXPECT_FALSE(ph);
  EXPECT_FALSE(ch);
  EXPECT_EQ(world.nodeCount(), 0u);
  Node* reused = world.createNode("reused");  // takes a freed slot with a new generation
  // The old handles must stay empty even though a new node may now sit in the same slot.
  EXPECT_FALSE(ch);
  EXPECT_FALSE(ph);
  EXPECT_TRUE(reused->handle());
}

TEST(SceneGraph, NodesAddedUnderADyingNodeGoWithIt) {
  World world;
  Node* window = world.createNode("window");
  Node* keeper = world.createNode("keeper");
  Node* moved = world.createNode("moved", keeper);
  Node* grandchild = world.createNode("inner", moved);
  window->destroy();
  // Both changes come after destroy marked the subtree, so the sweep must also take in children
  // that arrived later.
  Node* late = world.createNode("late", window);  // a closing window's callback adds a node
  moved->setParent(window);                       // or moves one under it
  // Handles are taken before the sweep because the raw pointers are no longer usable after it.
  const NodeHandle lateH = late->handle(), movedH = moved->handle(), innerH = grandchild->handle();
  world.sweepDestroyed();
  EXPECT_FALSE(lateH);
  EXPECT_FALSE(movedH);
  // The moved node takes its own child along.
  EXPECT_FALSE(innerH);
  EXPECT_EQ(names(world.roots()), (std::vector<std::string>{"keeper"}));
  // The move had already detached the node from keeper, which survives with no children left.
  EXPECT_EQ(keeper->childCount(), 0);
}

TEST(SceneGraph, ComponentLifecycleRunsInOrder) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still logs onDestroy
  Engine engine;
  World& world = engine.world();
  Node* a = world.createNode("a");
  a->addComponent<Recorder>(log, "a");
  Node* hidden = world.createNode("hidden");
  hidden->setActive(false);
  hidden->addComponent<Recorder>(log, "h");
  auto* off = world.createNode("off")->addComponent<Recorder>(log, "o");
  off->setEnabled(false);
  // awake runs as soon as a component is added, even on a hidden node. Disabling the last one
  // comes too late to prevent it.
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "h:awake", "o:awake"}));

  log.clear();
  engine.step(0.1f);
  // The hidden and the disabled component get neither start nor update; their start is put off
  // until they can run.
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update"}));  // start before the first update

  log.clear();
  hidden->setActive(true);
  off->setEnabled(true);
  engine.step(0.1f);
  // All pending starts come before the first update of the frame, so h and o start ahead of a's
  // update.
  EXPECT_EQ(log, (std::vector<std::string>{"h:start", "o:start", "a:update", "h:update", "o:update"}));

  log.clear();
  a->destroy();
  engine.step(0.1f);  // a dying node's components no longer update
  // The step sweeps after the updates, so a:destroy comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"h:update", "o:update", "a:destroy"}));
}

TEST(SceneGraph, UpdatesFollowTheTreeAsItChangesBetweenFrames) {
  // Who updates, and in which order, is kept from frame to frame: every change of the tree,
  // of an active flag or of an enabled flag must show in the next frame's updates.
  std::vector<std::string> log;
  Engine engine;
  World& world = engine.world();
  Node* a = world.createNode("a");
  Node* b = world.createNode("b");
  Node* c = world.createNode("c");
  a->addComponent<Recorder>(log, "a");
  b->addComponent<Recorder>(log, "b");
  auto* cRec = c->addComponent<Recorder>(log, "c");
  // Uses up the start callbacks, so the frames below show updates alone.
  engine.step(0.1f);
  auto updatesOfNextFrame = [&] {
    // Clearing first also drops what was logged between frames, such as the awake of a component
    // just added.
    log.clear();
    engine.step(0.1f);
    return log;
  };
  using Log = std::vector<std::string>;
  EXPECT_EQ(updatesOfNextFrame(), (Log{"a:update", "b:update", "c:update"}));

  c->setSiblingIndex(0);
  // Updates follow sibling order, not the order of creation.
  EXPECT_EQ(updatesOfNextFrame(), (Log{"c:update", "a:update", "b:update"}));
  c->setSiblingIndex(0);  // already first: nothing moves
  a->setParent(b);
  // A parent updates before its children: b now comes ahead of a.
  EXPECT_EQ(updatesOfNextFrame(), (Log{"c:update", "b:update", "a:update"}));

  b->setActive(false);  // hides its child too
  cRec->setEnabled(false);
  EXPECT_EQ(updatesOfNextFrame(), Log{});
  b->setActive(true);
  cRec->setEnabled(true);
  Node* late = world.createNode("late", b);
  late->addComponent<Recorder>(log, "late");
  // Switching nodes and components back on does not start them again; only the new one starts. It
  // is b's second child, so it updates after a.
  EXPECT_EQ(updatesOfNextFrame(), (Log{"late:start", "c:update", "b:update", "a:update", "late:update"}));

  world.createNode("bare", b)->destroy();  // a node without components comes and goes
  c->destroy();
  // c is gone from the updates at once, while its destroy is logged by the sweep at the end of the
  // same frame.
  EXPECT_EQ(updatesOfNextFrame(), (Log{"b:update", "a:update", "late:update", "c:destroy"}));
  // One frame later the sweep has left the order of the others unchanged.
  EXPECT_EQ(updatesOfNextFrame(), (Log{"b:update", "a:update", "late:update"}));
}
