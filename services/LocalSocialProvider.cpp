/*
 * Turns a display name into an account id and token and remembers them between launches. The name
 * from the window goes to the cloud platform, and the account that comes back is stored in
 * account_ and in the file before the caller's callback runs. done_ holds that callback while the
 * login is undecided.
 */
#include "services/LocalSocialProvider.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"
#include "game/services/CloudSdk.h"

namespace tarnvale {

LocalSocialProvider::LocalSocialProvider(engine::Engine& engine, ServiceCloudPlatform& platform,
                                         std::filesystem::path loginFile)
    : engine_(engine), platform_(platform), file_(std::move(loginFile)) {
  if (const auto saved = file_.read()) {
    const auto& s = *saved;
    // The checks run left to right: nlohmann's const [] needs a key that exists, and
    // get<std::string> throws on another type. A file that fails them leaves the player logged
    // out.
    if (s.contains("uid") && s["uid"].is_string() && s.contains("token") && s["token"].is_string() &&
        CloudSdk::isUsableUserId(s["uid"].get<std::string>()))
      account_ = LocalAccount{s["uid"].get<std::string>(), s["token"].get<std::string>(), 0};
  }
}

void LocalSocialProvider::logInWithReadPermissions(const std::vector<std::string>&, std::function<void()> done) {
  if (window_) return;  // already asking
  done_ = std::move(done);
  engine::Node* canvas = engine::Canvas::findOrCreate(engine_.world());
  engine::Node* node = engine_.templates().instantiate(NameLogin::kTemplate, canvas);
  NameLogin* window = node ? node->getComponent<NameLogin>() : nullptr;
  if (!window) {
    engine::logWarn(std::string("social login: the name window \"") + NameLogin::kTemplate + "\" is missing");
    if (node) node->destroy();
    if (auto d = std::move(done_)) d();
    return;
  }
  window_ = engine::ComponentRef<NameLogin>(window);
  window->onName = [this](const std::string& name) { onName(name); };
  window->onCancel = [this] {
    if (auto d = std::move(done_)) d();
  };
}

void LocalSocialProvider::onName(const std::string& name) {
  platform_.createLocalAccount(name, [this](std::optional<LocalAccount> account, const std::string& error) {
    if (!account) {
      engine::logWarn("social login: no account from the cloud service: " + error);
      // While the window is open done_ is kept, because the login has not ended.
      if (NameLogin* w = window_.get()) w->signInFailed();
      else if (auto d = std::move(done_)) d();
      return;
    }
    account_ = *account;
    file_.write({{"uid", account->uid}, {"token", account->token}, {"expires", account->expires}});
    if (NameLogin* w = window_.get()) w->close();
    // Cleared before the callback, so that a login started from inside it is not turned away as
    // already asking.
    window_ = {};
    if (auto d = std::move(done_)) d();
  });
}

void LocalSocialProvider::logOut() {
  account_.reset();
  file_.remove();
}

std::optional<SocialAccessToken> LocalSocialProvider::currentAccessToken() const {
  if (!account_) return std::nullopt;
  // Token first, then id: the reverse of LocalAccount's order.
  return SocialAccessToken{account_->token, account_->uid};
}

}  // namespace tarnvale
