/*
 * Routes each drag to one of two scroll views by freezing the other. onBeginDrag informs the page
 * side at once, the first step that has a length fixes direction_, and later steps follow that
 * choice until onEndDrag unfreezes both views and reopens it. The page view is looked up anew on
 * each call and may be null, in which case its calls are skipped.
 */
#include "offers/ShopScroll.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/ScrollView.h"
#include "game/map/PageView.h"
#include "game/table/ConstValue.h"
#include "uikit/ScreenFit.h"

namespace tarnvale {

ShopScroll::Direction ShopScroll::decide(engine::Vec2 step) {
  const float length = std::hypot(step.x, step.y);
  // A step of no length has no angle, and the division below would be by zero.
  if (length <= 0) return Direction::Open;
  // The angle between the step and straight up (0, 1).
  const float degrees = std::acos(std::clamp(step.y / length, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
  // Step (4, 3) has length 5 and lies about 53 degrees from up, so it is Sideways; (3, 4) gives
  // about 37, so it is Vertical. Straight down is 180 degrees, also Vertical.
  return degrees > 45.0f && degrees < 135.0f ? Direction::Sideways : Direction::Vertical;
}

void ShopScroll::start() {
  // The list's own scroll view comes after this component, so that each drag step is
  // decided here before the list moves.
  list_ = node().getComponent<engine::ScrollView>();
  if (!list_) engine::logWarn("shop list: \"" + node().name() + "\" has no scroll view; it does not scroll");
}

void ShopScroll::awake() {
  // On a screen wider than the canvas the list spans the page's width.
  if (ScreenFit::isWide(engine())) {
    const engine::Vec2 size = node().size();
    node().setSize({ScreenFit::factor(engine()) * 720.0f, size.y});
  }
}

PageView* ShopScroll::pageView() const { return ConstValue::pageView.get(); }

engine::ScrollView* ShopScroll::anotherScrollRect() const {
  PageView* view = pageView();
  return view ? view->rect : nullptr;
}

void ShopScroll::onBeginDrag(const engine::PointerEvent& e) {
  direction_ = Direction::Open;
  // The page side gets the start before the direction is known, so that a drag found to be
  // sideways has already begun there.
  if (engine::ScrollView* other = anotherScrollRect()) other->onBeginDrag(e);
  if (PageView* view = pageView()) view->onBeginDrag(e);
}

void ShopScroll::onDrag(const engine::PointerEvent& e) {
  if (direction_ == Direction::Open) {
    direction_ = decide(e.delta);
    if (direction_ == Direction::Open) return;
    if (direction_ == Direction::Sideways) {
      if (list_) list_->setFrozen(true);
    } else if (engine::ScrollView* other = anotherScrollRect()) {
      other->setFrozen(true);
    }
  }
  // The deciding step falls through to here, so a sideways drag does not lose its first movement.
  if (direction_ == Direction::Sideways)
    if (engine::ScrollView* other = anotherScrollRect()) other->onDrag(e);
}

void ShopScroll::onEndDrag(const engine::PointerEvent& e) {
  engine::ScrollView* other = anotherScrollRect();
  if (other) {
    // Both views are released whatever the direction was; one left frozen would stay still on the
    // next drag.
    other->setFrozen(false);
    other->onEndDrag(e);
  }
  if (PageView* view = pageView()) view->onEndDrag(e);
  if (list_) list_->setFrozen(false);
  direction_ = Direction::Open;
}

void ShopScroll::registerTemplateType() {
  engine::Templates::registerComponent("ShopScroll", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<ShopScroll>();
  });
}

}  // namespace tarnvale
