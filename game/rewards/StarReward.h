// The star chest window ("Prefabs/starReward"), opened from the home screen's chest button.
// With 20 stars or more the chest drops, opens (clip "openBox02") and pays 500 coins, one
// life and one +5-cards tool for 20 stars; the player collects, and may then watch a
// rewarded video to open it once more for the same reward without stars. With fewer
// stars it only tells how many are missing. Depends on the records, the home screen's
// chest meter and counters, the ad facade, analytics, the window helpers and the sound player.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/services/iCabkll.h"

namespace tarnvale {

class StarReward : public engine::Component, public iCabkll {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/starReward";
  /// Stars one opening takes.
  static constexpr int kStarGoal = 20;
  /// What each opening pays.
  static constexpr int kCoins = 500;
  static constexpr int kLives = 1;
  static constexpr int kAdd5 = 1;

  /// `claimSprite` and `videoSprite`: the two pictures of the ok button.
  StarReward(std::string claimSprite, std::string videoSprite)
      : claimSp(std::move(claimSprite)), videoSp(std::move(videoSprite)) {}

  // --- parts of the window, in the order the layout lists them --------------------------
  std::vector<engine::Node*> rewards;
  engine::Node* title = nullptr;
  engine::Node* detailTxt = nullptr;
  engine::Node* okBtn = nullptr;
  engine::Node* closeBtn = nullptr;
  /// The chest, with its clips.
  engine::Node* box = nullptr;
  std::string claimSp;
  std::string videoSp;
  /// 0 chest not full; 1 opened with stars (collect); 2 video offered; 3 opened by the video.
  int status = 0;

  /// The ok button, by status: 1 collect and offer the video, 2 the video, 0 and 3 close.
  void closeClick();
  /// The close button (shown with the video offer): closes the window.
  void OnClose();
  void setStarBox();
  /// Opens the chest and pays (timed step "OpenBox").
  void OpenBox();
  /// The items are collected; the chest closes again and the video is offered.
  void showAdReward();
  /// The video was watched: the chest drops and opens once more (timed step "videoClick").
  void videoClick();
  void onCloseCallBack() override;
  void onCompleteCallBack() override;

  /// Openings paid by this window (at most two: by stars, then by the video).
  int openings() const { return openings_; }

  void awake() override;

 private:
  void showButtonLook(const std::string& sprite, bool video);
  void debugLevelEntry();

  std::vector<engine::Vec3> homes_;
  /// An opening has been scheduled and not run yet: OpenBox pays once for it.
  bool openPending_ = false;
  int openings_ = 0;
  bool closed_ = false;
};

}  // namespace tarnvale
