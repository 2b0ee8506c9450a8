// The social login button of the start screen: its login look while logged out, its logout
// look while logged in; a tap logs in through the social network (then signs in to the cloud)
// or logs out of both, keeping the records on this device. Depends on the social network's
// door, CloudSdk and the sound player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace tarnvale {

class SocialLoginMgr : public engine::Component {
 public:
  /// The button's two looks (sprite paths).
  std::string loginSp;
  std::string logoutSp;
  /// The read permissions a login asks for.
  static inline const std::vector<std::string> kPermissions = {"public_profile", "email"};

  /// Bound to the button.
  void Login();
  /// The social network's login has ended, logged in or not.
  void AuthCallback();

  void awake() override;
  void update(float dt) override;

  /// Makes "SocialLoginMgr" known to templates ({"loginSp": ..., "logoutSp": ...}).
  static void registerTemplateType();

 private:
  void showLook(const std::string& sprite);
  uint64_t lastFrame_ = 0;
  bool seen_ = false;
};

}  // namespace tarnvale
