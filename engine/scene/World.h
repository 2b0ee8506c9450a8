// Owner of every node: a slot table with generations (so handles of destroyed nodes
// test absent), the list of root nodes, the component lifecycle, and the end-of-frame
// sweep of destroyed nodes. Systems that bind work to nodes (tweens, timers) listen for
// destruction and drop that work at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class World {
 public:
  explicit World(Engine* engine = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const;
  bool hasEngine() const { return engine_ != nullptr; }

  /// New node under `parent` (null: a new root), appended as last child.
  Node* createNode(std::string name, Node* parent = nullptr);
  /// Node of a live handle id, or null.
  Node* resolve(NodeId id) const;
  const std::vector<Node*>& roots() const { return roots_; }
  /// Root by name, then slash path below it ("Canvas/bg/playBtn"), or null.
  Node* find(std::string_view path) const;

  /// Called when a subtree is marked for destruction, once per node, before the sweep.
  using DestroyListener = std::function<void(Node&)>;
  int addDestroyListener(DestroyListener listener);
  void removeDestroyListener(int token);

  /// Marks `node` and its subtree; the sweep at the end of the frame frees them.
  void destroy(Node* node);
  /// Destroys every non-persistent root (a scene change).
  void destroyAllNonPersistent();
  /// Runs start() of components that have not started yet (active ones only).
  void startPending();
  /// Calls update(dt) on every active, enabled component in tree order.
  void updateComponents(float dt);
  /// The tree, an active flag or an enabled flag changed: the next update walks the tree again.
  void treeChanged() { updateListStale_ = true; }
  /// Frees nodes marked for destruction, calling their components' onDestroy().
  void sweepDestroyed();
  /// The tweens' catch-up hook, shared by every node of this world (see Node::catchUpTweens).
  TweenLag& tweenLag() { return tweenLag_; }
  /// Number of live (not yet swept) nodes.
  size_t nodeCount() const { return liveCount_; }

 private:
  friend class Node;
  struct Slot {
    std::unique_ptr<Node> node;
    uint32_t generation = 1;
  };
  void addRoot(Node* node);
  void removeRoot(Node* node);
  void markDestroyed(Node* node);
  uint64_t nextSerial() { return ++serialCounter_; }
  void noteComponentAdded(Component* c);
  /// Who updates under `node`, in tree order: enabled components of active nodes.
  static void collectUpdates(Node* node, std::vector<Component*>& out);

  Engine* engine_;
  TweenLag tweenLag_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Node*> roots_;
  std::vector<Node*> pendingDestroy_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;  // reused by startPending()
  std::vector<Component*> updateList_;  // who updates, in tree order; kept until the tree changes
  std::vector<std::pair<int, DestroyListener>> destroyListeners_;
  int nextListenerToken_ = 1;
  size_t liveCount_ = 0;
  uint64_t serialCounter_ = 0;
  bool sweeping_ = false;
  bool updateListStale_ = true;
};

}  // namespace engine
