/*
 * Keeps the scene tree in order and turns local placement into canvas placement and back. A node
 * stores only local values, so world values are worked out by walking up the parents at the time
 * of the call. The list a node sits in, its parent's children or the world's roots, must agree
 * with `parent_`, and changes to the tree are reported to World through treeChanged(). The
 * conversions call catchUpTweens() before they use the node's placement fields.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

NodeHandle::NodeHandle(Node* node) : world_(node ? &node->world() : nullptr), id_(node ? node->id() : NodeId{}) {}

Node* NodeHandle::get() const { return world_ ? world_->resolve(id_) : nullptr; }

Node::Node(World& world, NodeId id, std::string name)
    : lag_(&world.tweenLag()), world_(&world), id_(id), name_(std::move(name)) {}

Node::~Node() = default;

NodeHandle Node::handle() const { return NodeHandle(world_, id_); }

Engine& Node::engine() const { return world_->engine(); }

Node* Node::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Node* Node::childNamed(std::string_view name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

// Matches one level per part, taking the first child of that name. Empty parts are skipped, so
// "/a//b" means "a/b" below this node, and an empty path gives the node itself.
Node* Node::find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) {
      cur = cur->childNamed(part);
      if (!cur) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

std::string Node::path() const {
  std::string p = name_;
  for (const Node* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
  return p;
}

bool Node::isAncestorOf(const Node* other) const {
  for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

int Node::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Node::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (it - list.begin() == index) return;  // already there (a card brought to the front again)
  // The index counts in the final list: in [A, B, C, D], moving A to 2 leaves [B, C, D] and then
  // gives [B, C, A, D]. The erase invalidates `it`, hence the fresh begin().
  list.erase(it);
  list.insert(list.begin() + index, this);
  world_->treeChanged();
}

void Node::setAsLastSibling() {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  setSiblingIndex(static_cast<int>(list.size()) - 1);
}

void Node::detachFromParent() {
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
  } else {
    world_->removeRoot(this);
  }
}

void Node::setParent(Node* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && isAncestorOf(newParent))) return;  // would make a cycle
  catchUpTweens();
  if (newParent) newParent->catchUpTweens();
  // Measured while the old parent is still attached; after the detach its share of the placement
  // would be lost.
  const Affine2D world = worldMatrix();
  const float worldRot = worldRotationZ();
  const float worldZ = worldPosition().z;
  detachFromParent();
  world_->treeChanged();
  parent_ = newParent;
  if (newParent && newParent->destroyPending_) {
    // Moved under a node on its way out: it goes too. It waits for the sweep as a root, so
    // that it never points at a parent the sweep has already freed.
    parent_ = nullptr;
    world_->addRoot(this);
    world_->destroy(this);
    return;
  }
  if (newParent) newParent->children_.push_back(this);
  else world_->addRoot(this);
  if (!keepWorld) return;
  // Express the old canvas placement in the new parent's space.
  const Affine2D parentInv = newParent ? newParent->worldMatrix().inverse() : Affine2D{};
  // With the parent at x = 100 and scale 2, a node at canvas x = 300 gets local x (300 - 100) / 2
  // = 100.
  const Affine2D local = parentInv * world;
  position_.x = local.tx;
  position_.y = local.ty;
  position_.z = worldZ - (newParent ? newParent->worldPosition().z : 0.0f);
  const float parentRot = newParent ? newParent->worldRotationZ() : 0.0f;
  euler_.z = worldRot - parentRot;
  // Scale: length of the mapped axes, divided by the out-of-plane squeeze we keep.
  const float c = std::cos(euler_.z * kDegToRad), s = std::sin(euler_.z * kDegToRad);
  // local = R(z) * diag(sx', sy')  =>  sx' = (a*c + b*s), sy' = (-c_*s + d*c)
  const float sxEff = local.a * c + local.b * s;
  const float syEff = -local.c * s + local.d * c;
  const float squeezeX = std::cos(euler_.y * kDegToRad);
  const float squeezeY = std::cos(euler_.x * kDegToRad);
  // A node turned edge-on, at 90 degrees, has no usable squeeze to divide by and keeps its scale.
  // At 60 degrees the squeeze is 0.5, so an effective scale of 1 needs a stored scale of 2.
  if (std::fabs(squeezeX) > 1e-6f) scale_.x = sxEff / squeezeX;
  if (std::fabs(squeezeY) > 1e-6f) scale_.y = syEff / squeezeY;
}

void Node::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  world_->treeChanged();
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

Affine2D Node::localMatrix() const {
  catchUpTweens();
  const float rad = euler_.z * kDegToRad;
  const float c = std::cos(rad), s = std::sin(rad);
  const float sx = scale_.x * std::cos(euler_.y * kDegToRad);
  const float sy = scale_.y * std::cos(euler_.x * kDegToRad);
  return {c * sx, s * sx, -s * sy, c * sy, position_.x, position_.y};
}

Affine2D Node::worldMatrix() const {
  catchUpTweens();
  Affine2D m = localMatrix();
  // The parent goes on the left, so the child's own matrix is applied to a point first.
  for (const Node* n = parent_; n; n = n->parent_) m = n->localMatrix() * m;
  return m;
}

Vec3 Node::worldPosition() const {
  catchUpTweens();
  const Vec2 p = parent_ ? parent_->localToWorld(position_.xy()) : position_.xy();
  float z = position_.z;
  for (const Node* n = parent_; n; n = n->parent_) z += n->position_.z;
  return {p.x, p.y, z};
}

void Node::setWorldPosition(Vec3 p) {
  catchUpTweens();
  Vec2 local = parent_ ? parent_->worldToLocal(p.xy()) : p.xy();
  float z = p.z;
  // Depth only adds up, without scale or rotation: below parents at 2 and 3, a world z of 10 is
  // stored as 5.
  for (const Node* n = parent_; n; n = n->parent_) z -= n->position_.z;
  position_ = {local.x, local.y, z};
}

// A plain sum, not wrapped to a full turn: 200 degrees below a parent at 200 gives 400.
float Node::worldRotationZ() const {
  catchUpTweens();
  float r = 0;
  for (const Node* n = this; n; n = n->parent_) r += n->euler_.z;
  return r;
}

void Node::localRect(float& left, float& bottom, float& right, float& top) const {
  // A node of 200 by 100 with pivot (0, 1) spans x from 0 to 200 and y from -100 to 0.
  left = -pivot_.x * size_.x;
  bottom = -pivot_.y * size_.y;
  right = left + size_.x;
  top = bottom + size_.y;
}

void Node::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Owner and serial are set before awake(), which may call node() or make a ComponentRef to
  // itself. The component is in the list by then too, so a lookup on the node finds it.
  raw->node_ = this;
  raw->serial_ = world_->nextSerial();
  components_.push_back(std::move(component));
  raw->awake();
  world_->noteComponentAdded(raw);
}

void Node::destroy() { world_->destroy(this); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component not yet attached has no node, and no world to tell.
  if (node_) node_->world().treeChanged();  // who updates is the world's list
}

}  // namespace engine
