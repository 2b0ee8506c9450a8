#include "game/album/StartPasterPack.h"

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/album/PasterReward.h"
#include "game/map/MainScene.h"
#include "game/results/WindowParts.h"
#include "game/table/ConstValue.h"
#include "shell/AudioManger.h"
#include "shell/ScreenFit.h"
#include "shell/Utils.h"

namespace tarnvale {

void StartPasterPack::awake() {
  engine::Node* freeBtn = windowPart(*this, "root/freeBtn");
  windowButton(*this, "root/freeBtn", [this] { onClick(); });
  ScreenFit::applyNarrow(windowPart(*this, "root"));
  Utils::popScale(&node(), 0);
  Utils::popScale(freeBtn, 0.2f);
}

void StartPasterPack::onClick() {
  if (clicked_) return;
  clicked_ = true;
  AudioManger::getInstance().PlaySound("button", 0);
  Utils::hideTransAllAndDestroy(&node(), 0);
  // The window is gone by then: the pack opens on a call of the home screen's own.
  MainScene* m = ConstValue::main.get();
  engine().tweens().delayedCall(0.3f, [cb = cb_] { PasterReward::openOnHome(kPackLevel, cb); },
                                m ? &m->node() : nullptr);
}

}  // namespace tarnvale
