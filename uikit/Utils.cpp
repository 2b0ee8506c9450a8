/*
 * Runs short tween sequences over scene nodes for showing, hiding, toasts and scene changes, and
 * groups digits for money text. The show and hide helpers check their target for null, set a
 * starting state at once where they need one, then queue a sequence bound to the node and return
 * while it plays. Toasts share a file-level id and the public flag isLoadAding, which admit one
 * toast at a time. The scene fades work as a pair through isLaoding: jumpOutScene sets it before
 * the load, and jumpInScene consumes it afterwards.
 */
#include "uikit/Utils.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarnvale {
namespace {

using engine::Color;
using engine::Node;
using engine::NodeHandle;
using engine::Vec3;

constexpr const char* kToastTemplate = "Prefabs/noadtxt";

engine::TweenManager& tweens() { return engine::Engine::current().tweens(); }

// --- toasts ---------------------------------------------------------------------------------

/// Which toast is on screen (0: none), so that an old toast going away late never clears
/// the flag of a newer one.
uint64_t g_toastOnScreen = 0;
// Last id handed out; showToast increments before use, so the first id is 1 and 0 stays free to
// mean none.
uint64_t g_lastToast = 0;

// Runs from both the toast's end step and ToastGuard, in either order; the second call finds
// another id and does nothing. If toast 1's guard fires after toast 2 appeared, 1 differs from 2
// and toast 2 keeps its flag.
void toastGone(uint64_t id) {
  if (g_toastOnScreen != id) return;
  g_toastOnScreen = 0;
  Utils::isLoadAding = false;
}

/// Rides on the toast: however the toast goes (its own end, a scene change, the engine
/// shutting down), the flag is cleared, so toasts never stop showing for good.
class ToastGuard : public engine::Component {
 public:
  explicit ToastGuard(uint64_t id) : id_(id) {}
  void onDestroy() override { toastGone(id_); }

 private:
  uint64_t id_;
};

// A null `text` keeps the wording laid out in the template. The whole show takes 0.2 + 0.1 + 1.0 +
// 0.15 = 1.45 s.
void showToast(const std::string* text) {
  if (Utils::isLoadAding) return;  // one toast at a time; this one is dropped, not queued
  engine::Engine& e = engine::Engine::current();
  Node* canvas = e.world().find("Canvas");
  if (!canvas) {
    engine::logWarn("toast: no \"Canvas\" on screen; the toast is not shown");
    return;
  }
  Node* toast = e.templates().instantiate(kToastTemplate, canvas);
  if (!toast) return;  // the template's problem is logged where it is read
  if (text) {
    Node* label = toast->find("Text");
    auto* t = label ? label->getComponent<engine::Text>() : nullptr;
    if (t) t->setText(*text);
    else engine::logWarn(std::string("toast: \"") + kToastTemplate + "\" has no \"Text\" to show \"" + *text + "\"");
  }
  // The flag is taken only from here on, after the early returns, so a missing canvas or template
  // doesn't block later toasts.
  const uint64_t id = ++g_lastToast;
  g_toastOnScreen = id;
  Utils::isLoadAding = true;
  toast->addComponent<ToastGuard>(id);
  toast->setLocalScale(Vec3{0, 0, 1});
  engine::TweenManager& tw = e.tweens();
  const NodeHandle handle = toast->handle();
  // Not bound to the toast: the end step must run even if the toast went early.
  tw.sequence()
      .append(tw.scale(toast, 1.1f, 0.2f))
      .append(tw.scale(toast, 1.0f, 0.1f))
      .appendInterval(1.0f)
      .append(tw.scale(toast, Vec3{0, 0, 1}, 0.15f))
      .appendCallback([handle, id] {
        // The toast may have been destroyed while the sequence ran, so it is reached through its
        // handle, not the raw pointer.
        if (Node* n = handle.get()) n->destroy();
        toastGone(id);
      });
}

// --- fades of an object and its direct children ---------------------------------------------

bool hasPicture(const Node& n) { return n.getComponent<engine::Image>() || n.getComponent<engine::Text>(); }

/// The object (when it has a picture) and its direct children with an image or a text.
std::vector<Node*> fadeParts(Node* obj) {
  // Looks one level down only; a child without a picture is skipped along with everything below
  // it.
  std::vector<Node*> parts;
  if (hasPicture(*obj)) parts.push_back(obj);
  for (Node* c : obj->children())
    if (hasPicture(*c)) parts.push_back(c);
  return parts;
}

// Queues the wait, then one fade per part: the first is appended and the rest join it, so all
// start at `tt` and end at `tt` + `fadeTime`. The sequence is returned so that a caller can append
// a step that runs after the fade, which is why an empty `parts` still has to fill the time.
engine::Tween& fadeTogether(Node* obj, const std::vector<Node*>& parts, float alpha, float fadeTime, float tt) {
  engine::TweenManager& tw = tweens();
  engine::Tween& seq = tw.sequence(obj);
  seq.appendInterval(tt);
  bool first = true;
  for (Node* part : parts) {
    engine::Tween& fade = tw.fade(part, alpha, fadeTime);
    if (first) seq.append(fade);
    else seq.join(fade);
    first = false;
  }
  if (first) seq.appendInterval(fadeTime);  // nothing to fade: keep the timing
  return seq;
}

// Takes a void pointer so that nodes and images share one check; `what` names the helper in the
// log.
bool present(const void* p, const char* what) {
  if (!p) engine::logWarn(std::string("Utils.") + what + ": nothing to animate (null)");
  return p != nullptr;
}

}  // namespace

