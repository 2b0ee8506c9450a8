/*
 * Keeps the home button in step with the garden. On start it takes its look from currentHarvest;
 * while the field grows, Timer recounts each second and hands over to showReady once it is grown.
 * The garden window calls refresh after a collection, which returns the button to the growing
 * look.
 */
#include "game/garden/HarvestTimer.h"

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garden/HarvestRules.h"
#include "game/table/ConstValue.h"

namespace tarnvale {

void HarvestTimer::awake() {
  tiaoImage = node().childNamed("tiao");
  harvestTxt = tiaoImage ? tiaoImage->childNamed("Text") : nullptr;
  defineMethod("Timer", [this] { Timer(); });
}

void HarvestTimer::start() {
  const HarvestGrowth g = currentHarvest();
  if (g.ready) {
    showReady();
    return;
  }
  ready_ = false;
  totalTime = g.remaining;
  setText(harvestCountdown(totalTime));
  invokeRepeating("Timer", 1, 1);
}

void HarvestTimer::setText(const std::string& text) {
  if (!harvestTxt) return;
  harvestTxt->setActive(true);
  if (auto* t = harvestTxt->getComponent<engine::Text>()) t->setText(text);
}

void HarvestTimer::Timer() {
  const HarvestGrowth g = currentHarvest();
  totalTime = g.remaining;
  if (g.ready) {
    cancelInvoke("Timer");
    showReady();
    return;
  }
  setText(harvestCountdown(totalTime));
}

void HarvestTimer::showReady() {
  ready_ = true;
  totalTime = 0;
  if (harvestTxt) harvestTxt->setActive(false);
  if (auto* image = tiaoImage ? tiaoImage->getComponent<engine::Image>() : nullptr) image->setSprite(tiaoSp2);
  // showReady may run while the pulse is still going; this test keeps a second endless sequence
  // off the same scale.
  if (!dongTween.isActive()) {
    engine::TweenManager& tw = engine().tweens();
    dongTween = tw.sequence(&node())
                    .append(tw.scale(&node(), 1.05f, 0.6f))
                    .append(tw.scale(&node(), 1.0f, 0.6f))
                    .setLoops(-1)
                    .handle();
  }
  if (engine::Node* sparkles = node().childNamed("starlizi")) sparkles->setActive(true);
}

// The new stamp must be stored before this call: Timer recounts from it a second later, and an old
// one would bring the ready look back.
void HarvestTimer::refresh() {
  ready_ = false;
  totalTime = ConstValue::HARVEST_TIME;
  setText(harvestCountdown(totalTime));
  if (auto* image = tiaoImage ? tiaoImage->getComponent<engine::Image>() : nullptr) image->setSprite(tiaoSp1);
  cancelInvoke("Timer");
  invokeRepeating("Timer", 1, 1);
  dongTween.kill();
  // The pulse can be stopped anywhere between 1 and 1.05, so x and y are set back to 1.
  node().setLocalScale({1, 1, node().localScale().z});
  if (engine::Node* sparkles = node().childNamed("starlizi")) sparkles->setActive(false);
}

}  // namespace tarnvale
