// The home shop page ("Prefabs/shopPage", page 0 of the home screen): the free coins of a
// watched video, 1000 through the reward popup, with today's sticker pack bonus from level
// 13 on, and the free-play offer for sale. A closed-early video pays nothing; with no video
// ready the ad facade shows its no-video toast. Its list hands sideways drags to the page
// view (ShopScroll). Depends on the ad facade, the reward popup, the album's pack window,
// the records and analytics.
#pragma once

#include <deque>

#include "engine/scene/Component.h"
#include "game/services/iCabkll.h"

namespace tarnvale {

class BuyGoods : public engine::Component, public iCabkll {
 public:
  /// Coins of one watched video.
  static constexpr int kVideoCoins = 1000;
  /// Where the rows stand on the page.
  static constexpr const char* kRows = "list/content/";

  /// Sticker pack levels still to open after the popup (first in, first out).
  std::deque<int> rewardPool;

  /// The video button: asks for a rewarded video with this page as receiver.
  void videoClick();
  /// The reward was earned: videoSuccess runs 0.1 s later on this page's own timer.
  void onCompleteCallBack() override;
  void onCloseCallBack() override {}
  /// The video's coins through the reward popup on the home screen, and today's bonus pack.
  void videoSuccess();
  /// After the popup: the next sticker pack of rewardPool, while there is one.
  void OnReceive();
  /// The free-play row: its offer window.
  void freePlayClick();

  void awake() override;

  /// Makes "BuyGoods" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
