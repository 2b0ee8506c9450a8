// The level map: a horizontal strip of numbered level buttons showing one map page, the
// marker on the current level, the rewards waiting on later levels, and the after-win
// sequence (stars flying into the star chest, the marker hopping on and paying the level's
// reward, the page's chest opening the next page). Past the last page it turns into the
// champion mode, which has no strip. Depends on the home screen (ConstValue::main), the map
// page files, the records and the engine's scroll view and tweens.
#pragma once

#include <string>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "game/table/MapData.h"

namespace engine {
class ScrollView;
}

namespace tarnvale {

class MainScene;

class LevelScroll : public engine::Component, public engine::DragHandler {
 public:
  /// Pictures and templates the layout gives the map.
  struct Settings {
    /// The level-button template: a picture with a child text "Text".
    std::string item = "Prefabs/mapItem";
    /// Reward icons by kind: coins, +5 cards, undo, wild card, life, the page's chest.
    std::vector<std::string> rewardSps;
    /// Button backgrounds: 0 plain, 1 a level with a reward.
    std::vector<std::string> itemBgs;
    std::string tipSp;
    std::string hardBtnSp;
    std::string normalBtnSp;
    std::string champBtnSp;
    /// The box window of the page's chest.
    std::string boxReward = "Prefabs/boxReward";
    /// The three flying stars, relative to the home screen.
    std::vector<std::string> stars;
  };
  LevelScroll();
  explicit LevelScroll(Settings settings);

  engine::ScrollView* scroll = nullptr;
  /// 0-based index of the page's first level; item k shows level startLv + k + 1.
  int startLv = 0;
  int levelCount = 20;
  LvDataList dataList;
  /// The current-level marker.
  engine::NodeHandle lvTip;
  std::vector<engine::Node*> stars;
  /// 0-based index of the current level; in the champion mode the champion counter.
  int curLevel = 0;
  /// Content positions beyond which the marker leans.
  float tipPosMix = 0;
  float tipPosMax = 0;
  /// The glide toward targethorizontal has finished.
  bool stopMove = false;
  float startTime = 0;
  float stopTime = 0;
  /// Normalised position that shows the current level.
  float targethorizontal = 0;
  bool isDrag = false;
  /// Released by the player; the idle clock runs.
  bool isAudo = false;
  /// The page's level buttons in item order.
  std::vector<engine::NodeHandle> btnLists;
  engine::Node* starBtn = nullptr;
  engine::Node* startNode = nullptr;
  /// curLevel was set back by one for the after-win sequence.
  bool isJian = false;

  /// Chooses the page and loads its records; false when no page shows the level.
  bool initData();
  void initUi();
  void creatItem(int index);
  void playNextLv();
  bool showWinStreak();
  /// The star flight and the start-button bounce.
  void playNext();
  void moveTip();
  void getReward(int index);
  void StartBtnLvAdd();
  void starCheckShake();
  /// Opens the next page (the page chest's box calls it when it closes).
  void unlockNextMap();
  /// The page turn of unlockNextMap once the next page is already saved as open: the old
  /// strip clears and the next page is shown.
  void showNextMap();

  /// The record of item `index`, or null when the page file has none.
  const LvData* record(int index) const;
  /// The level button of item `index`, or null.
  engine::Node* button(int index) const;

  void onBeginDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;
  void awake() override;
  void start() override;
  void update(float dt) override;

  /// Makes "LevelScroll" known to templates.
  static void registerTemplateType();

 private:
  MainScene* main() const;
  /// Shows the page of the current level, or the champion mode past the last page.
  void openMap(bool atStart);
  void enterChampion(int shownLevel);
  void placeTip();
  void setStartSprite(const std::string& sprite);
  void flyStar(int k);
  void finishAdvance();
  void payReward(int kind);
  void flyIcon(engine::Node* icon, engine::Vec3 to);
  void openBox();
  /// The band's ends fade its buttons out instead of cutting them: a button alpha of 1
  /// well inside the view, falling to 0 as it passes the view's edge.
  void fadeEdges();

  Settings settings_;
  /// The edge fade last given to each button (only changes are written, so the after-win
  /// sequence's own fades are left alone).
  std::vector<float> edgeAlpha_;
  /// Where the stars wait before they fly, as laid out.
  std::vector<engine::Vec3> starHome_;
};

}  // namespace tarnvale
