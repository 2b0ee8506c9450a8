// The first screen of the process: starts the ad service once, loads the next scene in
// the background behind the loading bar, then enters the first round by itself (level 1)
// or waits for the play button. Depends on the engine's scenes and widgets, the player
// record, the ad facade and the sound player.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class AsyncLoad;
class Image;
}  // namespace engine

namespace tarnvale {

class StartScene : public engine::Component {
 public:
  /// The loading bar ("loadFrame/LoadBar"); its parent is the bar's frame.
  engine::Image* LoadBar = nullptr;
  /// The background load of the next scene, held until it may activate.
  engine::AsyncLoad* async = nullptr;
  engine::Node* playBtn = nullptr;
  /// The social login button; it works through its own SocialLoginMgr, not through the start screen.
  engine::Node* loginBtn = nullptr;

  /// The play button: lets the loaded scene come in.
  void OnPlayClick();

  /// The percentage the bar shows, 0..100.
  int percent() const { return percent_; }
  /// The scene being loaded behind the bar ("GameScene" on level 1, else "MainScene").
  const std::string& nextScene() const { return nextScene_; }

  void awake() override;
  void start() override;
  void update(float dt) override;

  /// Makes "StartScene" known to templates.
  static void registerTemplateType();

 private:
  static std::string sceneToOpen();
  void onLoaded();

  engine::Node* bg_ = nullptr;
  std::string nextScene_;
  int percent_ = 0;
  bool loaded_ = false;
  bool warnedCancelled_ = false;
  /// The player has been told this run that the data folder takes no saves (once a process).
  static inline bool toldCannotSave_ = false;
};

}  // namespace tarnvale
