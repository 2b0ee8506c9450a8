#include "offers/BuyGoods.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "game/map/MainScene.h"
#include "game/records/DataManager.h"
#include "game/rewards/MyReward.h"
#include "game/services/CloudSdk.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void BuyGoods::awake() {
  windowButton(*this, "freeCoin/videoBtn", [this] { videoClick(); });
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
  MyReward::give(
      {{0, kVideoCoins}},
      [self] {
        if (BuyGoods* page = self.get()) page->OnReceive();
      },
      home ? &home->node() : nullptr);
  CloudSdk::CloudEvent("video_free_coin_success", "level", DataManager::GetGameData().curlevel);
}

void BuyGoods::OnReceive() {
  if (rewardPool.empty()) return;
  // The sticker packs open with the album; until then nothing is put in the pool.
  engine::logInfo("shop: a sticker pack of level " + std::to_string(rewardPool.front()) +
                  " waits for the album, which is not in the game yet");
  rewardPool.pop_front();
}

void BuyGoods::registerTemplateType() {
  engine::Templates::registerComponent("BuyGoods", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<BuyGoods>();
  });
}

}  // namespace tarnvale
