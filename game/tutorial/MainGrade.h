// The home guide: the steps that introduce the home screen's features as they unlock (the
// level-1 coin gift and the play button, the star chest, the golden garden, the full chest,
// and on level 13 the sticker album and the daily missions), laid out on the guide overlay
// (GradeCtrl, "Prefabs/grade") over the home screen, with the highlight and the arrow on
// the real button at any screen shape. It hides the buttons of features not unlocked yet.
// The home screen makes one per visit through its guide factory. Depends on the home
// screen, the records, the album, the coin flight and the analytics log.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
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
  /// The level that opens the sticker album and the daily missions.
  static constexpr int kAlbumLevel = 13;
  /// Stars of a full star chest.
  static constexpr int kChestStars = 20;

  /// A rectangle on the overlay (its own points), for where a step's parts stand.
  struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
    engine::Vec2 centre() const { return {(left + right) * 0.5f, (bottom + top) * 0.5f}; }
    engine::Vec2 size() const { return {right - left, top - bottom}; }
    bool contains(engine::Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  };

  /// Copies the home screen's level and hides the buttons still locked; `main` is not owned
  /// and outlives the guide.
  explicit MainGrade(MainScene& main);

  MainScene& mainScene;
  int curLevel = 1;
  std::string gradeTemplate = "Prefabs/grade";
  engine::ComponentRef<GradeCtrl> gradeTip;

  /// The step dispatcher, by level and step (the first call on levels 2, 4, 9 and 13 only
  /// counts: their steps show on the level map's call after its advance). True while a step
  /// shows or runs.
  bool showGrade() override;
  /// Removes the overlay; on level 2, after the gift step, flies the gift's coins.
  void destroyGrade() override;
  void hideGrade() override;
  /// Level 13, back on the map's page after the album: points at the missions button.
  void showGrade_13TaskBtn() override;
  /// Level 13, the missions page opening from the guide: points at the day's progress
  /// toward the sticker packs; a tap ends the guide.
  void showTaskComplete() override;
  /// Level 13 before the sticker steps were finished (`gradePaster`): the free pack again if
  /// it was never opened, then the album tab.
  bool resumeGrade() override;
  /// Screen-shape correction for points near the top and bottom edges.
  engine::Vec2 getActualPoint(engine::Vec2 pos) const;

  /// The coin count the counters show during the gift's flight.
  int shownCoins() const { return shown_; }
  /// This visit credited the gift.
  bool giftCredited() const { return giftCredited_; }

  /// The node the live step asks the player to press (null: a tap anywhere, or no step);
  /// the soak player checks that it can be reached.
  engine::Node* target() const { return target_.get(); }

 private:
  void hideLockedButtons();
  void creteGrade();
  /// `n`'s rectangle on the overlay as the player will see it: a button on one of the home
  /// screen's pages stands where it is once its page is in view.
  Box onOverlay(const engine::Node* n) const;
  /// Lays a step out: highlight on `target` (grown by a margin), the arrow's point just
  /// inside the corner the turn `dir` points at, the text box at `textAt` or, where that
  /// would cover the highlight or the arrow, just above or below them.
  void lay(const std::string& text, engine::Vec2 textAt, const Box& target, int dir, engine::Node* press);
  void lift(engine::Node* button);
  engine::Node* albumTab() const;
  void showGrade_1();
  void showGrade_2();
  void showGrade_3();
  void showGrade_4();
  void showGrade_5();
  void showGrade_13();
  /// The album tab pressed on the level-13 step: the sticker steps are done and saved.
  void finishStickerSteps();
  void flyCoin();
  void showGuang();
  /// Credits the gift and saves it, once per visit (see showGrade_1).
  void payGift();

  bool giftCredited_ = false;
  bool giftFlown_ = false;
  int shown_ = 0;
  engine::NodeHandle target_;
  /// Where the album tab came from before the level-13 step lifted it.
  engine::NodeHandle tabParent_;
  int tabIndex_ = -1;
};

}  // namespace tarnvale
