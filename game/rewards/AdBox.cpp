/*
 * Turns a tap on the box into an ad request, and the completion report into a short flight that
 * ends with the cards being given. Click passes this object as the receiver, onCompleteCallBack
 * schedules SuccessCal by name, and SuccessCal queues a sequence whose last callback changes the
 * round and destroys the box. The flag rewarded_ guards that path from the moment the flight is
 * queued.
 */
#include "game/rewards/AdBox.h"

#include "engine/resources/Templates.h"

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/records/DataManager.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/AudioManger.h"

namespace tarnvale {

void AdBox::awake() {
  auto* button = node().getComponent<engine::Button>();
  if (!button) button = node().addComponent<engine::Button>();
  button->addClick([this] { Click(); });
  // The name has to match the string that onCompleteCallBack passes to invoke.
  defineMethod("SuccessCal", [this] { SuccessCal(); });
}

void AdBox::Click() {
  AudioManger::getInstance().PlaySound("button", 0);
  SDKApiToolClass::getInstance().showRewardedAds(this);
  CloudSdk::CloudEvent("video_adbox_click", "level", DataManager::GetGameData().curlevel);
}

// Closing the video gives nothing by itself; the reward hangs on the completion report alone.
void AdBox::onCloseCallBack() {}

void AdBox::onCompleteCallBack() { invoke("SuccessCal", 0.1f); }

void AdBox::SuccessCal() {
  // The box gives its three cards once, however many reward reports come.
  if (rewarded_) {
    engine::logWarn("video box: a second video reward for the same box; nothing more is given");
    return;
  }
  GameControl* round = ConstValue::gameControl.get();
  if (!round) {
    engine::logWarn("video box: no round is running; its cards have nowhere to go");
    return;
  }
  // Set only after the round was found, so a report that arrives without a round does not use up
  // the box's reward.
  rewarded_ = true;
  CloudSdk::CloudEvent("video_adbox_success", "level", DataManager::GetGameData().curlevel);
  if (auto* button = node().getComponent<engine::Button>()) button->setInteractable(false);
  if (round->panel) round->panel->setActive(true);
  engine::Node* self = &node();
  engine::TweenManager& tw = engine().tweens();
  // Ends tweens still running on the box, which would otherwise pull against the hop and the
  // growth.
  tw.kill(self);
  const engine::ComponentRef<GameControl> roundRef(round);
  tw.sequence(self)
      .append(tw.jumpLocal(self, {0, 0, 0}, 250, 1, 0.5f))
      .append(tw.scale(self, 1.5f, 0.5f))
      .appendInterval(0.5f)
      .appendCallback([this, roundRef] {
        // This runs 1.5 s after the sequence starts (0.5 hop, 0.5 growth, 0.5 pause), so the round
        // may be gone by then and is looked up again through the reference.
        GameControl* g = roundRef.get();
        if (!g) return;
        engine::Effects::spawn(engine(), "Particals/starLizi", &g->node(), {0, 0, 0});
        g->alreadyShowAd = 2;
        g->Add3Card();
        // The round keeps no pointer to a box that is gone.
        if (g->adbox == &node()) g->adbox = nullptr;
        // Comes last because the lines above still use this component and its node.
        node().destroy();
      });
}

void AdBox::registerTemplateType() {
  engine::Templates::registerComponent(
      "AdBox", [](engine::Node& node, const nlohmann::json&, std::string&) -> engine::Component* {
        return node.addComponent<AdBox>();
      });
}

}  // namespace tarnvale
