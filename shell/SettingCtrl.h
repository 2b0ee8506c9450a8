// The settings corner of the home screen and the round: a gear that folds out the music,
// sound and quit buttons over a dark backdrop. It switches the sound player's effects and
// the scene's own music object "Audio" (both kept in the settings store), and opens the
// quit windows: in the round the give-up windows, on the home screen the leave-the-game
// window. Depends on the sound player, the settings store, the records (streak) and the
// round controller.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace tarnvale {

class SettingCtrl : public engine::Component {
 public:
  /// Makes "SettingCtrl" known to window templates ({"isGaming", "quitTemplate", "gameNode", "musicSprites",
  /// "soundSprites"}).
  static void registerTemplateType();

  /// `isGaming`: the corner sits in the round. `quitTemplate`: the quit window; empty for
  /// the usual one of the scene ("Prefabs/quitLayer" in the round, "Prefabs/quitGame" on
  /// the home screen). `gameNodePath`: where quit windows go, from the scene's root ("" = the root).
  explicit SettingCtrl(bool isGaming = false, std::string quitTemplate = {}, std::string gameNodePath = {});

  /// Seconds the gear stays blocked after a fold.
  static constexpr float kFoldTime = 0.45f;
  /// The corner's x on a canvas-shaped screen; wider screens push it out by the fit factor.
  static constexpr float kCornerX = 305;

  std::string quitTemplate;
  /// Where quit windows are placed.
  engine::Node* gameNode = nullptr;
  /// The dark backdrop while folded out.
  engine::Node* blackLayer = nullptr;
  engine::Node* setBtn = nullptr;
  engine::Node* soundBtn = nullptr;
  engine::Node* musiceBtn = nullptr;
  engine::Node* quitBtn = nullptr;
  /// Entry 0 = on, entry 1 = off.
  std::array<std::string, 2> musicSprites{"ui/setting/music_on", "ui/setting/music_off"};
  std::array<std::string, 2> soundSprites{"ui/setting/sound_on", "ui/setting/sound_off"};
  bool isGaming = false;
  bool isShow = false;
  /// A fold is running; the gear ignores presses until it ends.
  bool isClick = false;
  bool isSound = true;
  bool isMusic = true;
  /// The scene's music player (on its "Audio" object); empty when the scene has none.
  engine::ComponentRef<engine::AudioSource> audioMusic;

  void settingClick();
  void OnBlackLayerClick();
  void OnMusicClick();
  void OnSoundClick();
  void OnQuitClick();
  /// Leaves the game (the leave-the-game window's button).
  void OnQuit2Click();
  /// Back to the start screen at once, without the fade.
  void backToStartScene();

  /// How the platform ends the app; the front end sets it. Unset, leaving is only logged.
  static inline std::function<void()> quitApp;

  void awake() override;
  void start() override;
  /// Folds back in when a window opens over the folded-out corner.
  void update(float dt) override;

 private:
  std::string gameNodePath_;
  engine::Node* sceneRoot() const;
  void foldIn();
  void foldOut();
  /// The scene's top-level nodes when the corner folded out: anything new that blocks
  /// input is a window opening over it.
  std::vector<engine::NodeHandle> openedOver_;
  void setGearActive(bool on);
  void wireExitWindow(engine::Node* window);
};

}  // namespace tarnvale
