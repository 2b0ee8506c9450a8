// The home screen's garden button: while the garden grows, a bar with the minutes and
// seconds left, recounted from the stored stamp every second; once grown, the bar's ready
// look, a slow pulse of the button and its sparkles ("starlizi"). Depends on the growth
// rule, the engine's scheduler and tweens.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace tarnvale {

class HarvestTimer : public engine::Component {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  HarvestTimer(std::string growingSprite, std::string readySprite)
      : tiaoSp1(std::move(growingSprite)), tiaoSp2(std::move(readySprite)) {}

  /// The countdown text (the bar's "Text").
  engine::Node* harvestTxt = nullptr;
  /// The bar under the button, drawn with tiaoSp1 while growing and tiaoSp2 when ready.
  engine::Node* tiaoImage = nullptr;
  std::string tiaoSp1;
  std::string tiaoSp2;
  /// Seconds left, as last shown.
  int totalTime = 3600;
  /// The ready pulse, while it runs.
  engine::TweenHandle dongTween;

  /// The garden was just collected: the countdown of a whole hour starts again.
  void refresh();
  /// Whether the button shows the ready look.
  bool showsReady() const { return ready_; }

  void awake() override;
  void start() override;

 private:
  void Timer();
  void showReady();
  void setText(const std::string& text);

  bool ready_ = false;
};

}  // namespace tarnvale
