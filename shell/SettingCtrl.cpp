/*
 * Runs the settings corner: a gear that folds three buttons out and in, the music and sound
 * switches, and the way out of the round or the app. awake finds the parts and hides the buttons;
 * start places the corner and takes the switches over from the audio manager. isShow tells whether
 * the buttons are out, and isClick holds taps off while they move. The gear, the backdrop and the
 * per-frame check for new windows all close through foldIn. Quit windows open under gameNode, and
 * outside a round their buttons are wired here.
 */
#include "shell/SettingCtrl.h"

#include <algorithm>

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "game/records/TimeManger.h"
#include "game/services/CloudSdk.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

using engine::Node;
using engine::Vec3;

void showSprite(Node* n, const std::string& sprite) {
  if (auto* img = n->getComponent<engine::Image>()) img->setSprite(sprite);
}

// A folded-in button: shrunk to nothing and switched off, so nothing can tap it.
void shrinkAway(Node* btn, float delay) {
  engine::TweenManager& tw = btn->engine().tweens();
  tw.kill(btn);
  // The callback runs after the shrink, when the button may already be gone; the handle then gives
  // null and nothing is touched.
  const engine::NodeHandle handle = btn->handle();
  tw.sequence(btn).appendInterval(delay).append(tw.scale(btn, Vec3{0, 0, 1}, 0.15f)).appendCallback([handle] {
    if (Node* n = handle.get()) n->setActive(false);
  });
}

void popIn(Node* btn, float delay) {
  engine::TweenManager& tw = btn->engine().tweens();
  // A shrink still under way would end by switching the button off, so it has to go before the
  // button is shown again.
  tw.kill(btn);
  btn->setActive(true);
  btn->setLocalScale(Vec3{0, 0, 1});
  // Grows a little past full size and settles back: with a delay of 0.2 the button rests after 0.2
  // + 0.15 + 0.1 = 0.45 seconds.
  tw.sequence(btn).appendInterval(delay).append(tw.scale(btn, 1.1f, 0.15f)).append(tw.scale(btn, 1.0f, 0.1f));
}

void click() { AudioManger::getInstance().PlaySound("button", 0); }

}  // namespace

SettingCtrl::SettingCtrl(bool gaming, std::string quitWindow, std::string gameNodePath)
    : quitTemplate(std::move(quitWindow)), isGaming(gaming), gameNodePath_(std::move(gameNodePath)) {
  // An empty name means the usual window for the place: the round's or the home screen's. A name
  // from the template wins over both.
  if (quitTemplate.empty()) quitTemplate = isGaming ? "Prefabs/quitLayer" : "Prefabs/quitGame";
}

void SettingCtrl::awake() {
  blackLayer = windowPart(*this, "blackLayer");
  setBtn = windowPart(*this, "setBtn");
  musiceBtn = windowPart(*this, "musiceBtn");
  soundBtn = windowPart(*this, "soundBtn");
  quitBtn = windowPart(*this, "quitBtn");
  windowButton(*this, "blackLayer", [this] { OnBlackLayerClick(); });
  windowButton(*this, "setBtn", [this] { settingClick(); });
  windowButton(*this, "musiceBtn", [this] { OnMusicClick(); });
  windowButton(*this, "soundBtn", [this] { OnSoundClick(); });
  windowButton(*this, "quitBtn", [this] { OnQuitClick(); });
  blackLayer->setActive(false);
  // The same folded state that shrinkAway leaves: switched off and at scale zero, ready for popIn.
  for (Node* b : {musiceBtn, soundBtn, quitBtn}) {
    b->setActive(false);
    b->setLocalScale(Vec3{0, 0, 1});
  }
}

void SettingCtrl::start() {
  if (ScreenFit::isWide(engine())) {
    const Vec3 p = node().localPosition();
    // Only x is worked out anew for a wide screen; height and depth stay as the layout has them.
    node().setLocalPosition(Vec3{ScreenFit::factor(engine()) * kCornerX, p.y, p.z});
  }
  Node* root = sceneRoot();
  gameNode = gameNodePath_.empty() ? root : root->find(gameNodePath_);
  if (!gameNode) {
    engine::logWarn("settings corner: no \"" + gameNodePath_ + "\" in the scene; quit windows go on its root");
    gameNode = root;
  }

  const AudioManger& audio = AudioManger::getInstance();
  isSound = audio.isSound;
  isMusic = audio.isMusic;
  // sceneRoot() never returns null (at worst this node), which the analyzer cannot see.
  // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
  Node* music = root->childNamed("Audio");
  // The music source sits on a direct child of the scene root. Without one the reference stays
  // empty, and the music button still changes the flag, the setting and its picture.
  audioMusic = engine::ComponentRef<engine::AudioSource>(music ? music->getComponent<engine::AudioSource>() : nullptr);
  // Index 0 is the "on" picture and 1 the "off" one. The layout is taken to show "on", so only a
  // switch that is off needs a change.
  if (!isSound) showSprite(soundBtn, soundSprites[1]);
  if (!isMusic) {
    showSprite(musiceBtn, musicSprites[1]);
    if (engine::AudioSource* m = audioMusic.get()) m->stop();
  }
}

