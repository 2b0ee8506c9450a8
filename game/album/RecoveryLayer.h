// The recycling window ("Prefabs/recoverlayer"): every duplicate sticker is worth its rarity
// in stars; the recycle button runs the stars onto the bar one by one, the bar wrapping into
// a life at 40. When the last star is on it the duplicates go back to one copy, the bar is
// kept in the time-keyed record, both are saved, and the lives earned go to the reward
// popup. Depends on the album manager, the records and the window helpers.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

class RecoveryLayer : public engine::Component, public HomeWindow {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/recoverlayer";

  /// Duplicate copies by rarity - 1.
  std::array<int, 5> lvNums{};
  engine::Node* barText = nullptr;
  engine::Node* barImage = nullptr;
  /// Stars still to run onto the bar.
  int totalNum = 0;
  /// Stars on the bar.
  int starNum = 0;
  engine::Node* starObject = nullptr;
  engine::Node* recoveryBtn = nullptr;
  /// Lives earned in this recycling.
  int lifeNum = 0;

  void RecycleClick();
  void closeClick();
  void setCallBack(std::function<void()> cb) override { cb_ = std::move(cb); }

  /// The recycling has ended (duplicates saved as one copy each).
  bool finished() const { return finished_; }

  void awake() override;

 private:
  void step();
  void finish();
  void showBar();

  std::function<void()> cb_;
  bool running_ = false;
  bool finished_ = false;
};

}  // namespace tarnvale
