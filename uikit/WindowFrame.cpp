#include "uikit/WindowFrame.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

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
  if (auto cb = std::move(callBack_)) cb();
  node().destroy();
}

engine::Node* WindowFrame::open(const std::string& path, engine::Node* parent, const std::string& who) {
  engine::Engine& e = engine::Engine::current();
  if (e.resources().hasText(path)) return e.templates().instantiate(path, parent);
  engine::logInfo(who + ": window \"" + path + "\" is not in the game yet; only its frame opens, with nothing inside");
  engine::Node* frame = e.templates().instantiate(kTemplate, parent);
  // Named after the window it stands for, so the screen's tree tells which one was asked for.
  if (frame) frame->setName(path.substr(path.rfind('/') + 1));
  return frame;
}

void WindowFrame::registerTemplateType() {
  engine::Templates::registerComponent("WindowFrame", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<WindowFrame>();
  });
}

}  // namespace tarnvale
