// The sign-in window of the desktop social network ("Prefabs/nameLogin"): the player types a
// display name and taps OK, or closes the window. It only asks; the provider behind it
// (services/LocalSocialProvider) gets the account and tells the window how it went.
// Depends on the engine's text field and the window kit.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class TextField;
class Text;
class Button;
}  // namespace engine

namespace tarnvale {

class NameLogin : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/nameLogin";
  /// The longest display name, in characters.
  static constexpr size_t kMaxName = 16;
  static inline const std::string kEmptyName = "Please type a name.";
  static inline const std::string kSigningIn = "Signing in...";
  static inline const std::string kFailed = "The sign-in did not work. Please try again later.";

  /// The player asked to sign in as `name` (trimmed, not empty).
  std::function<void(const std::string& name)> onName;
  /// The player closed the window without signing in; called just before it goes.
  std::function<void()> onCancel;

  void awake() override;

  void okClick();
  void closeClick();
  /// The sign-in did not work: the window stays, says so and takes another try.
  void signInFailed();
  /// The sign-in worked: the window goes (no callback).
  void close();

  const std::string& name() const;

  static void registerTemplateType();

 private:
  engine::TextField* field_ = nullptr;
  engine::Text* tip_ = nullptr;
  engine::Button* ok_ = nullptr;
  bool waiting_ = false;
};

}  // namespace tarnvale
