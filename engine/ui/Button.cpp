#include "engine/ui/Button.h"

namespace engine {

void Button::click() {
  if (!interactable_ || !isActiveAndEnabled() || node().destroyPending()) return;
  // A handler may add handlers or close the window; run the list as it was.
  const auto handlers = handlers_;
  for (const auto& fn : handlers)
    if (fn) fn();
}

void Button::onPointerDown(const PointerEvent&) { pressed_ = interactable_; }

void Button::onPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace engine