Node* SettingCtrl::sceneRoot() const {
  // The scene's root is the node right under the screen's canvas.
  Node* n = &node();
  while (n->parent() && n->parent()->parent()) n = n->parent();
  // For Canvas/GameScene/bar/corner the walk goes from corner to bar to GameScene and stops there,
  // as Canvas has no parent. A node with no grandparent is returned itself.
  return n;
}

void SettingCtrl::setGearActive(bool on) {
  if (auto* b = setBtn->getComponent<engine::Button>()) b->setInteractable(on);
}

// --- folding -----------------------------------------------------------------------------------

void SettingCtrl::foldOut() {
  openedOver_.clear();
  // Notes what is in the scene already, so that update folds the buttons only for something added
  // later.
  for (Node* n : sceneRoot()->children()) openedOver_.push_back(n->handle());
  blackLayer->setActive(true);
  popIn(musiceBtn, 0);
  popIn(soundBtn, 0.1f);
  popIn(quitBtn, 0.2f);
  // In the round the corner's bar comes in front of the board, so the backdrop covers it.
  if (isGaming)
    if (Node* bar = node().parent()) bar->setAsLastSibling();
}

void SettingCtrl::foldIn() {
  blackLayer->setActive(false);
  // The reverse order of foldOut: the quit button goes first, and the music button is gone after
  // 0.2 + 0.15 = 0.35 seconds.
  shrinkAway(musiceBtn, 0.2f);
  shrinkAway(soundBtn, 0.1f);
  shrinkAway(quitBtn, 0);
  if (isGaming) {
    // The bar returns to its place behind only after the fold time, so the shrinking buttons are
    // not covered by the board at once.
    const engine::NodeHandle bar = node().parent() ? node().parent()->handle() : engine::NodeHandle();
    engine().tweens().delayedCall(
        kFoldTime,
        [bar] {
          if (Node* n = bar.get()) n->setSiblingIndex(1);
        },
        &node());
  }
}

void SettingCtrl::settingClick() {
  click();
  // A tap during a fold makes its sound but changes nothing; the delayed call below opens the gear
  // again.
  if (isClick) return;
  isClick = true;
  setGearActive(false);
  // isShow still holds the old state here, so true means the buttons are out and must fold in; it
  // is flipped afterwards.
  if (isShow) foldIn();
  else foldOut();
  isShow = !isShow;
  engine().tweens().delayedCall(
      kFoldTime,
      [this] {
        isClick = false;
        setGearActive(true);
      },
      &node());
}

void SettingCtrl::OnBlackLayerClick() {
  click();
  if (isClick) return;
  foldIn();
  // Set rather than flipped: the backdrop is active only after foldOut, so a tap on it can only
  // mean closing.
  isShow = false;
  setGearActive(false);
  engine().tweens().delayedCall(
      kFoldTime, [this] { setGearActive(true); }, &node());
}

void SettingCtrl::update(float) {
  if (!isShow || isClick) return;
  // A node counts as a window when it, or an active direct child, carries an InputBlocker.
  // Blockers deeper down are not looked for.
  auto blocks = [](Node* n) {
    if (n->getComponent<engine::InputBlocker>()) return true;
    for (Node* c : n->children())
      if (c->activeInHierarchy() && c->getComponent<engine::InputBlocker>()) return true;
    return false;
  };
  for (Node* n : sceneRoot()->children()) {
    // Hidden nodes and those about to be destroyed cannot cover the buttons, so they do not close
    // them.
    if (!n->activeInHierarchy() || n->destroyPending()) continue;
    if (std::find(openedOver_.begin(), openedOver_.end(), n->handle()) != openedOver_.end()) continue;
    if (!blocks(n)) continue;
    // A window has opened over the buttons: they fold back without a sound of their own.
    foldIn();
    // Cleared at once, so the next frame's check returns early instead of starting the fold again.
    isShow = false;
    isClick = true;
    setGearActive(false);
    engine().tweens().delayedCall(
        kFoldTime,
        [this] {
          isClick = false;
          setGearActive(true);
        },
        &node());
    return;
  }
}

// --- switches ----------------------------------------------------------------------------------

