/*
 * Shows the free pack and hands over to the pack window: a single accepted click fades this window
 * out and schedules the opening on the home screen, passing the callback along.
 */
#include "game/album/StartPasterPack.h"

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFields.h"

#include "engine/resources/Templates.h"

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/album/PasterReward.h"
#include "game/map/MainScene.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void StartPasterPack::awake() {
  engine::Node* freeBtn = windowPart(*this, "sheet/freeBtn");
  windowButton(*this, "sheet/freeBtn", [this] { onClick(); });
  ScreenFit::applyNarrow(windowPart(*this, "sheet"));
  Utils::popScale(&node(), 0);
  Utils::popScale(freeBtn, 0.2f);
}

void StartPasterPack::onClick() {
  // The window stays up while it fades, so without this flag a second press would schedule a
  // second pack.
  if (clicked_) return;
  clicked_ = true;
  AudioManger::getInstance().PlaySound("button", 0);
  Utils::hideTransAllAndDestroy(&node(), 0);
  // The window is gone by then: the pack opens on a call of the home screen's own.
  MainScene* m = ConstValue::main.get();
  // The callback is copied into the lambda, which uses nothing of this object, because the window
  // may be destroyed before the 0.3 s are over.
  engine().tweens().delayedCall(
      0.3f, [cb = cb_] { PasterReward::openOnHome(kPackLevel, cb); }, m ? &m->node() : nullptr);
}

void StartPasterPack::registerTemplateType() {
  using engine::Component;
  using engine::Node;
  using nlohmann::json;
  engine::Templates::registerComponent("StartPasterPack", [](Node& node, const json&, std::string&) -> Component* {
    return node.addComponent<StartPasterPack>();
  });
}

}  // namespace tarnvale
