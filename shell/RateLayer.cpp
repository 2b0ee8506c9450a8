/*
 * Asks for a rating in a window with three buttons. A good answer sets a flag in the time record,
 * saves it and opens the store page; the bad answer and the close button share one path that
 * records nothing. Each way ends by destroying the window.
 */
#include "shell/RateLayer.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"
#include "game/records/TimeManger.h"
#include "game/services/StatsSdk.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void RateLayer::awake() {
  windowButton(*this, "bg/goodBtn", [this] { goodRate(); });
  windowButton(*this, "bg/badBtn", [this] { badRate(); });
  windowButton(*this, "bg/closeBtn", [this] { badRate(); });
  ScreenFit::applyNarrow(&node());
  Utils::popScale(windowPart(*this, "bg"), 0);
  AudioManger::getInstance().PlaySound("button", 0);
}

void RateLayer::goodRate() {
  TimeManger::GetTimeInfo().isRate = true;
  // Saved before the store page opens, so the answer does not depend on the player coming back.
  TimeManger::SetTimeInfo();
  AudioManger::getInstance().PlaySound("button", 0);
  StatsSdk::openAPPinMarket();
  node().destroy();
}

void RateLayer::badRate() {
  AudioManger::getInstance().PlaySound("button", 0);
  node().destroy();
}

void RateLayer::registerTemplateType() {
  engine::Templates::registerComponent("RateLayer", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<RateLayer>();
  });
}

}  // namespace tarnvale
