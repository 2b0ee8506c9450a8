// The home screen's controller: the coin and lives counters, the start button with its
// price, the star chest meter and its pulse, the feature buttons, and which window opens
// by itself when the screen starts and after a won round. Windows of features that are
// not in the game yet are opened by their template path and, while that is missing, show
// only their frame (WindowFrame) and write a log line. Depends on the records, the level
// prices, the missions, the scene helpers and the sound player; the guide plugs in
// through HomeGuide.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/map/HomeGuide.h"

namespace tarnvale {

class MainScene : public engine::Component {
 public:
  /// What the layout gives the controller beside its nodes.
  struct Settings {
    /// Six background pictures, by map page mod 6.
    std::vector<std::string> mainBgSps;
    std::string harvestTemplate = "Prefabs/harvest";
    std::string starRewardTemplate = "Prefabs/starReward";
    /// The pages of later features, put into the pages 0, 2 and 3 of the paged view.
    std::string shopPage = "Prefabs/shopPage";
    std::string pasterPage = "Prefabs/pasterPage";
    std::string teamPage = "Prefabs/teamPage";
  };
  MainScene();
  explicit MainScene(Settings settings);

  // --- nodes of the layout --------------------------------------------------------------
  engine::Node* topBg = nullptr;
  engine::Node* panel = nullptr;
  engine::Node* loadImage = nullptr;
  engine::Node* lvText = nullptr;
  engine::Node* coinText = nullptr;
  engine::Node* coinText1 = nullptr;
  /// With "costNode" ("costNode/cost") and "lifeNode" ("lifeNode/cost").
  engine::Node* startBtn = nullptr;
  engine::Node* harvestBtn = nullptr;
  engine::Node* videoBtn = nullptr;
  engine::Node* packBtn = nullptr;
  engine::Node* streakBtn = nullptr;
  engine::Node* taskBtn = nullptr;
  engine::Node* lifeBtn = nullptr;
  engine::Node* lifeText = nullptr;
  engine::Node* mainBg = nullptr;
  engine::Node* starTxt = nullptr;
  engine::Node* starBar = nullptr;
  /// With "open" (the full chest) and "star" (the chest filling).
  engine::Node* starCheckBtn = nullptr;
  engine::Node* pasterPage = nullptr;
  engine::Node* TeamPage = nullptr;

  /// `GameData.curlevel` as read when the screen started.
  int curLevel = 1;
  std::unique_ptr<HomeGuide> mainGrade;
  /// The chest-full pulse runs.
  bool isStarBoxFinish = false;

  // --- counters ---------------------------------------------------------------------------
  /// Both coin counters show FormatMoney(coin).
  void RefreshCoin(int coin);
  /// The lives counter and the start button from the stored lives (the argument is not used).
  void RefreshLife(int life);
  /// The background of the map page that is open.
  void RefreshMap();
  /// Adds stars to the chest and redraws it; not saved here.
  void addStarChest(int num);
  void initUi();
  void initStarChest();

  // --- buttons ----------------------------------------------------------------------------
  void onStartClick();
  void onHarvestClick();
  void onStarRewardClick();
  void TaskBtnClick();
  void OnMainBtnClick();
  void OnLifeBtnClick();
  /// The video button: the shop page with its free-coin video.
  void onVideoClick();
  /// The streak button: the streak window, showing the count.
  void OnStreakBtnClick();
  /// The offer button: the window of the offer that runs (`TimeInfo.packId`).
  void OnPackBtnClick();

  // --- windows that open by themselves ---------------------------------------------------
  bool WelComeBack();
  bool OpenTaskLayer();
  void OpenWinStreak();
  void TaskComplete();
  bool CheckMission();
  void showPack();
  void ShowRate();
  void ShowTaskGrade();
  /// Lifts the missions button above the guide's overlay.
  void SetTask();
  void showFreePack();
  void showRemoveAdPack();
  void showLimitedPack();
  void showWelcomePack();
  void showBigPack();

  /// A window from template `path` under the home screen. While the game has no such window
  /// yet, only its frame (a WindowFrame named after the window) opens, with a log line
  /// naming the path; null only when even the frame cannot be made.
  engine::Node* openWindow(const std::string& path);
  /// Runs the method "show" of the timer on `button` (the streak and offer countdowns);
  /// while the button has none yet it is shown as a plain frame.
  void showTimer(engine::Node* button, const char* timer);

  /// Makes the guide of every home screen that starts from now on (null: no guide).
  static void setGuideFactory(HomeGuideFactory factory);
  /// Makes "MainScene" known to templates.
  static void registerTemplateType();

  void awake() override;
  void start() override;

 private:
  engine::Node* need(const char* path);
  /// Runs `method` of the first component on `button` that has it (the countdowns' own
  /// handlers); false when none has.
  static bool callOnButton(engine::Node* button, const char* method);
  void startChestPulse();
  void openOffer(const std::string& path, int packId);
  void fillPage(const std::string& pagePath, const std::string& templatePath, engine::Node** field);

  Settings settings_;
  bool leaving_ = false;
  bool toldSaveFailed_ = false;  ///< the player has seen that the round's price could not be saved
};

}  // namespace tarnvale
