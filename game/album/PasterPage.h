// The album page of the home screen's paged view ("Prefabs/pasterPage", page 2): the five
// album pages as groups with their progress and "new" marks, the whole album's completion,
// the duplicates to recycle, the count of new stickers on the album tab, and the 30-day
// season with its countdown, its closing days and its reset. Locked below level 13. Opens a
// page in detail (PasterLayer), the recycling window and the help window, and pays the
// whole album's reward once. Depends on the album manager, the records, the local clock of
// the records and the home screen.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace tarnvale {

class MainScene;

class PasterPage : public engine::Component {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/pasterPage";

  /// Template of the page window.
  std::string pasterLayer = "Prefabs/pasterLayer";
  /// The badge with the number of new stickers (on the album tab of the bottom bar).
  engine::Node* dotBg = nullptr;
  /// The completed album's bar.
  std::string completeSp2 = "paster/complete_done";
  /// The season countdown.
  engine::Node* resetTest = nullptr;
  /// Collected stickers, 0..60.
  int total = 0;
  /// Seconds left today.
  int ticks = 0;

  /// Opens page k (1..5) in detail.
  void showDetail(int k);
  void showRecover();
  void showInfo();
  /// The album tab of the bottom bar.
  void pasterBtnClick();
  /// Renders again (after packs and recycling).
  void Refresh();
  void initUi();
  /// The season timer's step (each second from level 13).
  void Timer();

  /// The album page of the running home screen, or null.
  static PasterPage* onHome(MainScene& main);

  void awake() override;
  void start() override;

 private:
  int level() const;
  void showCompleted();
};

}  // namespace tarnvale
