#include "shell/StartScene.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/services/SDKApiToolClass.h"
#include "game/services/Store.h"
#include "game/table/ConstValue.h"
#include "offers/OfferGrant.h"
#include "services/ServiceComponents.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"

namespace tarnvale {
namespace {

// The load reports 0.9 once the scene is ready and only waits for activation.
constexpr float kLoadedProgress = 0.9f;

engine::Node* part(engine::Node& root, const char* path) {
  engine::Node* n = root.find(path);
  if (!n) engine::logWarn(std::string("StartScene: the layout has no \"") + path + "\"");
  return n;
}

const std::string kCannotKeepText = "This device does not let the game save: your progress will not be kept.";

// Whether saves can land in `folder`: it exists (or can be made) and takes a new file.
bool folderTakesSaves(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path probe = folder / ".write-check";
  bool written = false;
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    written = out && (out << 'x') && out.flush();
  }
  std::filesystem::remove(probe, ec);
  return written;
}

}  // namespace

void StartScene::awake() {
  bg_ = part(node(), "bg");
  if (engine::Node* bar = part(node(), "loadFrame/LoadBar")) {
    LoadBar = bar->getComponent<engine::Image>();
    if (!LoadBar) engine::logWarn("StartScene: \"loadFrame/LoadBar\" has no image");
  }
  playBtn = part(node(), "playBtn");
  loginBtn = part(node(), "loginBtn");
  if (playBtn) {
    auto* button = playBtn->getComponent<engine::Button>();
    if (!button) button = playBtn->addComponent<engine::Button>();
    button->addClick([this] { OnPlayClick(); });
  }
}

void StartScene::start() {
  ScreenFit::applyWide(bg_);
  if (playBtn) playBtn->setActive(false);
  if (loginBtn) loginBtn->setActive(false);

  if (!ConstValue::hasInitSdk) {
    ConstValue::hasInitSdk = true;
    SDKApiToolClass::getInstance().initAdSDK(makePlatformAdService);
  }
  // The store, and what it bought in a run that ended before the game could grant it.
  if (!Store::current()) Store::install(makePlatformStore(engine()));
  OfferGrant::grantPending();

  // A data folder that takes no saves is told to the player once per run, not only logged.
  if (const auto folder = RecordsContext::dataFolder(); folder && !toldCannotSave_) {
    toldCannotSave_ = true;
    if (!folderTakesSaves(*folder)) {
      engine::logWarn("the data folder " + folder->string() + " takes no saves: progress will not be kept");
      Utils::showNoPick(kCannotKeepText);
    }
  }

  nextScene_ = sceneToOpen();
  async = &engine().scenes().loadAsync(nextScene_);
  percent_ = 0;
  if (LoadBar) LoadBar->setFillAmount(0);
}

void StartScene::update(float) {
  if (loaded_ || !async) return;
  if (async->cancelled()) {
    if (!warnedCancelled_) engine::logWarn("StartScene: the load of \"" + nextScene_ + "\" was given up");
    warnedCancelled_ = true;
    return;
  }
  // The bar never jumps: one percent a frame toward what the load has reached.
  const float progress = async->progress();
  const int target = progress < kLoadedProgress ? static_cast<int>(progress * 100) : 100;
  if (percent_ < target) ++percent_;
  if (LoadBar) LoadBar->setFillAmount(static_cast<float>(percent_) / 100);
  if (percent_ >= 100) onLoaded();
}

// The very first round opens straight from here; later the home screen comes first.
std::string StartScene::sceneToOpen() { return DataManager::GetGameData().curlevel == 1 ? "GameScene" : "MainScene"; }

void StartScene::onLoaded() {
  loaded_ = true;
  // A cloud copy that came in while the bar filled (a remembered sign-in over a save that was
  // lost) may have taken the player past the first round: the home screen is loaded instead.
  if (const std::string wanted = sceneToOpen(); wanted != nextScene_) {
    engine::logInfo("StartScene: the records moved on while loading; opening " + wanted + " instead of " + nextScene_);
    nextScene_ = wanted;
    async = &engine().scenes().loadAsync(nextScene_);
  }
  if (nextScene_ == "GameScene") {
    async->setAllowSceneActivation(true);
    return;
  }
  if (!playBtn) {
    // Without a play button nobody could go on: enter the home screen as the first round does.
    async->setAllowSceneActivation(true);
    return;
  }
  if (LoadBar && LoadBar->node().parent() && LoadBar->node().parent() != &node())
    LoadBar->node().parent()->setActive(false);
  playBtn->setActive(true);
  if (loginBtn) loginBtn->setActive(true);
}

void StartScene::OnPlayClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  if (async && !async->cancelled()) async->setAllowSceneActivation(true);
}

void StartScene::registerTemplateType() {
  engine::Templates::registerComponent("StartScene", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<StartScene>();
  });
}

}  // namespace tarnvale
