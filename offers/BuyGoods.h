// The home shop's free coins ("Prefabs/shopPage" on the home screen's shop page): a video
// button that, once the video is watched to its end, pays 1000 coins through the reward
// popup. A closed-early video pays nothing; with no video ready the ad facade shows its
// no-video toast. Depends on the ad facade, the reward popup, the records and analytics.
#pragma once

#include <deque>

#include "engine/scene/Component.h"
#include "services/iCabkll.h"

namespace tarnvale {

class BuyGoods : public engine::Component, public iCabkll {
 public:
  /// Coins of one watched video.
  static constexpr int kVideoCoins = 1000;

  /// Sticker pack levels still to open after the popup (first in, first out); nothing
  /// fills it until the album is in the game.
  std::deque<int> rewardPool;

  /// The video button: asks for a rewarded video with this page as receiver.
  void videoClick();
  /// The reward was earned: videoSuccess runs 0.1 s later on this page's own timer.
  void onCompleteCallBack() override;
  void onCloseCallBack() override {}
  /// Opens the reward popup with the video's coins on the home screen.
  void videoSuccess();
  /// After the popup: the next sticker pack of rewardPool, while there is one.
  void OnReceive();

  void awake() override;

  /// Makes "BuyGoods" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
