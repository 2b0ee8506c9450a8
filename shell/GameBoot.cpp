#include "shell/GameBoot.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/album/PasterLayer.h"
#include "game/album/PasterPage.h"
#include "game/album/PasterReward.h"
#include "game/album/RecoveryLayer.h"
#include "game/album/StartPasterPack.h"
#include "game/garden/HarvestLayer.h"
#include "game/garden/HarvestTimer.h"
#include "game/map/HomeScene.h"
#include "game/map/LevelScroll.h"
#include "game/map/MainScene.h"
#include "game/map/PageView.h"
#include "game/missions/TaskPage.h"
#include "game/records/DataFolderLock.h"
#include "game/records/DataManager.h"
#include "game/results/LoseLayer.h"
#include "game/results/QuitLayer.h"
#include "game/results/QuitStreak.h"
#include "game/results/StreakTimer.h"
#include "game/results/WinLayer.h"
#include "game/results/WinStreak.h"
#include "game/rewards/AdBox.h"
#include "game/rewards/BoxReward.h"
#include "game/rewards/MyReward.h"
#include "game/rewards/StarReward.h"
#include "game/rewards/WelcomeBack.h"
#include "game/services/AdBtnCtrl.h"
#include "game/services/NameLogin.h"
#include "game/services/SocialLoginMgr.h"
#include "game/services/TeamPage.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "game/table/GameScene.h"
#include "game/tutorial/GradeCtrl.h"
#include "game/tutorial/MainGrade.h"
#include "offers/AddCardPack.h"
#include "offers/BuyGoods.h"
#include "offers/FreeplayPack.h"
#include "offers/LimitPack.h"
#include "offers/LuxuryPack.h"
#include "offers/PackTimer.h"
#include "offers/RemoveAdPack.h"
#include "offers/ShopLayer.h"
#include "offers/ShopScroll.h"
#include "offers/WelcomePack.h"
#include "offers/WildcardPack.h"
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
  ShopLayer::registerTemplateType();
  ShopScroll::registerTemplateType();
  PackTimer::registerTemplateType();
  WelcomePack::registerTemplateType();
  LimitPack::registerTemplateType();
  RemoveAdPack::registerTemplateType();
  LuxuryPack::registerTemplateType();
  AddCardPack::registerTemplateType();
  WildcardPack::registerTemplateType();
  FreeplayPack::registerTemplateType();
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
  // The game's doors to the services: the video button, the sign-in and the club screen.
  AdBtnCtrl::registerTemplateType();
  SocialLoginMgr::registerTemplateType();
  NameLogin::registerTemplateType();
  TeamPage::registerTemplateType();
  // The settings corner and the shell's windows.
  SettingCtrl::registerTemplateType();
  RateLayer::registerTemplateType();
  HowTo::registerTemplateType();
  StartScene::registerTemplateType();
}

namespace {

// The scenes a run can be in, by the names the scene manager gives them.
constexpr std::array<std::string_view, 3> kSceneNames = {"StartScene", "MainScene", "GameScene"};
// What an assets folder of this game holds at the least: the three screens' layouts.
constexpr std::array<std::string_view, 3> kSceneLayouts = {"Scenes/StartScene.json", "Scenes/HomeScene.json",
                                                           "Scenes/GameScene.json"};

bool isSceneName(std::string_view name) {
  return std::find(kSceneNames.begin(), kSceneNames.end(), name) != kSceneNames.end();
}

std::string sceneList() {
  std::string list;
  for (std::string_view name : kSceneNames) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

// A press goes to "@X,Y" or to a node of one of the scenes ("Canvas/MainScene/..." or
// "MainScene/..."): anything else could never be pressed and the run would wait for ever.
std::string checkPress(const std::string& path) {
  if (path.front() == '@') {
    float x = 0, y = 0;
    char rest = 0;
    if (std::sscanf(path.c_str(), "@%f,%f%c", &x, &y, &rest) == 2) return {};
    return "--press \"" + path + "\" is not a canvas point; write it @X,Y (for instance @-215,-470)";
  }
  std::string_view p = path;
  if (p.starts_with("Canvas/")) p.remove_prefix(7);
  const std::string_view scene = p.substr(0, p.find('/'));
  if (isSceneName(scene)) return {};
  return "--press \"" + path + "\" names no node of the game: a path starts with one of its scenes (" + sceneList() +
         "), for instance Canvas/StartScene/playBtn";
}

}  // namespace

std::string checkLaunchOptions(const engine::LaunchOptions& options) {
  if (options.level && *options.level > ConstValue::MaxLevel)
    return "--level goes up to " + std::to_string(ConstValue::MaxLevel) + ", not " + std::to_string(*options.level);
  if (options.exitInScene && options.demo) return "--exit-in-scene waits for a scene of the game; --demo has none";
  if (options.exitInScene && !isSceneName(*options.exitInScene))
    return "--exit-in-scene \"" + *options.exitInScene + "\" is no scene of the game; its scenes are " + sceneList();
  if (!options.demo)
    for (const std::string& press : options.presses)
      if (std::string why = checkPress(press); !why.empty()) return why;
  return {};
}

std::string checkAssets(const std::filesystem::path& assets) {
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::absolute(assets, ec);
  const std::string shown = (ec ? assets : where).string();
  if (!std::filesystem::is_directory(assets, ec))
    return "the game's assets were not found: there is no folder " + shown + " (give their folder with --assets DIR)";
  for (std::string_view layout : kSceneLayouts)
    if (!std::filesystem::is_regular_file(assets / layout, ec))
      return "the game's assets were not found in " + shown + ": it has no " + std::string(layout) +
             " (give their folder with --assets DIR)";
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
