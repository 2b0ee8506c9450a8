// The sticker pack window ("Prefabs/pasterReward"): the pack drops in, shakes and tears
// open, its cards jump to their slots face down and flip to the stickers drawn, each new
// one marked "new"; the stickers are credited and saved as the pack opens. The OK button
// collects the cards and closes the window. Depends on the album manager, the window
// helpers, the sound player and the home screen's album page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/album/PasterManager.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

class PasterReward : public engine::Component, public HomeWindow {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/pasterReward";

  /// Runs when the window goes (the next pack of a queue); may be empty.
  std::function<void()> receiveCb;
  /// One card, inactive: children "reward" (the picture) and "new".
  engine::Node* rewardItem = nullptr;
  engine::Node* okBtn = nullptr;
  /// The pack, with its clips "entering0N" and "tear0N" (N = pack level + 1).
  engine::Node* box = nullptr;
  /// The cards made for this pack, in draw order.
  std::vector<engine::Node*> itemLists;
  int packageId = 0;
  int counts = 0;
  /// OK was pressed.
  bool isTouch = false;

  /// Opens a pack of level 0..4: draws and credits its stickers (saved), lays out its cards.
  void show(int packageId);
  void SetReceive(std::function<void()> cb) { receiveCb = std::move(cb); }
  void setCallBack(std::function<void()> cb) override { SetReceive(std::move(cb)); }
  /// The OK button; only the first press counts.
  void close();

  /// What the cards show: the stickers drawn, in order, and whether each card is a new one.
  const std::vector<PasterManager::Drawn>& drawn() const { return drawn_; }

  /// Opens the pack window of level `packageId` on the home screen; null without one.
  static PasterReward* openOnHome(int packageId, std::function<void()> cb = {});
  /// Face and back pictures of a sticker.
  static std::string facePath(const Paster& p);
  static std::string backPath(const Paster& p);

  void awake() override;

 private:
  void makeCard(int i, const PasterManager::Drawn& d);
  void tearing();
  void showOkBtn();

  engine::Node* root_ = nullptr;
  std::vector<PasterManager::Drawn> drawn_;
  bool shown_ = false;
};

}  // namespace tarnvale
