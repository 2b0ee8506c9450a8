// The reward popup ("Prefabs/reward"): the one window through which other windows hand the
// player a reward. It credits and saves the whole list the moment it is given, shows one
// item per entry, and on its claim button flies them away (coins as ten flying coins that
// count the coin counter up, other rewards as items hopping to the top bar), then calls its
// caller back and removes itself. Works on the home screen and in the round. Depends on the
// records, the home screen and round counters (through ConstValue), the coin flight, the
// window helpers and the sound player.
//
// How a caller hands out a reward:
//   MyReward::give({{0, 30000}, {2, 2}}, [..] { /* the caller's follow-up */ });
// or, step by step, in one frame before the popup has drawn:
//   MyReward* r = MyReward::open();            // under the running scene's root
//   r->SetReward({{0, 1000}});                 // credited and saved here
//   r->SetReceive([..] { ... });               // runs once, just before the popup goes
// The reward is the player's from SetReward on: closing early or leaving the scene loses
// only the animation (the callback then never runs, as its caller is gone too).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

class MyReward : public engine::Component, public HomeWindow {
 public:
  using ReceiveCb = std::function<void()>;
  static constexpr const char* kTemplate = "Prefabs/reward";
  /// Reward kinds: 0 coins, 1 lives, 2 wild cards, 3 undo tools, 4 +5-cards tools.
  static constexpr int kKinds = 5;
  /// Where flying coins and items land, on the popup's parent (the top bar's coin).
  static constexpr engine::Vec3 kCounter{-10, 590, 0};

  /// What the template gives the popup beside its nodes.
  struct Settings {
    std::string coinTemplate = "Prefabs/coin_spine";
    /// Item icons by reward kind.
    std::array<std::string, kKinds> jiangliSps;
    std::string glow = "Particals/Emissive01";
    std::string landing = "Particals/carrot";
  };
  MyReward() = default;
  explicit MyReward(Settings settings);

  /// Called once when the popup has finished, just before it destroys itself; may be empty.
  ReceiveCb receiveCb;
  /// The reward list as given (entries the popup could not take are left out, see SetReward).
  RewardList rewardDicts;
  int count = 0;
  /// The item template ("item", children "icon" and "num"); hidden once the popup shows.
  engine::Node* rewardItem = nullptr;
  engine::Node* claimBtn = nullptr;
  std::string coinTemplate;
  std::array<std::string, kKinds> jiangliSps;
  /// The items made, in list order.
  std::vector<engine::NodeHandle> rewardLists;

  /// Makes the popup under `parent`, or under the running scene's root (the home screen,
  /// else the round) when null. Null (logged) without a scene or template.
  static MyReward* open(engine::Node* parent = nullptr);
  /// open + SetReward + SetReceive. Even when no popup can be made the list is credited
  /// and saved, and `cb` runs (at once), so a caller never waits forever nor loses a reward.
  static MyReward* give(const RewardList& list, ReceiveCb cb = {}, engine::Node* parent = nullptr);

  /// Shows a reward that was credited and saved already (a purchase, saved with its receipt):
  /// the same popup and flight, nothing credited again. Without a popup `cb` runs at once.
  static MyReward* showPaid(const RewardList& list, ReceiveCb cb = {}, engine::Node* parent = nullptr);

  /// Shows the items and credits the whole list, then saves the player record. Kinds
  /// outside 0-4, amounts of 0 or less and repeated kinds are left out with a log line.
  /// Only the first call counts (a second one is logged and credits nothing).
  void SetReward(const RewardList& dicts) override;
  /// Credits one entry to the player record in memory (not saved); false for a kind
  /// outside 0-4 or an amount of 0 or less. Never overflows past the largest count.
  static bool SaveData(int key, int value);
  void SetReceive(ReceiveCb cb) { receiveCb = std::move(cb); }
  void setCallBack(std::function<void()> cb) override { SetReceive(std::move(cb)); }

  /// The claim button: flies the items away; only the first press counts.
  void close();
  /// Coin flight on the home screen from `pos` (popup-local), counting the counters up by `num`.
  void flyCoin(engine::Vec3 pos, int num);
  /// Coin flight in the round: the round's counters show the new balance at once.
  void flyCoin2(engine::Vec3 pos, int num);
  /// A glow behind the coin item.
  void showGuang();
  /// Ends a popup without coins: redraws the round's counters, calls back, destroys.
  void GoDestroy();

  /// Local position of item `i` of `n` items.
  static engine::Vec3 itemPosition(int n, int i);
  /// The claim button has been pressed.
  bool claimed() const { return claimed_; }
  /// The balance the coin counters show during a home-screen coin flight.
  int shownCoins() const { return shown_; }

  /// Makes "MyReward" known to templates.
  static void registerTemplateType();

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void finish();
  void endFlight();

  Settings settings_;
  /// The list was credited before the popup opened (showPaid): SetReward only shows it.
  bool paid_ = false;
  bool rewarded_ = false;
  bool claimed_ = false;
  bool finished_ = false;
  int shown_ = 0;
  /// The top bar taken above everything for the flight, and where it came from.
  engine::NodeHandle topBar_;
  engine::Vec3 topBarHome_;
  int topBarIndex_ = 1;
};

}  // namespace tarnvale
