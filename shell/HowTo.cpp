/*
 * Wires the close button of a window built from a template, fits it to narrow screens and pops it
 * in; closing plays the click and destroys the window's own node.
 */
#include "shell/HowTo.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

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

void HowTo::registerTemplateType() {
  engine::Templates::registerComponent(
      "HowTo", [](engine::Node& node, const nlohmann::json&, std::string&) { return node.addComponent<HowTo>(); });
}

}  // namespace tarnvale
