/*
 * Turns one button into a switch between login and logout. A tap runs Login, which logs out of
 * both the network and the cloud, or starts a network login whose end arrives in AuthCallback.
 * There the token goes on to CloudSdk and the picture changes. Between taps, update watches the
 * frame counter and picks the picture again when the button reappears.
 */
#include "game/services/SocialLoginMgr.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/CloudSdk.h"
#include "game/services/SocialNetwork.h"
#include "uikit/AudioManger.h"

namespace tarnvale {

void SocialLoginMgr::awake() {
  auto* button = node().getComponent<engine::Button>();
  if (!button) button = node().addComponent<engine::Button>();
  button->addClick([this] { Login(); });
}

void SocialLoginMgr::update(float) {
  // Hidden components are not updated: a gap in the frames means the button has just been
  // shown (the start screen shows it once the next scene is loaded). Pick the look then.
  const uint64_t frame = engine().frameCount();
  // Example: last updated in frame 10, frame 11 is no gap (11 > 11 is false), but coming back in
  // frame 25 is (25 > 11). While logged out, the picture is left as it is.
  if (!seen_ || frame > lastFrame_ + 1) {
    SocialProvider* social = SocialNetwork::provider();
    if (social && social->isLoggedIn()) showLook(logoutSp);
  }
  seen_ = true;
  lastFrame_ = frame;
}

void SocialLoginMgr::showLook(const std::string& sprite) {
  auto* image = node().getComponent<engine::Image>();
  if (!image || sprite.empty()) return;
  image->setSprite(sprite);
  image->setNativeSize();
}

void SocialLoginMgr::Login() {
  AudioManger::getInstance().PlaySound("button", 0);
  SocialProvider* social = SocialNetwork::provider();
  if (!social) {
    engine::logWarn("social login: no social network in this run");
    return;
  }
  if (social->isLoggedIn()) {
    social->logOut();
    CloudSdk::SignOut();
    showLook(loginSp);
    return;
  }
  // The login may end after this button has gone (a scene change): the ref tells.
  social->logInWithReadPermissions(kPermissions, [self = engine::ComponentRef<SocialLoginMgr>(this)] {
    if (SocialLoginMgr* mgr = self.get()) mgr->AuthCallback();
  });
}

void SocialLoginMgr::AuthCallback() {
  SocialProvider* social = SocialNetwork::provider();
  // A missing provider, a login that ended logged out and a login without a token all come out as
  // nullopt and share the branch below.
  const auto token = social && social->isLoggedIn() ? social->currentAccessToken() : std::nullopt;
  if (!token) {
    engine::logDebug("User cancelled login");
    return;
  }
  CloudSdk::handleSocialAccessToken(token->text);
  showLook(logoutSp);
}

void SocialLoginMgr::registerTemplateType() {
  engine::Templates::registerComponent(
      "SocialLoginMgr", [](engine::Node& node, const nlohmann::json& params, std::string& error) -> engine::Component* {
        const auto login = params.find("loginSp");
        const auto logout = params.find("logoutSp");
        // Both values are checked before the component is added, so a bad template leaves the node
        // without one. A missing key leaves its path empty, which showLook ignores.
        if ((login != params.end() && !login->is_string()) || (logout != params.end() && !logout->is_string())) {
          error = "SocialLoginMgr: \"loginSp\" and \"logoutSp\" must be sprite paths";
          return nullptr;
        }
        auto* mgr = node.addComponent<SocialLoginMgr>();
        if (login != params.end()) mgr->loginSp = login->get<std::string>();
        if (logout != params.end()) mgr->logoutSp = logout->get<std::string>();
        return mgr;
      });
}

}  // namespace tarnvale
