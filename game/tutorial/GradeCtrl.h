// The guide overlay's component ("Prefabs/grade"): a dark layer with a highlight window,
// a pointing arrow, a text box and an optional tap-to-continue. It only draws; what the
// player may touch is decided by the round. Depends on the engine's widgets and tweens.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace tarnvale {

class GradeCtrl : public engine::Component {
 public:
  /// Registers "GradeCtrl" as a template component type.
  static void registerTemplateType();
  /// Makes the overlay from `templatePath` under `parent`, scaled down with the layout on
  /// screens narrower than 9:16, as the home and the round guides both show it; null when
  /// the template cannot be made.
  static GradeCtrl* create(engine::Engine& e, const std::string& templatePath, engine::Node& parent);

  /// The overlay's image with a button; catches taps only after SetCanClick.
  engine::Node* panel = nullptr;
  engine::Node* text = nullptr;
  engine::Node* textBg = nullptr;
  /// The highlight window cut out of the dark layer.
  engine::Node* maskObject = nullptr;
  engine::Node* jiantou = nullptr;
  /// Run when the overlay is tapped.
  std::function<void()> call;

  void awake() override;

  void setText(const std::string& txt);
  void setMaskPosAndRect(engine::Vec2 pos, engine::Vec2 size);
  void setTextPos(engine::Vec2 pos);
  /// Moves the arrow's point to `pos` (the template pivots the arrow on its point, so a turn
  /// keeps it there) and turns it: 1 upside down, 2 mirrored, 3 both, 4 as drawn, other: unchanged.
  void setJiantouPos(engine::Vec2 pos, int dir);
  /// Lets the overlay catch taps: a tap runs `cb`, plays "button" and destroys the overlay.
  void SetCanClick(std::function<void()> cb);
  void PanelClick();
  /// Fades the arrow, the text and its box in over 0.5 s.
  void show();
  void remove() {}

 private:
  engine::Node* part(const char* path);
};

}  // namespace tarnvale
