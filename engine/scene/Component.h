// Behaviour attached to a node. Lifecycle: awake() when attached, start() before its
// first update, update(dt) once per frame while enabled and its node is active in the
// hierarchy, onDestroy() when its node is swept. dt is the frame delta after the
// engine's time scale, so a time scale of 0 passes 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
  void setEnabled(bool enabled);
  /// Enabled and its node active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && node_->activeInHierarchy(); }

  virtual void awake() {}
  virtual void start() {}
  /// Runs once per frame. A component that does not override it is left out of the frame's
  /// list after its first call (an override must not call this one).
  virtual void update(float /*dt*/) { updates_ = false; }
  virtual void onDestroy() {}

  // --- methods by name, for the scheduler ("showLogo" after 0.8 s, "Timer" every second) ---
  /// Makes `fn` callable by `name` (usually in awake()).
  void defineMethod(std::string name, std::function<void()> fn) {
    methods_.emplace_back(std::move(name), std::move(fn));
  }
  /// Runs the method called `name`; false when there is none.
  bool callMethod(const std::string& name) {
    for (auto& [n, fn] : methods_)
      if (n == name) {
        fn();
        return true;
      }
    return false;
  }
  bool hasMethod(const std::string& name) const {
    for (const auto& entry : methods_)
      if (entry.first == name) return true;
    return false;
  }
  /// Runs method `name` after `delay` seconds of game time (implemented by the scheduler).
  void invoke(const std::string& name, float delay);
  /// Runs method `name` after `delay`, then every `interval` seconds.
  void invokeRepeating(const std::string& name, float delay, float interval);
  /// Cancels pending calls of `name` on this component (all of them when empty).
  void cancelInvoke(const std::string& name = {});
  bool isInvoking(const std::string& name = {}) const;

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool started_ = false;
  bool updates_ = true;  ///< false: its type has no update of its own
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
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
