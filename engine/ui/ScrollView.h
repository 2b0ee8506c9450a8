// A scrolling view: the node's rect is the visible window, `content` (a descendant, usually
// a direct child) is the strip that moves along one axis. Drags move the content and may
// carry on gliding after release. Other components can forward drags to it (its drag
// methods are public) or freeze it while they own a drag.
//
// Normalised position along the axis, 0..1: 0 shows the start of the content (left edge,
// or bottom edge for a vertical view), 1 its end (right edge, or top edge). A content no
// longer than the view does not scroll and reports 0.
#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ScrollAxis { Horizontal, Vertical };

class ScrollView final : public Component, public DragHandler {
 public:
  explicit ScrollView(ScrollAxis axis = ScrollAxis::Horizontal) : axis_(axis) {}

  void setAxis(ScrollAxis axis) { axis_ = axis; }
  ScrollAxis axis() const { return axis_; }
  bool horizontal() const { return axis_ == ScrollAxis::Horizontal; }

  void setContent(Node* content) { content_ = content ? content->handle() : NodeHandle(); }
  Node* content() const { return content_.get(); }
  /// Length of the content along the axis (sets the content node's width or height).
  void setContentSize(float length);
  float contentSize() const;
  /// Length of the view along the axis.
  float viewSize() const;

  float normalizedPosition() const;
  /// Moves the content at once and stops any glide.
  void setNormalizedPosition(float n);

  /// While frozen, drags reaching the view move nothing (another handler owns the drag).
  void setFrozen(bool frozen) { frozen_ = frozen; }
  bool frozen() const { return frozen_; }
  /// Gliding after release, slowing to this share of its speed per second (default 0.135).
  void setInertia(bool on) { inertia_ = on; }
  bool inertia() const { return inertia_; }
  void setDecelerationRate(float rate) { deceleration_ = rate; }
  /// Content speed along the axis, in content-parent points per second.
  float velocity() const { return velocity_; }
  void stopMovement() { velocity_ = 0; }
  bool dragging() const { return dragging_; }

  /// Whether the content is cut to the view's rect, for drawing and for taps (default on).
  void setClipping(bool on) { clip_ = on; }
  bool clipping() const { return clip_; }

  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void update(float dt) override;

 private:
  struct Extent {
    float viewMin = 0, viewMax = 0, contentMin = 0, contentMax = 0;
  };
  bool extent(Extent& out) const;  // in the content parent's space, along the axis
  float axisOf(Vec2 v) const { return horizontal() ? v.x : v.y; }
  void moveContentBy(float delta);  // clamped to the ends

  ScrollAxis axis_;
  NodeHandle content_;
  bool frozen_ = false;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float velocity_ = 0;
  bool dragging_ = false;
  bool clip_ = true;
  float lastContentPos_ = 0;
};

}  // namespace engine
