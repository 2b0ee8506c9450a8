// One placeholder ad of the local ad service on screen: the rewarded video (a countdown that
// earns the reward when it runs out, closable at any time), the interstitial (a closable
// full-screen card) or the banner. Built by LocalAdService from "Prefabs/adVideo",
// "Prefabs/adInterstitial" and "Prefabs/adBanner"; reports back through the callbacks it
// was given. Depends on the engine's widgets and scheduler.
#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace tarnvale {

class LocalAdScreen : public engine::Component {
 public:
  enum class Kind { RewardedVideo, Interstitial, Banner };

  struct Callbacks {
    std::function<void()> clicked;
    /// Rewarded video only: the countdown has run out.
    std::function<void()> rewarded;
    /// The ad went away: its close button, or its node destroyed with the scene.
    std::function<void()> closed;
  };

  LocalAdScreen(Kind kind, int videoSeconds, Callbacks callbacks)
      : kind_(kind), secondsLeft_(videoSeconds), callbacks_(std::move(callbacks)) {}

  Kind kind() const { return kind_; }
  /// Seconds of the video still to watch (0 once the reward is earned).
  int secondsLeft() const { return secondsLeft_; }
  /// Closes the ad as its close button does: the node goes and `closed` is raised.
  void close();
  /// Drops the callbacks: the service that made this ad is going away.
  void disconnect() { callbacks_ = {}; }

  void awake() override;
  void onDestroy() override;

 private:
  void tick();
  void showCountdown();

  Kind kind_;
  int secondsLeft_;
  Callbacks callbacks_;
  engine::Text* countdown_ = nullptr;
  bool closed_ = false;
};

}  // namespace tarnvale
