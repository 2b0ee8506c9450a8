// What the win and the lose screen have in common: the four amounts (matches, stars, clear
// bonus, total), the continue and video buttons, the rewarded video that pays extra coins
// 0.1 s after it is earned, and the coin shower that raises the total shown. Depends on
// the engine's widgets and scheduler, the player record and the ad facade.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Component.h"
#include "game/results/ResultRules.h"
#include "game/services/iCabkll.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace tarnvale {

class ResultScreen : public engine::Component, public iCabkll {
 public:
  engine::Text* TextMatch = nullptr;
  engine::Text* TextStar = nullptr;
  engine::Text* TextClear = nullptr;
  engine::Text* TextTotal = nullptr;
  /// The continue (return) button has been pressed.
  bool isClick = false;
  /// Coins credited when the screen opened.
  int total = 0;
  engine::Button* adBtn = nullptr;
  engine::Button* claimBtn = nullptr;

  /// The video button: asks the ad facade for a rewarded video with this screen as receiver.
  void adsClick();
  /// The reward was earned: the screen pays 0.1 s later, on its own timer ("freeCoin").
  void onCompleteCallBack() override;
  /// Slides the continue button to the middle, where it stands alone once the video is used.
  void moveBtn();

  /// The total as shown right now (it rises while the video's coins land).
  int shownTotal() const { return shownTotal_; }
  /// The video's coins have been paid on this screen.
  bool videoPaid() const { return videoPaid_; }

  void awake() override;

 protected:
  /// "video_win" or "video_lose": prefix of the click and success events.
  explicit ResultScreen(std::string videoEvent) : videoEvent_(std::move(videoEvent)) {}

  void showAmounts(const RoundAmounts& a);
  /// The paying half of freeCoin, shared by both screens: success event, coins credited and
  /// saved, the video button shrinks away (then `afterHidden`), the continue button slides
  /// over, and `coins` coins fly in, each raising the total by `step`. False when this
  /// screen has already paid its video.
  bool payVideo(int amount, int coins, int step, std::function<void()> afterHidden);
  virtual void freeCoin() = 0;

 private:
  std::string videoEvent_;
  int shownTotal_ = 0;
  bool videoPaid_ = false;
};

}  // namespace tarnvale
