/*
 * Runs a gift window from its opening to its closing: awake collects the parts and schedules
 * OpenBox, SetReward credits the player, OpenBox shows the result, and closeClick shrinks the
 * parts and reports back. The opener should call SetReward within the 0.5 s before OpenBox, which
 * shows the first shown_ items and copies the new totals to the map's counters. rewards and homes_
 * run in parallel by index, and credited_ and closing_ make their steps happen once.
 */
#include "game/rewards/GiftBox.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/rewards/ChestLook.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void GiftBox::awake() {
  engine::Node* root = windowPart(*this, "sheet");
  for (int i = 0; i < itemCount_; ++i) {
    engine::Node* item = windowPart(*this, "sheet/rewards/item" + std::to_string(i));
    rewards.push_back(item);
    // Read now, while the item still stands where the template put it; jumpItemsOut later moves it
    // into the chest and needs this place as the target.
    homes_.push_back(item->localPosition());
    item->setActive(false);  // each jumps out of the chest when it opens
  }
  title = windowPart(*this, "sheet/title");
  okBtn = windowPart(*this, "sheet/okBtn");
  box = windowPart(*this, "sheet/box");
  okBtn->setActive(false);
  windowButton(*this, "sheet/okBtn", [this] { closeClick(); });
  defineMethod("OpenBox", [this] { OpenBox(); });

  ScreenFit::applyNarrow(root);
  openChestWindow(windowPart(*this, "bg"), title, box);
  invoke("OpenBox", 0.5f);
}

void GiftBox::SetReward(const RewardList& dicts) {
  // The opener hands the list over once; crediting it again would pay the gift twice.
  if (credited_) {
    engine::logWarn(who_ + ": the rewards were handed over again; nothing more is credited");
    return;
  }
  // Set before the list is looked at, so even an empty list counts as the one hand-over.
  credited_ = true;
  rewardDicts = dicts;
  if (dicts.size() > rewards.size())
    engine::logWarn(who_ + ": " + std::to_string(dicts.size()) + " rewards for " + std::to_string(rewards.size()) +
                    " items; the rest are credited without an item");
  // Two rewards for three items give 2, and the third item stays hidden. Four rewards give 3,
  // while the loop below still credits the fourth.
  shown_ = std::min(dicts.size(), rewards.size());
  for (size_t i = 0; i < dicts.size(); ++i) {
    const auto [kind, amount] = dicts[i];
    if (i < rewards.size())
      if (engine::Node* num = rewards[i]->find("num"))
        if (auto* t = num->getComponent<engine::Text>()) t->setText("x" + std::to_string(amount));
    credit(kind, amount);
  }
  // Called once after all kinds are added, at the hand-over and not at closing, so the credit does
  // not depend on how long the window stays open.
  DataManager::SetGameData();
}

void GiftBox::credit(int kind, int amount) {
  // The subclass decides which kinds are paid here. A refused kind is skipped quietly, though its
  // item already shows the amount.
  if (!credits(kind)) return;
  if (amount < 0) {
    // A reward never takes anything away.
    engine::logWarn(who_ + ": reward kind " + std::to_string(kind) + " has the amount " + std::to_string(amount) +
                    "; nothing is credited for it");
    return;
  }
  GameData& data = DataManager::GetGameData();
  switch (kind) {
    case 0: data.coin += amount; break;
    case 1: data.life += amount; break;
    case 2: data.tool_wild += amount; break;
    default: break;
  }
}

void GiftBox::OpenBox() {
  AudioManger::getInstance().PlaySound("box_open", 0);
  Utils::popScale(okBtn, 0.8f);
  // The counters are refreshed here and not in SetReward, so the new totals appear as the chest
  // opens. Without a map this is skipped; the record already holds the amounts.
  if (MainScene* m = ConstValue::main.get()) {
    const GameData& data = DataManager::GetGameData();
    m->RefreshCoin(data.coin);
    m->RefreshLife(data.life);
  }
  playClip(box, "openBox01");
  jumpItemsOut({rewards.begin(), rewards.begin() + static_cast<std::ptrdiff_t>(shown_)}, homes_);
}

void GiftBox::closeClick() {
  // The window stays for another second after the first press, and further presses in that time
  // must not start the closing again.
  if (closing_) return;
  closing_ = true;
  AudioManger::getInstance().PlaySound("button", 0);
  // A press within the first 0.5 s would otherwise let OpenBox pop the items and button up while
  // the window is closing.
  cancelInvoke("OpenBox");
  for (size_t i = 0; i < shown_; ++i) {
    if (!rewards[i]->activeSelf()) continue;  // closed before the chest opened
    stopTweens(rewards[i]);
    Utils::hideScale(rewards[i], {}, 0.2f + 0.1f * static_cast<float>(i));
  }
  // Ends pops still growing, which would work against the shrinking that follows.
  for (engine::Node* part : {box, title, okBtn}) stopTweens(part);
  Utils::hideScale(box, {}, 0.4f);
  Utils::hideScale(title, {}, 0.1f);
  Utils::hideScale(okBtn, {}, 0);
  engine().tweens().delayedCall(
      1.0f,
      [this] {
        // The callback is moved out of the member and run while the window still exists;
        // destroying the node comes last because this function belongs to it.
        if (auto call = std::move(cb)) call();
        node().destroy();
      },
      &node());
}

}  // namespace tarnvale
