// The component on a rewarded-video button: an endless gentle pulse, and its art switched
// between the once-a-day bonus look (the button's own sprite) and the plain video look
// `adSp2`. Depends on the tweens, the time-keyed record (adsDay) and ConstValue.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace tarnvale {

class AdBtnCtrl : public engine::Component {
 public:
  /// Sprite path of the plain watch-a-video art.
  std::string adSp2;
  /// Pulse the button.
  bool isDong = true;
  /// The button shows the bonus look and must switch to adSp2 once the bonus is used.
  bool isChange = false;

  /// Makes "AdBtnCtrl" known to window templates ({"adSp2": ..., "isDong": ...}).
  static void registerTemplateType();

  void update(float dt) override;

 private:
  /// The button has just come on screen: pulse, and pick the art for today.
  void onShown();
  void showPlain();

  engine::TweenHandle pulse_;
  uint64_t lastFrame_ = 0;
  bool seen_ = false;
};

}  // namespace tarnvale
