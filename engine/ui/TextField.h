// A one-line field the player types into, on a node with a Text: a tap gives it the focus
// (Input::focusText), typed text and erasing reach the focused field (Input::typeText,
// Input::eraseText), and its Text shows the value with a caret, or the placeholder while
// empty. The front end forwards the keyboard; tests type through Input.
#pragma once

#include <functional>
#include <string>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace engine {

class Text;

class TextField : public Component, public PointerHandler {
 public:
  /// The most characters (UTF-8 code points) the value holds; more typing is ignored.
  size_t maxChars = 16;
  /// Shown while the value is empty.
  std::string placeholder;
  /// Called after every change of the value.
  std::function<void(const std::string&)> onChange;
  /// Called when the player ends the typing with the Enter key (the form's OK).
  std::function<void()> onSubmit;

  const std::string& value() const { return value_; }
  void setValue(std::string value);
  /// Adds typed text; control characters are dropped, the length stays within maxChars.
  void insert(const std::string& utf8);
  /// Removes the last character.
  void erase();
  bool focused() const;
  /// Shows the value (with the caret while focused) or the placeholder.
  void redraw();

  void awake() override;
  void onPointerClick(const PointerEvent& e) override;
  void onDestroy() override;

 private:
  Text* text_ = nullptr;
  std::string value_;
};

}  // namespace engine
