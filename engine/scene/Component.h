// Behaviour attached to a node. Lifecycle: awake() when attached, start() before its
// first update, update(dt) once per frame while enabled and its node is active in the
// hierarchy, onDestroy() when its node is swept. dt is the frame delta after the
// engine's time scale, so a time scale of 0 passes 0.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }
  World& world() const { return node_->world(); }
  Engine& engine() const { return node_->engine(); }
  /// Unique per process; lets timers and callbacks find out that a component has gone.
  uint64_t serial() const { return serial_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  /// Enabled and its node active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && node_->activeInHierarchy(); }

  virtual void awake() {}
  virtual void start() {}
  virtual void update(float /*dt*/) {}
  virtual void onDestroy() {}

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool started_ = false;
};

/// Weak reference to a component: null once its node has been destroyed.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(T* c) : node_(c ? c->node().handle() : NodeHandle()), ptr_(c), serial_(c ? c->serial() : 0) {}
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  NodeHandle nodeHandle() const { return node_; }

 private:
  NodeHandle node_;
  T* ptr_ = nullptr;
  uint64_t serial_ = 0;
};

template <class T>
T* ComponentRef<T>::get() const {
  Node* n = node_.get();
  if (!n || n->destroyPending()) return nullptr;
  for (const auto& c : n->components())
    if (c.get() == static_cast<const Component*>(ptr_) && c->serial() == serial_) return ptr_;
  return nullptr;
}

}  // namespace engine
