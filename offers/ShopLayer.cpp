/*
 * Wires the shop window's buttons and pays out a watched video in stages. A finished ad reaches
 * onCompleteCallBack, which delays videoSuccess; that queues today's pack if one is due and opens
 * the coin popup, whose callback enters OnReceive to open the queued packs one by one. Popups and
 * packs are parented to the round's node, not to this window, so their callbacks hold a
 * ComponentRef and do nothing once the shop is gone.
 */
#include "offers/ShopLayer.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Text.h"
#include "game/records/DataManager.h"
#include "game/rewards/MyReward.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "offers/ShopBonus.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void ShopLayer::awake() {
  if (ScreenFit::isNarrow(engine())) {
    const float a = ScreenFit::factor(engine());
    node().setLocalScale({a, a, 1});
  }
  text_Coin = windowText(*this, "bg/coin/Text");
  windowButton(*this, "bg/freeCoin/videoBtn", [this] { videoClick(); });
  windowButton(*this, "bg/closeBtn", [this] { close(); });
  windowButton(*this, "bg/add5Pack/buyBtn", [this] { add5PackClick(); });
  windowButton(*this, "bg/wildPack/buyBtn", [this] { wildPackClick(); });
  shopBonus::showPrice(node(), "bg/add5Pack/buyBtn/Text", "5cards");
  shopBonus::showPrice(node(), "bg/wildPack/buyBtn/Text", "wildcard");
  // onCompleteCallBack invokes the method by this name, so the two strings must match.
  defineMethod("videoSuccess", [this] { videoSuccess(); });
  refreshCoin();
  Utils::popScale(node().find("bg"), 0);
}

void ShopLayer::refreshCoin() {
  if (text_Coin) text_Coin->setText(Utils::FormatMoney(DataManager::GetGameData().coin));
}

void ShopLayer::videoClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  SDKApiToolClass::getInstance().showRewardedAds(this);
  CloudSdk::CloudEvent("video_free_coin_click", "level", DataManager::GetGameData().curlevel);
}

void ShopLayer::onCompleteCallBack() { invoke("videoSuccess", 0.1f); }

void ShopLayer::videoSuccess() {
  GameControl* round = ConstValue::gameControl.get();
  const engine::ComponentRef<ShopLayer> self(this);
  // Queued before the popup is made, so OnReceive already finds the pack when the popup's callback
  // runs.
  if (shopBonus::take()) rewardPool.push_back(0);
  MyReward::give(
      {{0, shopBonus::kVideoCoins}},
      [self] {
        if (ShopLayer* shop = self.get()) shop->OnReceive();
      },
      round ? &round->node() : nullptr);
  CloudSdk::CloudEvent("video_free_coin_success", "level", DataManager::GetGameData().curlevel);
  refreshCoin();
}

void ShopLayer::OnReceive() {
  GameControl* round = ConstValue::gameControl.get();
  const engine::ComponentRef<ShopLayer> self(this);
  // Each pack window that goes calls OnReceive again, until the pool is empty. With no round the
  // parent is null, and openNext returns false and keeps the queue.
  shopBonus::openNext(rewardPool, round ? &round->node() : nullptr, [self] {
    if (ShopLayer* shop = self.get()) shop->OnReceive();
  });
}

void ShopLayer::close() {
  AudioManger::getInstance().PlaySound("button", 0);
  node().destroy();
}

void ShopLayer::add5PackClick() {
  // The offer window belongs to the round, so without a running round the press does nothing.
  if (GameControl* round = ConstValue::gameControl.get()) round->ShowPack(1);
}

void ShopLayer::wildPackClick() {
  if (GameControl* round = ConstValue::gameControl.get()) round->ShowPack(2);
}

void ShopLayer::registerTemplateType() {
  engine::Templates::registerComponent("ShopLayer", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<ShopLayer>();
  });
}

}  // namespace tarnvale
