// What the end-of-page box (BoxReward) and the welcome-back gift (WelcomeBack) share: a
// chest window that takes an ordered reward list from its opener, credits and saves it at
// once, shows "x" + amount on item i, pops in, opens its chest ("box_open", clip
// "openBox01") with the items jumping out, and on its ok button shrinks away and calls the
// opener back 1 s later, just before it destroys itself. Depends on the records, the home
// screen's counters, the window helpers and the sound player.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

class GiftBox : public engine::Component, public HomeWindow {
 public:
  /// The type of the closing callback (no arguments, no result).
  using Callback = std::function<void()>;

  // --- parts of the window, in the order the layout lists them --------------------------
  /// The reward items ("sheet/rewards/item0", "item1", ...), each with a text "num".
  std::vector<engine::Node*> rewards;
  engine::Node* title = nullptr;
  engine::Node* okBtn = nullptr;
  /// The chest, with its clips.
  engine::Node* box = nullptr;
  /// The list as passed to SetReward.
  RewardList rewardDicts;
  /// Called once, 1 s after the ok button, just before the window goes; may be empty.
  Callback cb;

  /// Shows entry i on item i and credits it (by the window's own kinds), then saves the
  /// player record. Called by the opener right after making the window; a second call
  /// credits nothing more.
  void SetReward(const RewardList& dicts) override;
  void setCallBack(std::function<void()> call) override { cb = std::move(call); }
  /// The ok button (only the first press counts).
  void closeClick();
  /// Timed step ("OpenBox", 0.5 s after the window opens).
  void OpenBox();

  /// The records were credited by this window.
  bool credited() const { return credited_; }

  void awake() override;

 protected:
  /// `items`: how many reward items the window has; `who` names it in log lines.
  GiftBox(int items, std::string who) : itemCount_(items), who_(std::move(who)) {}
  /// Whether this window credits reward kind `kind` (other kinds are shown only).
  virtual bool credits(int kind) const = 0;

 private:
  void credit(int kind, int amount);

  int itemCount_;
  std::string who_;
  std::vector<engine::Vec3> homes_;
  /// Items that show an entry of the list (the rest stay hidden).
  size_t shown_ = 0;
  bool credited_ = false;
  bool closing_ = false;
};

}  // namespace tarnvale