// --- show and hide animations -------------------------------------------------------------

void Utils::popScale(Node* node, float tt) {
  if (!present(node, "popScale")) return;
  node->setActive(true);
  node->setLocalScale(Vec3{0, 0, 1});
  engine::TweenManager& tw = tweens();
  tw.sequence(node).appendInterval(tt).append(tw.scale(node, 1.1f, 0.2f)).append(tw.scale(node, 1.0f, 0.2f));
}

void Utils::popTrans(engine::Image* iamge, float tt) {
  if (!present(iamge, "popTrans")) return;
  Node* n = &iamge->node();
  n->setActive(true);
  // Set before the wait, so the backdrop is active but invisible until `tt` has passed.
  n->setColor(Color::black(0));
  engine::TweenManager& tw = tweens();
  tw.sequence(n).appendInterval(tt).append(tw.fade(n, 0.9f, 0.3f));
}

void Utils::popTrans(Node* iamge, float tt) {
  if (!present(iamge, "popTrans")) return;
  iamge->setActive(true);
  iamge->setColor(Color::white(0));
  engine::TweenManager& tw = tweens();
  tw.sequence(iamge).appendInterval(tt).append(tw.fade(iamge, 1, 0.5f));
}

void Utils::popTransAll(Node* iamge, float tt) {
  if (!present(iamge, "popTransAll")) return;
  iamge->setActive(true);
  const std::vector<Node*> parts = fadeParts(iamge);
  for (Node* part : parts) part->setColor(Color::white(0));
  fadeTogether(iamge, parts, 1, 0.5f, tt);
}

void Utils::hideTrans(engine::Image* iamge, float tt) {
  if (!present(iamge, "hideTrans")) return;
  Node* n = &iamge->node();
  engine::TweenManager& tw = tweens();
  tw.sequence(n).appendInterval(tt).append(tw.fade(n, 0, 0.3f));
}

void Utils::hideTransAll(Node* iamge, float tt) { hideTransAll2(iamge, 0.5f, tt); }

void Utils::hideTransAll2(Node* iamge, float fadeTime, float tt) {
  if (!present(iamge, "hideTransAll")) return;
  fadeTogether(iamge, fadeParts(iamge), 0, fadeTime, tt);
}

