/*
 * Wires the two rows of the shop page and carries a watched video to its payout: click, ad
 * callback, short timer, reward popup, then the queued sticker packs one after another. The popup
 * and pack callbacks can outlive the page, so they hold a ComponentRef and check it before calling
 * back in.
 */
#include "offers/BuyGoods.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Templates.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/rewards/MyReward.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "offers/ShopBonus.h"
#include "uikit/AudioManger.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void BuyGoods::awake() {
  windowButton(*this, std::string(kRows) + "freeCoin/videoBtn", [this] { videoClick(); });
  windowButton(*this, std::string(kRows) + "freeplay/buyBtn", [this] { freePlayClick(); });
  shopBonus::showPrice(node(), std::string(kRows) + "freeplay/buyBtn/Text", "freeplay");
  // onCompleteCallBack reaches this method by the same string, so the two must be renamed
  // together.
  defineMethod("videoSuccess", [this] { videoSuccess(); });
}

void BuyGoods::videoClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  SDKApiToolClass::getInstance().showRewardedAds(this);
  // Logged whether or not a video turns out to be ready.
  CloudSdk::CloudEvent("video_free_coin_click", "level", DataManager::GetGameData().curlevel);
}

void BuyGoods::onCompleteCallBack() { invoke("videoSuccess", 0.1f); }

void BuyGoods::videoSuccess() {
  MainScene* home = ConstValue::main.get();
  const engine::ComponentRef<BuyGoods> self(this);
  // The level 0 bonus pack is queued before the popup is given, so OnReceive finds it in the pool
  // when the popup's callback runs.
  if (shopBonus::take()) rewardPool.push_back(0);
  MyReward::give(
      {{0, kVideoCoins}},
      [self] {
        if (BuyGoods* page = self.get()) page->OnReceive();
      },
      home ? &home->node() : nullptr);
  CloudSdk::CloudEvent("video_free_coin_success", "level", DataManager::GetGameData().curlevel);
}

void BuyGoods::OnReceive() {
  MainScene* home = ConstValue::main.get();
  const engine::ComponentRef<BuyGoods> self(this);
  // The callback leads back into OnReceive, which is how a pool of several packs opens one at a
  // time.
  shopBonus::openNext(rewardPool, home ? &home->node() : nullptr, [self] {
    if (BuyGoods* page = self.get()) page->OnReceive();
  });
}

void BuyGoods::freePlayClick() {
  // As the life button: the same window, the same sound.
  if (MainScene* home = ConstValue::main.get()) home->OnLifeBtnClick();
}

void BuyGoods::registerTemplateType() {
  engine::Templates::registerComponent("BuyGoods", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<BuyGoods>();
  });
}

}  // namespace tarnvale
