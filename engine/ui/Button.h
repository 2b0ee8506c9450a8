// A tappable node: runs its click handlers when the player presses and releases over it.
// Needs a raycast target on the node or below it (an Image or an InputBlocker).
#pragma once

#include <functional>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace engine {

class Button final : public Component, public PointerHandler {
 public:
  /// A button that is not interactable still catches its taps but does nothing with them.
  void setInteractable(bool on) { interactable_ = on; }
  bool interactable() const { return interactable_; }

  /// Adds a handler; handlers run in the order they were added.
  void addClick(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
  void clearClicks() { handlers_.clear(); }
  size_t clickCount() const { return handlers_.size(); }
  /// Acts as a tap would: runs the handlers when interactable and active.
  void click();

  /// Held down right now (the renderer may darken it).
  bool pressed() const { return pressed_; }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;

 private:
  std::vector<std::function<void()>> handlers_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
