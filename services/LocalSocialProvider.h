// The desktop social network: the player proves who they are with a display name. Logging in
// opens the name window (game/services/NameLogin), asks the cloud service for an account under
// that name (POST /auth/local) and keeps the id and token it gives, in memory and in the data
// folder ("social_login.json", owner-only), so the next launch is still logged in. Depends on
// the engine's templates, the name window and the cloud platform that reaches the service.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/scene/Component.h"
#include "game/services/NameLogin.h"
#include "game/services/SocialNetwork.h"
#include "services/ServiceCloudPlatform.h"
#include "services/SessionFile.h"

namespace engine {
class Engine;
}

namespace tarnvale {

class LocalSocialProvider final : public SocialProvider {
 public:
  static constexpr const char* kLoginFile = "social_login.json";

  LocalSocialProvider(engine::Engine& engine, ServiceCloudPlatform& platform, std::filesystem::path loginFile);

  std::string name() const override { return "local"; }
  bool isLoggedIn() const override { return account_.has_value(); }
  void logInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> done) override;
  void logOut() override;
  std::optional<SocialAccessToken> currentAccessToken() const override;

  /// The name window while it is open (tests).
  NameLogin* window() const { return window_.get(); }

 private:
  void onName(const std::string& name);

  engine::Engine& engine_;
  ServiceCloudPlatform& platform_;
  SessionFile file_;
  std::optional<LocalAccount> account_;
  engine::ComponentRef<NameLogin> window_;
  std::function<void()> done_;
};

}  // namespace tarnvale
