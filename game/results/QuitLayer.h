// The give-up window of the round while no win streak runs ("Prefabs/quitLayer"): a dim
// backdrop, the panel and its buttons popping in; it shrinks away once the lose screen is
// open. Depends on QuitWindow and the window helpers.
#pragma once

#include <string>
#include <utility>

#include "game/results/QuitWindow.h"

namespace tarnvale {

class QuitLayer : public QuitWindow {
 public:
  /// Makes "QuitLayer" known to window templates ({"loseTemplate": path}).
  static void registerTemplateType();

  explicit QuitLayer(std::string loseTemplatePath = "Prefabs/loseLayer") : QuitWindow(std::move(loseTemplatePath)) {}
  void awake() override;

 protected:
  void afterLoseOpened() override;
};

}  // namespace tarnvale
