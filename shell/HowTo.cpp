#include "shell/HowTo.h"

#include "game/results/WindowParts.h"
#include "shell/AudioManger.h"
#include "shell/ScreenFit.h"
#include "shell/Utils.h"

namespace tarnvale {

void HowTo::awake() {
  windowButton(*this, "bg/closeBtn", [this] { closeClick(); });
  ScreenFit::applyNarrow(&node());
  Utils::popScale(windowPart(*this, "bg"), 0);
}

void HowTo::closeClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  node().destroy();
}

}  // namespace tarnvale
