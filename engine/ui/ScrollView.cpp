/*
 * Turns pointer drags into content movement along one axis and lets the content glide on after
 * release. Drag and glide both go through moveContentBy, which measures with extent and stops at
 * the ends. Drags set no speed themselves: update derives it from how far the content has moved
 * since the previous frame.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Takes the smallest and largest of the four transformed corners, so a turned or mirrored view
// still gives viewMin <= viewMax. Returns false without content or a content parent, and callers
// then move nothing.
bool ScrollView::extent(Extent& out) const {
  Node* c = content();
  if (!c || !c->parent()) return false;
  float l, b, r, t;
  node().localRect(l, b, r, t);
  // The view's corners in the content parent's space (usually the view itself).
  const Affine2D toParent = c->parent()->worldMatrix().inverse() * node().worldMatrix();
  const Vec2 corners[4] = {toParent.apply({l, b}), toParent.apply({r, b}), toParent.apply({l, t}),
                           toParent.apply({r, t})};
  out.viewMin = out.viewMax = axisOf(corners[0]);
  for (const Vec2& p : corners) {
    out.viewMin = std::min(out.viewMin, axisOf(p));
    out.viewMax = std::max(out.viewMax, axisOf(p));
  }
  const float len = std::fabs((horizontal() ? c->size().x * c->localScale().x : c->size().y * c->localScale().y));
  const float pivot = horizontal() ? c->pivot().x : c->pivot().y;
  out.contentMin = axisOf(c->localPosition().xy()) - pivot * len;
  out.contentMax = out.contentMin + len;
  return true;
}

void ScrollView::setContentSize(float length) {
  Node* c = content();
  if (!c) return;
  Vec2 s = c->size();
  (horizontal() ? s.x : s.y) = length;
  c->setSize(s);
}

float ScrollView::contentSize() const {
  const Node* c = content();
  return c ? axisOf(c->size()) : 0;
}

float ScrollView::viewSize() const { return axisOf(node().size()); }

float ScrollView::normalizedPosition() const {
  Extent e;
  if (!extent(e)) return 0;
  const float room = (e.contentMax - e.contentMin) - (e.viewMax - e.viewMin);
  if (room <= 1e-4f) return 0;
  // With a view from -360 to 360 and a content 1000 long, room is 280; a content starting at -500
  // gives 140 / 280 = 0.5.
  return std::clamp((e.viewMin - e.contentMin) / room, 0.0f, 1.0f);
}

void ScrollView::setNormalizedPosition(float n) {
  velocity_ = 0;
  Extent e;
  if (!extent(e)) return;
  const float room = (e.contentMax - e.contentMin) - (e.viewMax - e.viewMin);
  if (room <= 1e-4f) return;
  n = n >= 0 ? std::min(n, 1.0f) : 0.0f;
  const float shift = (e.viewMin - n * room) - e.contentMin;
  Node* c = content();
  Vec3 p = c->localPosition();
  (horizontal() ? p.x : p.y) += shift;
  c->setLocalPosition(p);
  // Records the jump as already seen, so the next update during a drag does not read it as speed.
  lastContentPos_ = axisOf(p.xy());
}

void ScrollView::moveContentBy(float delta) {
  Extent e;
  if (!extent(e)) return;
  const float room = (e.contentMax - e.contentMin) - (e.viewMax - e.viewMin);
  if (room <= 1e-4f) return;
  // The content's start may lie between viewMin - room and viewMin. With viewMin -360 and room 280
  // that is -640 to -360, so a delta of 50 from -380 moves it only 20.
  const float target = std::clamp(e.contentMin + delta, e.viewMin - room, e.viewMin);
  Node* c = content();
  Vec3 p = c->localPosition();
  (horizontal() ? p.x : p.y) += target - e.contentMin;
  c->setLocalPosition(p);
}

void ScrollView::onBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = 0;
  if (const Node* c = content()) lastContentPos_ = axisOf(c->localPosition().xy());
}

void ScrollView::onDrag(const PointerEvent& e) {
  Node* c = content();
  if (!dragging_ || frozen_ || !c || !c->parent()) return;
  const Vec2 d = c->parent()->worldMatrix().inverse().applyVector(e.delta);
  moveContentBy(axisOf(d));
}

void ScrollView::onEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (frozen_ || !inertia_) velocity_ = 0;
}

void ScrollView::update(float dt) {
  Node* c = content();
  if (dt <= 0 || !c) return;
  const float pos = axisOf(c->localPosition().xy());
  if (dragging_) {
    // Smoothed speed of the content under the finger, for the glide after release.
    const float now = frozen_ ? 0.0f : (pos - lastContentPos_) / dt;
    // The newest speed weighs 0.16 in a 16 ms frame and fully from 0.1 s on, which evens out jerky
    // drags.
    velocity_ = lerp(velocity_, now, std::min(1.0f, dt * 10));
  } else if (velocity_ != 0) {
    // The power makes the slowdown independent of the frame rate: at 0.135, two half-second steps
    // of about 0.367 each also leave 13.5 % after a second.
    velocity_ *= std::pow(deceleration_, dt);
    if (std::fabs(velocity_) < 1) velocity_ = 0;
    const float step = velocity_ * dt;
    moveContentBy(step);
    const float moved = axisOf(c->localPosition().xy()) - pos;
    if (std::fabs(moved) < std::fabs(step) * 0.5f) velocity_ = 0;  // hit an end
  }
  lastContentPos_ = axisOf(c->localPosition().xy());
}

}  // namespace engine
