#include "engine/input/Input.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace {

bool insideRect(const Node& node, Vec2 canvasPoint) {
  const Affine2D m = node.worldMatrix();
  if (std::fabs(m.determinant()) < 1e-9f) return false;  // squashed flat (a pop-in at scale 0)
  const Vec2 p = m.inverse().apply(canvasPoint);
  float l, b, r, t;
  node.localRect(l, b, r, t);
  return p.x >= l && p.x <= r && p.y >= b && p.y <= t;
}

bool blocks(const Node& node) {
  for (const auto& c : node.components())
    if (auto* blocker = dynamic_cast<const InputBlocker*>(c.get()); blocker && blocker->enabled()) return true;
  return false;
}

bool isTarget(const Node& node, Vec2 p) {
  bool rectTarget = false;
  for (const auto& c : node.components()) {
    if (!c->enabled()) continue;
    if (auto* blocker = dynamic_cast<const InputBlocker*>(c.get())) {
      if (blocker->fullScreen()) return true;
      rectTarget = true;
    } else if (auto* image = dynamic_cast<const Image*>(c.get())) {
      rectTarget |= image->raycastTarget();
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      rectTarget |= text->raycastTarget();
    }
  }
  return rectTarget && insideRect(node, p);
}

bool clipsChildren(const Node& node) {
  if (node.size().x <= 0 || node.size().y <= 0) return false;  // a view not laid out yet cuts nothing
  for (const auto& c : node.components())
    if (auto* view = dynamic_cast<const ScrollView*>(c.get()); view && view->enabled() && view->clipping()) return true;
  return false;
}

// Front to back: later children first, each child's subtree before the child (deeper is
// in front), the node itself last.
Node* hitFrom(Node* node, Vec2 p) {
  if (!node->activeSelf() || node->destroyPending()) return nullptr;
  if (clipsChildren(*node) && !insideRect(*node, p)) return nullptr;
  const auto& children = node->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Node* hit = hitFrom(*it, p)) return hit;
  return isTarget(*node, p) ? node : nullptr;
}

template <class T>
bool hasHandler(const Node& node) {
  for (const auto& c : node.components())
    if (c->enabled() && dynamic_cast<T*>(c.get())) return true;
  return false;
}

// The nearest node from `hit` up that handles T; a blocker ends the search.
template <class T>
Node* handlerNode(Node* hit) {
  for (Node* n = hit; n; n = n->parent()) {
    if (hasHandler<T>(*n)) return n;
    if (blocks(*n)) return nullptr;
  }
  return nullptr;
}

// Calls `fn` on every enabled T of the node. The list is taken first: a handler may add
// components or close its window.
template <class T, class Fn>
void deliver(Node* node, Fn fn) {
  if (!node) return;
  std::vector<T*> handlers;
  for (const auto& c : node->components())
    if (c->enabled())
      if (auto* h = dynamic_cast<T*>(c.get())) handlers.push_back(h);
  for (T* h : handlers) fn(*h);
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

Node* Input::hitTest(Vec2 p) const {
  const auto& roots = world_.roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Node* hit = hitFrom(*it, p)) return hit;
  return nullptr;
}

void Input::pointerDown(Vec2 p) {
  if (pressed_) cancel();
  pressed_ = true;
  dragging_ = false;
  pressPos_ = lastPos_ = p;
  Node* hit = hitTest(p);
  lastHit_ = hit ? hit->handle() : NodeHandle();
  Node* press = handlerNode<PointerHandler>(hit);
  Node* drag = handlerNode<DragHandler>(hit);
  pressTarget_ = press ? press->handle() : NodeHandle();
  dragTarget_ = drag ? drag->handle() : NodeHandle();
  const PointerEvent e{p, p, {}};
  deliver<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void Input::pointerMove(Vec2 p) {
  if (!pressed_) return;
  PointerEvent e{p, pressPos_, p - lastPos_};
  lastPos_ = p;
  if (!dragging_) {
    if (!dragTarget_ || distance(p, pressPos_) < kDragThreshold) return;
    dragging_ = true;
    // The first step carries the whole way from the press, so the strip stays under the finger.
    e.delta = p - pressPos_;
    deliver<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.onBeginDrag(e); });
  }
  deliver<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.onDrag(e); });
}

