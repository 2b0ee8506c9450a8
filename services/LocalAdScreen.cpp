#include "services/LocalAdScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tarnvale {
namespace {

engine::Button* buttonAt(engine::Node& root, const char* path) {
  engine::Node* n = path[0] ? root.find(path) : &root;
  engine::Button* b = n ? n->getComponent<engine::Button>() : nullptr;
  if (!b) engine::logWarn("local ad \"" + root.name() + "\": no button at \"" + path + "\"");
  return b;
}

// A copy runs, so a receiver may disconnect or close this ad while it is being told.
void fire(const std::function<void()>& event) {
  if (std::function<void()> copy = event) copy();
}

}  // namespace

void LocalAdScreen::awake() {
  if (kind_ == Kind::Banner) {
    if (auto* b = buttonAt(node(), "")) b->addClick([this] { fire(callbacks_.clicked); });
    return;
  }
  if (auto* b = buttonAt(node(), "card/playBtn")) b->addClick([this] { fire(callbacks_.clicked); });
  if (auto* b = buttonAt(node(), "card/closeBtn")) b->addClick([this] { close(); });
  if (kind_ != Kind::RewardedVideo) return;
  if (engine::Node* n = node().find("card/countdown")) countdown_ = n->getComponent<engine::Text>();
  if (secondsLeft_ < 1) secondsLeft_ = 1;
  showCountdown();
  defineMethod("Timer", [this] { tick(); });
  invokeRepeating("Timer", 1, 1);
}

void LocalAdScreen::tick() {
  if (closed_ || secondsLeft_ <= 0) return;
  --secondsLeft_;
  showCountdown();
  if (secondsLeft_ > 0) return;
  cancelInvoke("Timer");
  fire(callbacks_.rewarded);
}

void LocalAdScreen::showCountdown() {
  if (!countdown_) return;
  countdown_->setText(secondsLeft_ > 0 ? "Reward in " + std::to_string(secondsLeft_) + " s"
                                       : "Reward earned! Close to go on.");
}

void LocalAdScreen::close() {
  if (closed_) return;
  closed_ = true;
  cancelInvoke();
  node().destroy();
  // After the node is marked: a handler that asks for the next ad gets a clear screen.
  fire(callbacks_.closed);
}

void LocalAdScreen::onDestroy() {
  // Taken down with its scene before anyone closed it: to the game that is a closed ad.
  if (closed_) return;
  closed_ = true;
  fire(callbacks_.closed);
}

}  // namespace tarnvale
