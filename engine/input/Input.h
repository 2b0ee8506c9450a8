// Taps and drags in canvas coordinates (720 x 1280, origin at the centre, y up), hit-tested
// front to back in draw order against active raycast targets: images marked as raycast
// targets and input blockers. Depends on the scene graph and the ui widgets.
// Input does not depend on the time scale: a paused game still gets its taps.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Node.h"

namespace engine {

class World;
class TextField;

class Input {
 public:
  explicit Input(World& world) : world_(world) {}

  /// Movement in canvas points after which a press turns into a drag (and makes no click).
  static constexpr float kDragThreshold = 10.0f;

  void pointerDown(Vec2 canvasPoint);
  void pointerMove(Vec2 canvasPoint);
  void pointerUp(Vec2 canvasPoint);
  /// Forgets the current press without a click (window lost focus); an ongoing drag ends.
  void cancel();

  /// A press and release at one point. True when it landed on a raycast target (not on
  /// empty canvas); what it did there is up to the handlers.
  bool tap(Vec2 canvasPoint);
  /// Taps the centre of the node at `path` ("Canvas/bg/playBtn", or below any root).
  /// True when the node exists, is active and the tap reached it or one of its
  /// descendants, i.e. nothing in front of it caught the tap. Logs why when it did not.
  bool tapNode(const std::string& path);

  /// The frontmost active raycast target under the point, or null. Later siblings and
  /// deeper children are in front; nodes outside a clipping ScrollView's rect are not hit.
  Node* hitTest(Vec2 canvasPoint) const;

  bool pressed() const { return pressed_; }
  bool dragging() const { return dragging_; }
  /// The node the last press landed on (null once it is destroyed).
  Node* lastHit() const { return lastHit_.get(); }

  /// Canvas point of the rect centre of `node`.
  static Vec2 nodeCentre(const Node& node);
  /// Window pixel (origin top left, y down) to canvas point. The canvas height always
  /// fills the window height; the visible width is 1280 * w / h points.
  static Vec2 screenToCanvas(Vec2 pixel, int screenWidth, int screenHeight);

  /// The text field typing goes to (null: none); a field takes it when tapped.
  void focusText(TextField* field);
  TextField* focusedText() const;
  /// Typed text (UTF-8) for the focused field; nothing without one.
  void typeText(const std::string& utf8);
  /// Erases the last character of the focused field.
  void eraseText();
  /// The Enter key: the focused field's onSubmit, if it has one.
  void submitText();

  /// The node taps by path go to: a path from a root ("Canvas/bg/playBtn"), else the
  /// first match below any root ("bg/playBtn"). Nodes being destroyed do not count.
  Node* findNode(const std::string& path) const;

 private:
  World& world_;
  bool pressed_ = false;
  bool dragging_ = false;
  Vec2 pressPos_{};
  Vec2 lastPos_{};
  NodeHandle lastHit_;
  NodeHandle pressTarget_;  // nearest PointerHandler node at press time
  NodeHandle dragTarget_;   // nearest DragHandler node at press time
  NodeHandle focusNode_;    // the focused text field's node
};

}  // namespace engine
