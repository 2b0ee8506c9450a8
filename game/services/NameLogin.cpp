/*
 * Runs the name-entry window from typing to the provider's answer. The OK button and the field's
 * submit both lead to okClick, which hands the trimmed name to onName and sets waiting_ to hold
 * back further tries. The answer comes back as signInFailed, which reopens the window for input,
 * or close, which destroys it.
 */
#include "game/services/NameLogin.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "uikit/AudioManger.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

// Strips spaces only, at both ends: "  Al " has its first letter at 2 and its last at 3, so two
// characters are kept.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

void NameLogin::awake() {
  engine::Node* fieldNode = windowPart(*this, "bg/nameField/value");
  windowText(*this, "bg/nameField/value");
  field_ = fieldNode->addComponent<engine::TextField>();
  field_->maxChars = kMaxName;
  field_->placeholder = "Your name";
  field_->onSubmit = [this] { okClick(); };
  tip_ = windowText(*this, "bg/tip");
  ok_ = windowButton(*this, "bg/okBtn", [this] { okClick(); });
  windowButton(*this, "bg/closeBtn", [this] { closeClick(); });
  // A tap anywhere on the field's frame starts typing, not only on the letters.
  windowButton(*this, "bg/nameField", [this] { engine().input().focusText(field_); });
  ScreenFit::applyNarrow(&node());
  Utils::popScale(windowPart(*this, "bg"), 0);
  engine().input().focusText(field_);
}

// The text as typed, untrimmed, unlike what onName receives.
const std::string& NameLogin::name() const { return field_->value(); }

void NameLogin::okClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  // Disabling the button does not cover the field's submit, so this flag is what stops a second
  // request.
  if (waiting_) return;
  const std::string name = trimmed(field_->value());
  if (name.empty()) {
    tip_->setText(kEmptyName);
    return;
  }
  // The waiting state is complete before onName runs, because a handler may call signInFailed at
  // once and that must have the last word.
  waiting_ = true;
  ok_->setInteractable(false);
  tip_->setText(kSigningIn);
  if (onName) onName(name);
}

void NameLogin::closeClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  // Called from a local, so a handler that leads to close(), which clears onCancel, does not
  // destroy the function while it runs.
  if (auto cancel = std::move(onCancel)) cancel();
  onName = nullptr;
  node().destroy();
}

void NameLogin::signInFailed() {
  waiting_ = false;
  ok_->setInteractable(true);
  tip_->setText(kFailed);
}

void NameLogin::close() {
  onCancel = nullptr;
  onName = nullptr;
  node().destroy();
}

void NameLogin::registerTemplateType() {
  engine::Templates::registerComponent("NameLogin", [](engine::Node& node, const nlohmann::json&, std::string&) {
    return node.addComponent<NameLogin>();
  });
}

}  // namespace tarnvale
