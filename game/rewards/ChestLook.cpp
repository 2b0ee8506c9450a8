/*
 * Queues the opening, item and chest animations on the nodes it is given and returns at once. It
 * keeps no state: the tweens belong to the nodes, which is why stopTweens can end them from
 * outside.
 */
#include "game/rewards/ChestLook.h"

#include "engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "uikit/AudioManger.h"
#include "uikit/Utils.h"

namespace tarnvale {

void openChestWindow(engine::Node* backdrop, engine::Node* title, engine::Node* box) {
  if (backdrop)
    if (auto* image = backdrop->getComponent<engine::Image>()) Utils::popTrans(image, 0);
  Utils::popScale(title, 0);
  Utils::popScale(box, 0.1f);
}

void jumpItemsOut(const std::vector<engine::Node*>& items, const std::vector<engine::Vec3>& homes) {
  // Items and homes are paired by index and the shorter list ends the loop, so a caller may pass
  // fewer items than homes.
  for (size_t i = 0; i < items.size() && i < homes.size(); ++i) {
    engine::Node* item = items[i];
    if (!item) continue;
    stopTweens(item);
    // Item 2 waits 0.2 + 0.2 = 0.4 s and lands at 0.9 s. The same delay goes to popScale below, so
    // growth and jump start together.
    const float delay = 0.2f + 0.1f * static_cast<float>(i);
    item->setLocalPosition(kItemsFrom);
    engine::TweenManager& tw = item->engine().tweens();
    tw.sequence(item)
        .appendInterval(delay)
        .appendCallback([] { AudioManger::getInstance().PlaySound("chest_card", 0); })
        .append(tw.jumpLocal(item, homes[i], 200, 1, 0.5f).setEase(engine::Ease::Linear));
    Utils::popScale(item, delay);
  }
}

void dropChest(engine::Node* box) {
  if (!box) return;
  engine::TweenManager& tw = box->engine().tweens();
  tw.sequence(box).appendInterval(0.4f).append(tw.moveLocalY(box, kChestLandY, 0.3f).setEase(engine::Ease::InSine));
}

void stopTweens(engine::Node* node) {
  if (node) node->engine().tweens().kill(node);
}

}  // namespace tarnvale
