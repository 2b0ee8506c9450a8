/*
 * Runs a window frame with a close button: on waking it wires the button and pops the frame in,
 * and on closing it calls the stored callback before the node goes.
 */
#include "game/map/WindowFrame.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"
#include "game/results/WindowParts.h"
#include "shell/AudioManger.h"
#include "shell/ScreenFit.h"
#include "shell/Utils.h"

namespace tarnvale {

void WindowFrame::awake() {
  windowButton(*this, "bg/closeBtn", [this] { closeClick(); });
  ScreenFit::applyNarrow(&node());
  Utils::popScale(windowPart(*this, "bg"), 0);
}

void WindowFrame::closeClick() {
  // A second tap while the frame goes must not call the caller back twice.
  if (closed_) return;
  closed_ = true;
  AudioManger::getInstance().PlaySound("button", 0);
  // Moved into a local first, so the function object outlives any change the call makes to the
  // frame.
  if (auto cb = std::move(callBack_)) cb();
  node().destroy();
}

void WindowFrame::registerTemplateType() {
  engine::Templates::registerComponent("WindowFrame", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<WindowFrame>();
  });
}

}  // namespace tarnvale
