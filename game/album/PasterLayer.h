// One album page in detail ("Prefabs/pasterLayer"): its 12 stickers (a frame by rarity where
// none is held, the face with a count badge where some are, "new" once), its progress, and
// its box once all 12 are held (through the box window, once per page for good). A held
// sticker enlarges to the centre and shrinks back. Depends on the album manager, the
// records, the box window and the window helpers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

class PasterLayer : public engine::Component, public HomeWindow {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/pasterLayer";

  /// The 12 sticker buttons ("sheet/pasters/p0".."p11").
  std::vector<engine::Node*> pasters;
  /// Dims the page behind an enlarged sticker.
  engine::Node* panel = nullptr;
  std::string boxReward = "Prefabs/boxReward";
  /// The opened page box.
  std::string boxSp2 = "paster/box_open";
  /// Page titles, by page - 1.
  std::array<std::string, 5> titleSp{"paster/title_1", "paster/title_2", "paster/title_3", "paster/title_4",
                                     "paster/title_5"};
  /// Empty-slot frames, by rarity - 1.
  std::array<std::string, 5> kuangSp{"paster/kuang_1", "paster/kuang_2", "paster/kuang_3", "paster/kuang_4",
                                     "paster/kuang_5"};
  int kind = 1;
  /// The enlarged sticker, -1 when none.
  int curIndex = -1;
  engine::Vec3 curPos{};
  /// A shrink runs.
  bool isClick = false;

  void show(int k);
  void pasterClick(int index);
  void pasterBack();
  void openBox();
  void closeClick();
  void setCallBack(std::function<void()> cb) override { cb_ = std::move(cb); }

  void awake() override;

 private:
  void showOpenedBox();
  int collected() const;

  std::function<void()> cb_;
  int curSibling_ = 0;
  bool boxTaken_ = false;
};

}  // namespace tarnvale
