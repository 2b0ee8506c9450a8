// Scene graph node: name, parent, ordered children (sibling index = draw order),
// active flag, local transform, size/pivot, colour, and the components attached to it.
// Nodes live in a World and are referred to from outside by NodeHandle, which tests
// as absent once the node has been destroyed (so tweens and timers never keep one alive).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class Node;
class Component;
class Engine;

/// How the tweens catch a node up inside a frame: while the frame's callbacks run, the
/// tweens show a callback's time only on nodes that are looked at (the World owns one).
struct TweenLag {
  uint32_t epoch = 0;  ///< 0: every tween shows the current time
  void (*catchUp)(void* owner, Node& n) = nullptr;
  void* owner = nullptr;
};

/// Generational id of a node slot in its World.
struct NodeId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  friend bool operator==(NodeId, NodeId) = default;
};

/// Weak reference to a node; get() is null once the node is destroyed.
class NodeHandle {
 public:
  NodeHandle() = default;
  NodeHandle(World* world, NodeId id) : world_(world), id_(id) {}
  explicit NodeHandle(Node* node);

  Node* get() const;
  Node* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  NodeId id() const { return id_; }
  friend bool operator==(const NodeHandle& a, const NodeHandle& b) { return a.world_ == b.world_ && a.id_ == b.id_; }

 private:
  World* world_ = nullptr;
  NodeId id_{};
};

class Node {
 public:
  Node(World& world, NodeId id, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity and hierarchy -------------------------------------------------------
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  NodeId id() const { return id_; }
  NodeHandle handle() const;
  World& world() const { return *world_; }
  Engine& engine() const;

  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int index) const;
  /// Direct child by name (first match), or null.
  Node* childNamed(std::string_view name) const;
  /// Descendant by slash path relative to this node ("bg/box1/Hummer"), or null.
  Node* find(std::string_view path) const;
  /// Path from the scene root ("Canvas/bg/playBtn"), for logs and dumps.
  std::string path() const;
  bool isAncestorOf(const Node* other) const;

  /// Index among the parent's children; 0 is drawn first (furthest back).
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  /// Brings the node to the front of its siblings.
  void setAsLastSibling();

  /// Moves the node under `newParent` (null: a root of its world). With keepWorld the
  /// node keeps its place, rotation and scale on screen; otherwise its local values stay.
  void setParent(Node* newParent, bool keepWorld = true);

  // --- activity ------------------------------------------------------------------------
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  /// Kept across scene loads (the sound player's object).
  bool persistent() const { return persistent_; }
  void setPersistent(bool persistent) { persistent_ = persistent; }

  /// Shows the tweens of this node and its parents at the time of the callback that is
  /// running (a no-op outside callbacks); every read and write of tweened state calls it.
  void catchUpTweens() const {
    if (lag_->epoch != 0 && lag_->epoch != lagSeen_) lag_->catchUp(lag_->owner, const_cast<Node&>(*this));
  }

  // --- transform (local, in the parent's space; canvas points, y up) ---------------------
  Vec3 localPosition() const {
    catchUpTweens();
    return position_;
  }
  void setLocalPosition(Vec3 p) {
    catchUpTweens();
    position_ = p;
  }
  void setLocalPosition(float x, float y) {
    catchUpTweens();
    position_ = {x, y, position_.z};
  }
  /// Euler angles in degrees. z turns in the screen plane; x and y turn out of it and draw
  /// as a squeeze (cosine) of the node's height and width.
  Vec3 localEuler() const {
    catchUpTweens();
    return euler_;
  }
  void setLocalEuler(Vec3 e) {
    catchUpTweens();
    euler_ = e;
  }
  Vec3 localScale() const {
    catchUpTweens();
    return scale_;
  }
  void setLocalScale(Vec3 s) {
    catchUpTweens();
    scale_ = s;
  }
  void setLocalScale(float uniform) {
    catchUpTweens();
    scale_ = {uniform, uniform, 1};
  }

  /// Size of the node's rectangle in its own units (images: native sprite size by default).
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  /// Pivot in the rectangle, (0,0) bottom left .. (1,1) top right; default centre.
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }

  /// Colour of the node's own picture or text, including alpha (not inherited).
  Color color() const {
    catchUpTweens();
    return color_;
  }
  void setColor(Color c) {
    catchUpTweens();
    color_ = c;
  }
  void setAlpha(float a) {
    catchUpTweens();
    color_.a = a;
  }

  /// Local-to-parent map in 2D (position, z-rotation, scale and the out-of-plane squeeze).
  Affine2D localMatrix() const;
  /// Local-to-canvas map.
  Affine2D worldMatrix() const;
  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  /// Rotation about the screen normal as seen on the canvas, degrees.
  float worldRotationZ() const;
  /// A point in this node's space to canvas space, and back.
  Vec2 localToWorld(Vec2 p) const { return worldMatrix().apply(p); }
  Vec2 worldToLocal(Vec2 p) const { return worldMatrix().inverse().apply(p); }
  /// The node's rectangle in its own space (size and pivot).
  void localRect(float& left, float& bottom, float& right, float& top) const;

  // --- components ----------------------------------------------------------------------
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }
  /// The first component of type T. A final type (the engine's own drawables and controls)
  /// is matched by its exact type, which the renderer's walk asks of every node each frame.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if constexpr (std::is_final_v<T>) {
        if (isExactly<T>(*c)) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  /// First component of type T on this node or a descendant (active or not).
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (Node* c : children_)
      if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // --- lifetime --------------------------------------------------------------------------
  /// Destroys this node and its subtree at the end of the frame. Tweens and timers bound
  /// to them stop at once; handles test absent after the sweep.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class World;
  // The component's own type is T (read where Component is a whole type: at the caller's).
  template <class T, class C>
  static bool isExactly(const C& component) {
    return typeid(component) == typeid(T);
  }
  friend class TweenManager;
  void attach(std::unique_ptr<Component> component);
  void detachFromParent();

  // What a tween reads and writes every frame comes first, in one cache line.
  TweenLag* lag_;
  mutable uint32_t lagSeen_ = 0;  ///< lag epoch this node and its parents were caught up in
  Vec3 position_{};
  Vec3 euler_{};
  Vec3 scale_{1, 1, 1};
  Color color_{};
  World* world_;
  NodeId id_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool active_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
  Vec2 size_{0, 0};
  Vec2 pivot_{0.5f, 0.5f};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
