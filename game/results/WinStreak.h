// The win-streak window ("Prefabs/winstreak"): a bar of seven steps and the four stage
// rewards the streak gives at the start of every round. Opened by the level map after a won
// round it draws the steps before the newest one and then animates that one (the bar fills,
// the step lights up, the reward list moves to the stage reached); opened from the home
// screen it only shows the count. Either button closes it and calls the waiting caller
// back once. Depends on the time-keyed record, the streak bonus table of the round, the
// window helpers, tweens, particle effects and the sound player.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace engine {
class Image;
}  // namespace engine

namespace tarnvale {

class WinStreak : public engine::Component, public HomeWindow {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  /// Steps of the bar.
  static constexpr int kSteps = 7;
  /// Stage rewards (reached at 1, 3, 6 and 7 wins).
  static constexpr int kStages = 4;
  /// The wins that reach each stage.
  static constexpr std::array<int, kStages> kStageWins{1, 3, 6, 7};
  /// The reward list's local y once each stage is reached.
  static constexpr std::array<float, kStages> kStageY{0, -160, -320, -480};
  /// The "reached" pictures the template does not name.
  static const std::array<std::string, kStages>& defaultItemSps();

  explicit WinStreak(std::array<std::string, kStages> reachedPictures = defaultItemSps())
      : itemSps(std::move(reachedPictures)) {}

  /// The count shown (after InitUi: the steps drawn, the animated one not yet included).
  int winCount = 7;
  /// The step markers "bg/bar/dot0".."dot6".
  std::array<engine::Node*, kSteps> dots{};
  /// The stage reward items "bg/rewards/list/rowK/item", in the list "bg/rewards/list".
  std::array<engine::Node*, kStages> rewards{};
  /// The "reached" picture of each stage, taken by its dot and its reward item.
  std::array<std::string, kStages> itemSps;
  /// The bar's fill "bg/bar/fill".
  engine::Image* barImage = nullptr;
  /// Animate the newest step.
  bool isMove = false;
  /// Runs once, when the window closes (the after-win sequence goes on).
  std::function<void()> callBack;

  /// Opened by the after-win sequence: the newest step is animated, `cb` runs on closing.
  void SetMove(std::function<void()> cb) override;
  void setCallBack(std::function<void()> cb) override { callBack = std::move(cb); }

  /// Draws the steps reached (all but the newest one when animating) and starts the step.
  void InitUi();
  /// The go button; the same as closing.
  void GoClick();
  /// Plays "button", destroys the window and calls the caller back (the first press only).
  void CloseClick();

  /// The stage whose reward is reached at `c` wins, or -1 for steps 2, 4 and 5.
  static int stageAt(int c);

  void awake() override;
  void start() override;

 private:
  /// One step animated to `c`: after 1 s the bar fills in 0.5 s, then the step lights up.
  void animateStep(int c);
  /// Step `c` lit: its dot shown, and for a stage the dot's and the reward's pictures (the
  /// reward's after the list has moved to it, unless `atOnce`).
  void lightStep(int c, bool atOnce);
  void lightReward(int stage);
  engine::Node* rewardList_ = nullptr;
  bool closed_ = false;
};

}  // namespace tarnvale
