// What the round's two give-up windows share (QuitLayer, QuitStreak; opened by the settings
// corner's quit button). Giving up saves the round's mission progress and either goes
// straight home (no match made) or opens the lose screen over the board, which pays the
// round's coins. Closing lets the round go on. Depends on the round controller, the
// missions, analytics and the lose screen.
#pragma once

#include <string>
#include <utility>

#include "engine/scene/Component.h"

namespace tarnvale {

class QuitWindow : public engine::Component {
 public:
  /// The lose screen's template.
  std::string loseTemplate = "Prefabs/loseLayer";
  /// Give-up has been pressed.
  bool isClick = false;

  /// Gives the round up (only the first press counts).
  void continueClick();
  /// Plays "button" and closes the window; the round goes on.
  void closeClick();

 protected:
  explicit QuitWindow(std::string loseTemplatePath) : loseTemplate(std::move(loseTemplatePath)) {}
  /// What this window does first when the round is given up (the streak cut).
  virtual void beforeGiveUp() {}
  /// What this window does once the lose screen is open.
  virtual void afterLoseOpened() {}
  /// Wires "continueBtn", "closeBtn" and "adsBtn" under `buttons` ("content/" or "bg/").
  void wireButtons(const std::string& buttons);
};

}  // namespace tarnvale
