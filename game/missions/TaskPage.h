// The daily missions window ("Prefabs/page4"), opened from the home screen: three mission
// rows with title, icon, count and a paid change button, the day's bar toward three
// sticker packs, and the countdown to the next day. It decides the daily refresh on the
// local clock, deals and changes missions, records completions one row at a time with an
// animation, gives a life for every completion in the third row and a sticker pack at 4,
// 10 and 15 completions of the day. Credits are saved before anything moves. Depends on
// the mission records and rules, the records, the home screen, the sticker pack window,
// analytics, the window helpers and the sound player.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace tarnvale {

class TaskPage : public engine::Component, public HomeWindow {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/page4";
  static constexpr int kKinds = 13;

  explicit TaskPage(std::vector<std::string> icons) : iconSps(std::move(icons)) {}

  /// Mission icons by kind - 1.
  std::vector<std::string> iconSps;
  engine::Node* totalBar = nullptr;
  std::array<engine::Node*, 3> taskBars{};
  engine::Button* closeBtn = nullptr;
  std::array<engine::Node*, 3> missBgs{};
  std::array<engine::Node*, 3> completeBgs{};
  engine::Node* restTest = nullptr;
  /// Seconds left today.
  int ticks = 0;
  /// Next row to look at for a completion, 0 to 3.
  int missionIndex = 0;
  /// Paid changes made today.
  int changeCount = 0;
  /// The mission day as read at the start of the last refresh.
  int lastDay = 0;

  void setCallBack(std::function<void()> cb) override { callback_ = std::move(cb); }
  void setCallback(std::function<void()> cb) { setCallBack(std::move(cb)); }
  void OnClose();
  /// The change button of row `index` (0 to 2).
  void changeMiss(int index);
  /// Looks at the rows again (for a template that binds it).
  void Refresh();

  /// A completion, a pack or a new set is under way (the close button waits for it).
  bool busy() const { return busy_; }

  void awake() override;

 private:
  void initRest();
  void get3Task();
  void getTask();
  void initData();
  void taskBtnClick();
  void checkMission();
  void afterCompletion();
  /// Starts the grant of the pack the day's count has earned; false when none is due.
  bool showPasterPack();
  void completeMission();
  void add1Life();
  void Timer();
  void showCountdown();
  void rowsAppear();
  void burstAt(engine::Node* row, float lifetime);
  void progressGlow(int completed);
  /// Title of a held mission, from the catalogue.
  std::string title(int row) const;
  void setRowsShown(bool shown);
  void setBusy(bool busy);

  std::function<void()> callback_;
  std::array<engine::Button*, 3> changeBtns_{};
  bool missions_ = false;  ///< the player has reached the missions' level and the catalogue is there
  bool busy_ = false;
  bool closed_ = false;
  int pendingPack_ = 0;  ///< the pack whose box turns right now
};

}  // namespace tarnvale
