// The game's door to a social network, through which the player proves who they are before
// the cloud sign-in: logged in or not, log in with read permissions, log out, the current
// access token. The login button (SocialLoginMgr) talks only to this.
//
// The provider is pluggable. Desktop builds and tests use services/LocalSocialProvider: it
// asks the player for a display name in a small window and gets an id and a signed token
// from the cloud service. A phone build adds a second provider over its social network's
// SDK (its login screen, its token, its own "logged in" memory), makes the cloud service
// accept that network's tokens as a credential, and installs it with SocialNetwork::use
// at start-up in place of the local one; nothing in the game changes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnvale {

struct SocialAccessToken {
  std::string text;  ///< never logged
  std::string userId;
};

class SocialProvider {
 public:
  virtual ~SocialProvider() = default;
  /// The credential's provider name for the cloud sign-in.
  virtual std::string name() const = 0;
  virtual bool isLoggedIn() const = 0;
  /// Asks the player to log in; `done` runs on the main thread when the attempt ends,
  /// logged in or not (cancelled, failed). It may run after the caller has gone.
  virtual void logInWithReadPermissions(const std::vector<std::string>& permissions, std::function<void()> done) = 0;
  virtual void logOut() = 0;
  virtual std::optional<SocialAccessToken> currentAccessToken() const = 0;
};

/// The provider in use; none (logged out, logins end at once) until the start-up installs one.
class SocialNetwork {
 public:
  static SocialProvider* provider() { return provider_; }
  /// Installs `provider` (not owned); null takes it away.
  static void use(SocialProvider* provider) { provider_ = provider; }

 private:
  static inline SocialProvider* provider_ = nullptr;
};

}  // namespace tarnvale
