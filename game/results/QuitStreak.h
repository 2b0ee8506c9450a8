// The give-up window of the round while a win streak runs ("Prefabs/quitStreak"): it warns
// how far giving up drops the streak, cuts it when confirmed, and stays in place under the
// lose screen. Depends on QuitWindow, the time-keyed record and the window helpers.
#pragma once

#include <string>
#include <utility>

#include "game/results/QuitWindow.h"

namespace tarnvale {

class QuitStreak : public QuitWindow {
 public:
  /// Makes "QuitStreak" known to window templates ({"loseTemplate": path}).
  static void registerTemplateType();

  explicit QuitStreak(std::string loseTemplatePath = "Prefabs/loseLayer") : QuitWindow(std::move(loseTemplatePath)) {}
  void awake() override;

 protected:
  void beforeGiveUp() override;
};

}  // namespace tarnvale