void Utils::hideTransAllAndDestroy(Node* iamge, float tt) {
  if (!present(iamge, "hideTransAllAndDestroy")) return;
  const NodeHandle handle = iamge->handle();
  fadeTogether(iamge, fadeParts(iamge), 0, 0.5f, tt).appendCallback([handle] {
    if (Node* n = handle.get()) n->destroy();
  });
}

void Utils::hideScale(Node* node, std::function<void()> complete, float tt) {
  if (!present(node, "hideScale")) return;
  engine::TweenManager& tw = tweens();
  engine::Tween& seq = tw.sequence(node);
  seq.appendInterval(tt).append(tw.scale(node, 1.1f, 0.2f)).append(tw.scale(node, Vec3{0, 0, 1}, 0.2f));
  // An empty function is left out rather than registered, so callers may pass nullptr.
  if (complete) seq.onComplete(std::move(complete));
}

// --- money ------------------------------------------------------------------------------------

namespace {
// Splits off the last three digits and recurses on the rest: "1234567" gives group("1234") +
// ",567", then group("1") + ",234" + ",567". Three digits or fewer, or none, come back unchanged.
std::string group(const std::string& digits) {
  if (digits.size() < 4) return digits;
  const size_t split = digits.size() - 3;
  return group(digits.substr(0, split)) + "," + digits.substr(split);
}
}  // namespace

// Going through text avoids negating the number, which would overflow for the lowest int.
std::string Utils::FormatMoney(int money) { return FormatMoney(std::to_string(money)); }

std::string Utils::FormatMoney(const std::string& money) {
  std::string rest = money;
  std::string sign;
  // The sign comes off before grouping, or it would count as a digit: "-250" has four characters
  // and would become "-,250".
  if (rest.find('-') != std::string::npos) {
    rest.erase(0, 1);
    sign = "-";
  }
  std::string fraction;
  // The fraction is cut off with its dot, so "1234.50" groups only "1234" and gets ".50" back
  // untouched.
  if (const size_t dot = rest.find('.'); dot != std::string::npos) {
    fraction = rest.substr(dot);
    rest.erase(dot);
  }
  return sign + group(rest) + fraction;
}

// --- toasts -------------------------------------------------------------------------------------

void Utils::showNoVideo() { showToast(nullptr); }

void Utils::showNoPick(const std::string& txt) { showToast(&txt); }

// --- scene fades -------------------------------------------------------------------------------

void Utils::jumpOutScene(Node* loadImage, const std::string& sceneName) {
  engine::Engine& e = engine::Engine::current();
  if (!loadImage) {
    // isLaoding is not set on this path, so it doesn't make the next scene's jumpInScene play a
    // fade.
    e.scenes().load(sceneName);
    return;
  }
  isLaoding = true;
  loadImage->setAsLastSibling();
  loadImage->setActive(true);
  loadImage->setColor(Color::white(0));
  engine::TweenManager& tw = e.tweens();
  engine::Engine* engine = &e;
  // The load runs about 0.4 s after this function returns, so the scene name is captured by copy.
  tw.sequence(loadImage).append(tw.fade(loadImage, 1, 0.3f)).appendInterval(0.1f).appendCallback([engine, sceneName] {
    engine->scenes().load(sceneName);
  });
}

void Utils::jumpInScene(Node* loadImage) {
  if (!isLaoding || !loadImage) return;
  // Cleared before the fade starts, so a second call during it returns early. The cover's colour
  // is not set here: the fade starts from whatever alpha the cover already has.
  isLaoding = false;
  loadImage->setActive(true);
  engine::TweenManager& tw = tweens();
  const NodeHandle handle = loadImage->handle();
  tw.sequence(loadImage).append(tw.fade(loadImage, 0, 0.5f)).appendInterval(0.1f).appendCallback([handle] {
    if (Node* n = handle.get()) n->setActive(false);
  });
}

}  // namespace tarnvale
