#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Component.h"

namespace engine {

World::World(Engine* engine) : engine_(engine) {}

World::~World() {
  // Tear down without listeners: the systems that listen may already be gone.
  destroyListeners_.clear();
  for (Node* root : std::vector<Node*>(roots_)) destroy(root);
  sweepDestroyed();
}

Engine& World::engine() const {
  assert(engine_ && "this world has no engine");
  return *engine_;
}

Node* World::createNode(std::string name, Node* parent) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.node = std::make_unique<Node>(*this, NodeId{index, slot.generation}, std::move(name));
  Node* node = slot.node.get();
  ++liveCount_;
  if (parent && !parent->destroyPending_) {
    node->parent_ = parent;
    parent->children_.push_back(node);
  } else {
    roots_.push_back(node);  // no components yet: who updates is unchanged
    // Asked for under a node on its way out (a callback of a closing window): it goes with
    // it instead of living on as a stray root in the next scene.
    if (parent) markDestroyed(node);
  }
  return node;
}

Node* World::resolve(NodeId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  if (slot.generation != id.generation || !slot.node) return nullptr;
  return slot.node.get();
}

Node* World::find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Node* root : roots_) {
    if (root->name() != head || root->destroyPending_) continue;
    if (slash == std::string_view::npos) return root;
    if (Node* n = root->find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

int World::addDestroyListener(DestroyListener listener) {
  const int token = nextListenerToken_++;
  destroyListeners_.emplace_back(token, std::move(listener));
  return token;
}

void World::removeDestroyListener(int token) {
  std::erase_if(destroyListeners_, [token](const auto& entry) { return entry.first == token; });
}

void World::addRoot(Node* node) { roots_.push_back(node); }

void World::removeRoot(Node* node) { roots_.erase(std::remove(roots_.begin(), roots_.end(), node), roots_.end()); }

void World::markDestroyed(Node* node) {
  if (node->destroyPending_) return;
  node->destroyPending_ = true;
  pendingDestroy_.push_back(node);
  for (size_t i = 0, n = destroyListeners_.size(); i < n && i < destroyListeners_.size(); ++i)
    destroyListeners_[i].second(*node);
  for (Node* c : node->children_) markDestroyed(c);
}

void World::destroy(Node* node) {
  if (!node || node->destroyPending_) return;
  markDestroyed(node);
}

void World::destroyAllNonPersistent() {
  for (Node* root : std::vector<Node*>(roots_))
    if (!root->persistent()) destroy(root);
}

void World::noteComponentAdded(Component* c) {
  pendingStart_.push_back(c);
  treeChanged();
}

void World::startPending() {
  if (pendingStart_.empty()) return;
  // Components added by a start() wait for the next frame; inactive ones keep waiting.
  // Both lists are reused, so hidden windows waiting for their start cost no allocation a frame.
  startBatch_.clear();
  startBatch_.swap(pendingStart_);
  size_t waiting = 0;
  for (size_t i = 0; i < startBatch_.size(); ++i) {
    Component* c = startBatch_[i];
    if (c->node_->destroyPending_) continue;
    if (!c->isActiveAndEnabled()) {
      startBatch_[waiting++] = c;
      continue;
    }
    c->started_ = true;
    c->start();
  }
  // Entries for components destroyed meanwhile are dropped by the sweep.
  pendingStart_.insert(pendingStart_.begin(), startBatch_.begin(),
                       startBatch_.begin() + static_cast<std::ptrdiff_t>(waiting));
  startBatch_.clear();
}

void World::collectUpdates(Node* node, std::vector<Component*>& out) {
  if (!node->activeSelf() || node->destroyPending()) return;
  for (const auto& c : node->components())
    if (c->enabled() && c->updates_) out.push_back(c.get());
  for (Node* child : node->children()) collectUpdates(child, out);
}

void World::updateComponents(float dt) {
  // The list is a snapshot taken before any update runs: components added now update
  // from the next frame. Nodes destroyed meanwhile stay allocated until the sweep. A still
  // tree keeps its list: most frames move things and add nothing.
  if (updateListStale_) {
    updateListStale_ = false;
    updateList_.clear();
    for (Node* root : roots_) collectUpdates(root, updateList_);
  }
  for (Component* c : updateList_) {
    if (c->node_->destroyPending_ || !c->started_) continue;
    c->update(dt);
    if (!c->updates_) treeChanged();  // it has no update: the next list leaves it out
  }
}

void World::sweepDestroyed() {
  if (sweeping_) return;
  sweeping_ = true;
  while (!pendingDestroy_.empty()) {
    std::vector<Node*> batch;
    batch.swap(pendingDestroy_);
    for (Node* node : batch) {
      // The update list skips dying nodes until here; freeing their components ends it.
      if (!node->components_.empty()) treeChanged();
      for (const auto& c : node->components_) c->onDestroy();
    }
    // Forget pending starts of dying components.
    std::erase_if(pendingStart_, [](Component* c) { return c->node_->destroyPending_; });
    // Unlink the topmost dying nodes from live parents, then free every slot.
    for (Node* node : batch)
      if (!node->parent_ || !node->parent_->destroyPending_) node->detachFromParent();
    for (Node* node : batch) {
      Slot& slot = slots_[node->id_.index];
      ++slot.generation;
      freeSlots_.push_back(node->id_.index);
      --liveCount_;
      slot.node.reset();
    }
  }
  sweeping_ = false;
}

}  // namespace engine
