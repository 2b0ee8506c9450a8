// The stand-in for a home-screen window whose feature is not in the game yet: its frame
// opens where the window would ("Prefabs/windowFrame", named after the window asked for),
// shows nothing inside, credits nothing, and closes on its button. Whoever waits for the
// window (the after-win sequence, the page's chest) is called back when it closes, so the
// screen goes on as it would. Depends on the window helpers and the sound player.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

class WindowFrame : public engine::Component, public HomeWindow {
 public:
  /// The template every stand-in is made from.
  static constexpr const char* kTemplate = "Prefabs/windowFrame";

  /// A frame pays nothing: callers that hand it rewards credit them themselves.
  void SetReward(const RewardList& rewards) override { (void)rewards; }
  void setCallBack(std::function<void()> cb) override { callBack_ = std::move(cb); }
  /// Plays "button", calls the waiting caller back, then destroys the frame.
  void closeClick();

  void awake() override;

  /// Opens the window at `path` under `parent`, or, while its template is not in the game,
  /// a frame named after it with a log line saying so (`who` names the screen asking).
  static engine::Node* open(const std::string& path, engine::Node* parent, const std::string& who);

  /// Makes "WindowFrame" known to templates.
  static void registerTemplateType();

 private:
  std::function<void()> callBack_;
  bool closed_ = false;
};

}  // namespace tarnvale
