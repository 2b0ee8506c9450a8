// The win window ("Prefabs/winLayer"), opened by the round over the cleared board. It
// credits the win when the round hands it the stars and coins (coins, the level advance,
// the win missions, the streak's count), shows the amounts with the stars popping in,
// offers a video for 300 more coins, and on continue breaks the chest and goes home.
// Depends on the records, the missions, the ad facade, the sound player and the fades.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "game/results/ResultScreen.h"
#include "game/table/GameControl.h"

namespace engine {
class Animator;
}  // namespace engine

namespace tarnvale {

class WinLayer : public ResultScreen, public WinDataReceiver {
 public:
  /// Makes "WinLayer" known to window templates ({"delayTime": seconds}).
  static void registerTemplateType();

  /// `breakDelay`: seconds from the continue press to the chest breaking open.
  explicit WinLayer(float breakDelay = kDefaultDelayTime) : ResultScreen("video_win"), delayTime(breakDelay) {}

  static constexpr float kDefaultDelayTime = 0.35f;
  /// Where the star bursts go, one per star, left to right.
  static constexpr std::array<engine::Vec3, 3> kStarBursts{{{-154.5f, 364, 0}, {-9.5f, 399, 0}, {157.5f, 380, 0}}};

  /// Star bursts shown so far; picks the next burst's place.
  int index = 0;
  /// The star display ("bg/stars"); its clip "star" + N is the display for N stars.
  engine::Animator* animator = nullptr;
  float delayTime;

  /// Credits and records the win; called once, right after the window is made.
  void setWinData(int star, int matches) override;
  /// The continue button (only the first press counts).
  void continueClick();
  void onCloseCallBack() override;
  void onCompleteCallBack() override;
  /// Does nothing: the window only leaves through continue.
  void closeClick() {}

  void DelayBroken();
  void winGuang();
  void jump();
  void BoxIdle();
  void playStarLizi();

  void awake() override;

 protected:
  void freeCoin() override;
};

}  // namespace tarnvale
