// What a tap or a drag tells the component it reaches, and the two interfaces a
// component implements to hear about it. Input (engine/input/Input.h) delivers them.
#pragma once

#include "engine/core/Math.h"

namespace engine {

/// One pointer event, in canvas points (720 x 1280, origin at the centre, y up).
struct PointerEvent {
  Vec2 position;       ///< where the pointer is now
  Vec2 pressPosition;  ///< where it went down
  Vec2 delta;          ///< movement since the previous event of this press
};

/// Taps. Input looks for the nearest node, from the one hit up to the root, that has a
/// component with this interface (stopping at an InputBlocker), and tells every such
/// component on that node. A click is a release over the node that was pressed, with no
/// drag in between.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent& /*e*/) {}
  virtual void onPointerUp(const PointerEvent& /*e*/) {}
  virtual void onPointerClick(const PointerEvent& /*e*/) {}
};

/// Drags. A press that moves more than Input::kDragThreshold becomes a drag of the
/// nearest node up the tree with a component of this interface (a ScrollView, a page
/// view). The methods are public so that a handler can pass the drag on to another one,
/// e.g. a list inside a page view handing sideways drags to the page view.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& /*e*/) {}
  virtual void onDrag(const PointerEvent& /*e*/) {}
  virtual void onEndDrag(const PointerEvent& /*e*/) {}
};

}  // namespace engine
