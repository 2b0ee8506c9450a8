// The lose screen ("Prefabs/loseLayer"), opened over the board when a round with at least
// one match is given up. It pays the coins of the plays made and 50 per star, offers a
// video for 200 more coins, and on return breaks the chest (with an interstitial after
// level 10 unless the video was watched here) and goes home. Depends on the records, the
// missions, the ad facade, the sound player and the fades.
#pragma once

#include "game/results/ResultScreen.h"

namespace engine {
class Node;
}  // namespace engine

namespace tarnvale {

class LoseLayer : public ResultScreen {
 public:
  /// Makes "LoseLayer" known to window templates.
  static void registerTemplateType();

  LoseLayer() : ResultScreen("video_lose") {}

  /// Shown once the video's reward has been given ("bg/free").
  engine::Node* free = nullptr;
  /// The video's reward was given on this screen (no interstitial follows then).
  bool isPlayAd = false;

  /// Pays the given-up round; called once, right after the screen is made.
  void setLoseData(int star, int matches);
  /// The return button (only the first press counts).
  void retry();
  void onCloseCallBack() override {}

  void winGuang();
  void jump();

  void awake() override;

 protected:
  void freeCoin() override;
};

}  // namespace tarnvale
