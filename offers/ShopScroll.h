// The home shop's vertical list inside the home screen's paged view: one drag either turns
// the page or scrolls the list, decided by the drag's first step. A step strictly between
// 45 and 135 degrees from straight up is sideways: the whole drag goes to the page view and
// the list stays still; any other step scrolls the list and the page view stays still.
// Depends on the engine's scroll view and the home screen's PageView.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace engine {
class ScrollView;
}

namespace tarnvale {

class PageView;

class ShopScroll : public engine::Component, public engine::DragHandler {
 public:
  enum class Direction { Open, Sideways, Vertical };

  /// Which way a drag goes from its first step `step` (y up); a step of no length leaves it open.
  static Direction decide(engine::Vec2 step);

  /// The page view's scroll area, which sideways drags move.
  engine::ScrollView* anotherScrollRect() const;
  Direction direction() const { return direction_; }

  void onBeginDrag(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;

  void awake() override;
  void start() override;

  static void registerTemplateType();

 private:
  PageView* pageView() const;
  engine::ScrollView* list_ = nullptr;
  Direction direction_ = Direction::Open;
};

}  // namespace tarnvale
