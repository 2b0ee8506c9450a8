// The round's shop ("Prefabs/shop"), opened when a tool is pressed without enough coins:
// the coin balance, the free coins of a watched video (1000 through the reward popup on the
// round, with today's sticker pack bonus from level 13 on), and the round's two offers for
// sale. Depends on the ad facade, the reward popup, the album's pack window, the round's
// controller and the records.
#pragma once

#include <deque>

#include "engine/scene/Component.h"
#include "game/services/iCabkll.h"

namespace engine {
class Text;
}

namespace tarnvale {

class ShopLayer : public engine::Component, public iCabkll {
 public:
  /// The coin display ("bg/coin/Text").
  engine::Text* text_Coin = nullptr;
  /// Sticker pack levels still to open after the popup (first in, first out).
  std::deque<int> rewardPool;

  void videoClick();
  /// The reward was earned: videoSuccess runs 0.1 s later on this window's own timer.
  void onCompleteCallBack() override;
  void onCloseCallBack() override {}
  /// The video's coins through the reward popup on the round, and today's bonus pack.
  void videoSuccess();
  void OnReceive();
  /// The close button.
  void close();
  /// The rows of the round's offers: their windows over the round.
  void add5PackClick();
  void wildPackClick();
  /// Shows the balance.
  void refreshCoin();

  void awake() override;

  static void registerTemplateType();
};

}  // namespace tarnvale
