#include "shell/GameBoot.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/map/HomeScene.h"
#include "game/map/LevelScroll.h"
#include "game/map/MainScene.h"
#include "game/map/PageView.h"
#include "game/records/DataFolderLock.h"
#include "game/records/DataManager.h"
#include "game/results/LoseLayer.h"
#include "game/results/QuitLayer.h"
#include "game/results/QuitStreak.h"
#include "game/results/StreakTimer.h"
#include "game/results/WinLayer.h"
#include "game/results/WinStreak.h"
#include "game/services/AdBtnCtrl.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "game/rewards/AdBox.h"
#include "game/rewards/BoxReward.h"
#include "game/rewards/StarReward.h"
#include "game/rewards/WelcomeBack.h"
#include "game/album/PasterLayer.h"
#include "game/garden/HarvestLayer.h"
#include "game/garden/HarvestTimer.h"
#include "game/missions/TaskPage.h"
#include "game/album/PasterPage.h"
#include "game/album/PasterReward.h"
#include "game/album/RecoveryLayer.h"
#include "game/album/StartPasterPack.h"
#include "game/table/GameScene.h"
#include "game/tutorial/GradeCtrl.h"
#include "game/rewards/MyReward.h"
#include "game/tutorial/MainGrade.h"
#include "offers/BuyGoods.h"
#include "services/ServiceComponents.h"
#include "shell/HowTo.h"
#include "shell/RateLayer.h"
#include "shell/SettingCtrl.h"
#include "shell/StartScene.h"
#include "uikit/AutoDestroy.h"
#include "uikit/SceneMusic.h"
#include "uikit/WindowFrame.h"

namespace tarnvale {
namespace {

// Lays out a scene from its template under the canvas; a missing template leaves an empty
// screen with a log line rather than no scene at all.
engine::Node* buildFromTemplate(engine::Engine& e, const std::string& scene) {
  engine::Node* canvas = engine::Canvas::findOrCreate(e.world());
  engine::Node* root = e.templates().instantiate("Scenes/" + scene, canvas);
  if (!root) engine::logWarn("scene \"" + scene + "\" has no layout \"Scenes/" + scene + "\"");
  return root;
}

engine::Node* sceneRoot(engine::Engine& e, const std::string& scene) {
  engine::Node* canvas = engine::Canvas::find(e.world());
  return canvas ? canvas->childNamed(scene) : nullptr;
}

void buildStartScene(engine::Engine& e) {
  engine::Node* root = buildFromTemplate(e, "StartScene");
  if (!root) {
    // A bare controller still loads the next scene and goes on without a button.
    root = e.world().createNode("StartScene", engine::Canvas::findOrCreate(e.world()));
    root->setSize({engine::kCanvasWidth, engine::kCanvasHeight});
  }
  if (!root->getComponent<StartScene>()) root->addComponent<StartScene>();
  ensureSceneMusic(root);
}

void buildRoundScene(engine::Engine& e) {
  buildGameScene(e);
  ensureSceneMusic(sceneRoot(e, "GameScene"));
}

// --level N: the player's record says N is the next level, so the start screen opens it.
void startAtLevel(int level) {
  GameData& data = DataManager::GetGameData();
  data.curlevel = level;
  if (!DataManager::SetGameData()) engine::logWarn("--level " + std::to_string(level) + " holds for this run only");
}

}  // namespace

void registerGameComponents() {
  // Every template component type of the game, one call per type, lowest layer first.
  // The window kit.
  AutoDestroy::registerTemplateType();
  SceneMusic::registerTemplateType();
  WindowFrame::registerTemplateType();
  // The round.
  GameControl::registerTemplateType();
  GradeCtrl::registerTemplateType();
  // The home screen.
  MainScene::registerTemplateType();
  PageView::registerTemplateTypes();
  LevelScroll::registerTemplateType();
  // The home guide plugs into the home screen.
  MainScene::setGuideFactory([](MainScene& main) { return std::make_unique<MainGrade>(main); });
  // The result windows.
  WinLayer::registerTemplateType();
  LoseLayer::registerTemplateType();
  QuitLayer::registerTemplateType();
  QuitStreak::registerTemplateType();
  WinStreak::registerTemplateType();
  StreakTimer::registerTemplateType();
  // Rewards and chests.
  MyReward::registerTemplateType();
  StarReward::registerTemplateType();
  BoxReward::registerTemplateType();
  WelcomeBack::registerTemplateType();
  AdBox::registerTemplateType();
  // Offers.
  BuyGoods::registerTemplateType();
  // The golden garden.
  HarvestLayer::registerTemplateType();
  HarvestTimer::registerTemplateType();
  // The daily missions.
  TaskPage::registerTemplateType();
  // The sticker album.
  PasterPage::registerTemplateType();
  PasterLayer::registerTemplateType();
  PasterReward::registerTemplateType();
  StartPasterPack::registerTemplateType();
  RecoveryLayer::registerTemplateType();
  // The game's doors to the services.
  AdBtnCtrl::registerTemplateType();
  // The settings corner and the shell's windows.
  SettingCtrl::registerTemplateType();
  RateLayer::registerTemplateType();
  HowTo::registerTemplateType();
  StartScene::registerTemplateType();
}

std::string checkLaunchOptions(const engine::LaunchOptions& options) {
  if (options.level && *options.level > ConstValue::MaxLevel)
    return "--level goes up to " + std::to_string(ConstValue::MaxLevel) + ", not " + std::to_string(*options.level);
  return {};
}

void setAppQuit(std::function<void()> quit) { SettingCtrl::quitApp = std::move(quit); }

std::shared_ptr<void> holdDataFolder(const std::filesystem::path& folder, std::string& why, bool* busy) {
  auto lock = records::DataFolderLock::acquire(folder, why, busy);
  if (!lock) return nullptr;
  return std::make_shared<records::DataFolderLock>(std::move(*lock));
}

void bootGame(engine::Engine& engine, const engine::LaunchOptions& options) {
  // The records are read through the engine's data folder, so this waits for the engine.
  if (options.level) startAtLevel(*options.level);
  registerGameComponents();
  startAppServices(engine);
  engine::SceneManager& scenes = engine.scenes();
  scenes.registerScene("StartScene", buildStartScene);
  scenes.registerScene("MainScene", [](engine::Engine& e) { buildMainScene(e); });
  scenes.registerScene("GameScene", buildRoundScene);
  scenes.load("StartScene");
}

}  // namespace tarnvale
