// The home guide: the steps that introduce the home screen's features as they unlock,
// laid out on the guide overlay (GradeCtrl, "Prefabs/grade") over the home screen. Built so
// far: the level-1 coin gift (the gift text, 20000 coins flying into the coin counter, then
// the pointer at the play button). The home screen makes one per visit through its guide
// factory. Depends on the home screen, the records, the coin flight and the analytics log.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/map/HomeGuide.h"
#include "game/tutorial/GradeCtrl.h"

namespace tarnvale {

class MainScene;

class MainGrade : public HomeGuide {
 public:
  /// The first level's coin gift.
  static constexpr int kGiftCoins = 20000;
  /// Where the gift's coins start and land, on the home screen.
  static constexpr engine::Vec3 kGiftFrom{0, 150, 0};
  static constexpr engine::Vec3 kGiftTo{-20, 590, 0};

  /// Copies the home screen's level; `main` is not owned and outlives the guide.
  explicit MainGrade(MainScene& main);

  MainScene& mainScene;
  int curLevel = 1;
  std::string gradeTemplate = "Prefabs/grade";
  engine::ComponentRef<GradeCtrl> gradeTip;

  /// Level 2 after a won round: the first call only counts, the second (the level map's,
  /// after its advance) shows the gift. True while a step shows or runs.
  bool showGrade() override;
  /// Removes the overlay; on level 2, after the gift step, flies the gift's coins.
  void destroyGrade() override;
  /// The missions-button step of level 13 (not in the game yet: does nothing).
  void showGrade_13TaskBtn() override {}
  void hideGrade();
  /// Screen-shape correction for points near the top and bottom edges.
  engine::Vec2 getActualPoint(engine::Vec2 pos) const;

  /// The coin count the counters show during the gift's flight.
  int shownCoins() const { return shown_; }
  /// This visit credited the gift.
  bool giftCredited() const { return giftCredited_; }

 private:
  void creteGrade();
  void showGrade_1();
  void showGrade_2();
  void flyCoin();
  void showGuang();
  /// Credits the gift and saves it, once per visit (see showGrade_1).
  void payGift();

  bool giftCredited_ = false;
  bool giftFlown_ = false;
  int shown_ = 0;
};

}  // namespace tarnvale