void Input::pointerUp(Vec2 p) {
  if (!pressed_) return;
  pressed_ = false;
  const PointerEvent e{p, pressPos_, p - lastPos_};
  lastPos_ = p;
  Node* press = pressTarget_.get();
  if (dragging_) {
    dragging_ = false;
    deliver<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.onEndDrag(e); });
    deliver<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerUp(e); });
    return;
  }
  deliver<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerUp(e); });
  // A click needs the release over the node that was pressed (and that node still there).
  press = pressTarget_.get();
  if (press && !press->destroyPending() && handlerNode<PointerHandler>(hitTest(p)) == press)
    deliver<PointerHandler>(press, [&](PointerHandler& h) { h.onPointerClick(e); });
}

void Input::cancel() {
  if (!pressed_) return;
  pressed_ = false;
  const PointerEvent e{lastPos_, pressPos_, {}};
  if (dragging_) {
    dragging_ = false;
    deliver<DragHandler>(dragTarget_.get(), [&](DragHandler& h) { h.onEndDrag(e); });
  }
  deliver<PointerHandler>(pressTarget_.get(), [&](PointerHandler& h) { h.onPointerUp(e); });
}

bool Input::tap(Vec2 p) {
  pointerDown(p);
  const bool landed = lastHit_.get() != nullptr;
  pointerUp(p);
  return landed;
}

bool Input::tapNode(const std::string& path) {
  Node* node = findNode(path);
  if (!node) {
    logWarn("tap: no node \"" + path + "\"");
    return false;
  }
  if (!node->activeInHierarchy()) {
    logWarn("tap: node \"" + path + "\" is not active");
    return false;
  }
  const Vec2 p = nodeCentre(*node);
  Node* hit = hitTest(p);
  // The tap counts as reaching the node when it lands on the node, on something inside it,
  // or on what the node is part of (a label's button); not on something else in front.
  const bool reached = hit && (hit == node || node->isAncestorOf(hit) || hit->isAncestorOf(node));
  if (!reached)
    logInfo("tap: \"" + path + "\" is covered, the tap landed on " + (hit ? "\"" + hit->path() + "\"" : "nothing"));
  tap(p);
  return reached;
}

Node* Input::findNode(const std::string& path) const {
  if (Node* n = world_.find(path); n && !n->destroyPending()) return n;
  for (Node* root : world_.roots()) {
    if (root->destroyPending()) continue;
    if (Node* n = root->find(path); n && n != root && !n->destroyPending()) return n;
  }
  return nullptr;
}

Vec2 Input::nodeCentre(const Node& node) {
  float l, b, r, t;
  node.localRect(l, b, r, t);
  return node.localToWorld({(l + r) / 2, (b + t) / 2});
}

Vec2 Input::screenToCanvas(Vec2 pixel, int screenWidth, int screenHeight) {
  if (screenHeight <= 0) return {};
  const float k = 1280.0f / static_cast<float>(screenHeight);
  return {(pixel.x - static_cast<float>(screenWidth) / 2) * k, (static_cast<float>(screenHeight) / 2 - pixel.y) * k};
}

void Input::focusText(TextField* field) {
  TextField* before = focusedText();
  focusNode_ = field ? field->node().handle() : NodeHandle();
  // The field that lost the focus drops its caret.
  if (before && before != field) before->redraw();
  if (field) field->redraw();
}

TextField* Input::focusedText() const {
  Node* n = focusNode_.get();
  return n && n->activeInHierarchy() ? n->getComponent<TextField>() : nullptr;
}

void Input::typeText(const std::string& utf8) {
  if (TextField* f = focusedText()) f->insert(utf8);
}

void Input::eraseText() {
  if (TextField* f = focusedText()) f->erase();
}

void Input::submitText() {
  TextField* f = focusedText();
  if (f && f->onSubmit) {
    auto submit = f->onSubmit;  // the form may close, and the field go, in its handler
    submit();
  }
}

}  // namespace engine