void SettingCtrl::OnMusicClick() {
  click();
  AudioManger& audio = AudioManger::getInstance();
  // The choice goes to three places: this field for the picture, the audio manager for the running
  // game and the settings for later.
  isMusic = !isMusic;
  audio.isMusic = isMusic;
  engine().settings().setInt("is_music", isMusic ? 1 : 0);
  showSprite(musiceBtn, musicSprites[isMusic ? 0 : 1]);
  if (engine::AudioSource* m = audioMusic.get()) {
    if (isMusic) m->play();
    else m->pause();
  }
}

void SettingCtrl::OnSoundClick() {
  // Heard before the switch: turning sound on makes no click, turning it off still does.
  click();
  AudioManger& audio = AudioManger::getInstance();
  isSound = !isSound;
  audio.isSound = isSound;
  engine().settings().setInt("is_sound", isSound ? 1 : 0);
  showSprite(soundBtn, soundSprites[isSound ? 0 : 1]);
}

// --- quitting ----------------------------------------------------------------------------------

void SettingCtrl::OnQuitClick() {
  click();
  if (isGaming) {
    // Once the board is cleared the round is won: giving it up would pay it twice.
    if (GameControl* round = ConstValue::gameControl.get(); round && round->roundWon()) return;
  }
  // In a round with winCount 3 the streak window opens; with 0, or outside a round whatever the
  // count, it is quitTemplate.
  const bool streakRuns = isGaming && TimeManger::GetTimeInfo().winCount > 0;
  Node* window = engine().templates().instantiate(streakRuns ? "Prefabs/quitStreak" : quitTemplate, gameNode);
  if (window && !isGaming) wireExitWindow(window);
}

void SettingCtrl::wireExitWindow(Node* window) {
  // The window's buttons may be tapped when this corner no longer exists, so they hold a reference
  // that turns null instead of a bare pointer.
  const engine::ComponentRef<SettingCtrl> self(this);
  const engine::NodeHandle handle = window->handle();
  auto wire = [window](const char* path, std::function<void()> fn) {
    Node* n = window->find(path);
    // A button the window does not have is passed over, and the others are still wired.
    if (!n) return;
    auto* b = n->getComponent<engine::Button>();
    if (!b) b = n->addComponent<engine::Button>();
    b->addClick(std::move(fn));
  };
  wire("bg/quitBtn", [self] {
    if (SettingCtrl* s = self.get()) s->OnQuit2Click();
  });
  wire("bg/titleBtn", [self] {
    if (SettingCtrl* s = self.get()) s->backToStartScene();
  });
  wire("bg/closeBtn", [handle] {
    click();
    if (Node* n = handle.get()) n->destroy();
  });
  ScreenFit::applyNarrow(window);
  if (Node* bg = window->find("bg")) Utils::popScale(bg, 0);
}

void SettingCtrl::OnQuit2Click() {
  click();
  // Comes before the quit hook, because the app may be closing once that has run.
  CloudSdk::updateUserData();
  if (quitApp) quitApp();
  else engine::logWarn("settings corner: this platform cannot end the app");
}

void SettingCtrl::backToStartScene() {
  click();
  Utils::jumpOutScene(nullptr, "StartScene");
}

namespace {

/// An optional pair of sprite paths ["on", "off"].
bool spritePair(const nlohmann::json& params, const char* key, std::array<std::string, 2>& out, std::string& error) {
  // A missing key is fine and leaves out as it was. A list of one path, or one holding a number,
  // fails with an error that names the key.
  const auto it = params.find(key);
  if (it == params.end()) return true;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_string() || !(*it)[1].is_string()) {
    error = std::string("\"") + key + "\": expected two sprite paths";
    return false;
  }
  out = {(*it)[0].get<std::string>(), (*it)[1].get<std::string>()};
  return true;
}

}  // namespace

void SettingCtrl::registerTemplateType() {
  engine::Templates::registerComponent(
      "SettingCtrl", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        namespace jf = engine::jsonfields;
        bool gaming = false;
        std::string quit;
        std::string gamePath;
        std::array<std::string, 2> music{};
        std::array<std::string, 2> sound{};
        // The checks stop at the first failure, which leaves its message in error. The component
        // is added only after all of them pass, so bad parameters put no half-configured corner on
        // the node.
        if (!jf::optionalBool(params, "isGaming", gaming, error) ||
            !jf::optionalString(params, "quitTemplate", quit, error) ||
            !jf::optionalString(params, "gameNode", gamePath, error) ||
            !spritePair(params, "musicSprites", music, error) || !spritePair(params, "soundSprites", sound, error))
          return nullptr;
        auto* corner = node.addComponent<SettingCtrl>(gaming, quit, gamePath);
        // An empty first path means that no pair was given, so the component keeps the pictures it
        // was created with.
        if (!music[0].empty()) corner->musicSprites = music;
        if (!sound[0].empty()) corner->soundSprites = sound;
        return corner;
      });
}

}  // namespace tarnvale
