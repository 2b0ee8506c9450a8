/*
 * Finds a window's named nodes, adds the widgets they lack, and runs a few effects that several
 * windows use. windowText and windowButton both go through windowPart, so they too return a usable
 * object when the template lacks the path. Nothing is kept between calls. What has to outlast a
 * call, such as the coin timelines, is captured as node handles that are resolved again when the
 * callback runs.
 */
#include "game/results/WindowParts.h"

#include <cstdint>
#include <utility>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Effects.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"

namespace tarnvale {

using engine::Node;
using engine::Vec3;

Node* windowPart(engine::Component& owner, const std::string& path) {
  Node& root = owner.node();
  if (Node* n = root.find(path)) return n;
  owner.engine().resources().warnOnce("window:" + root.name() + "/" + path,
                                      "window \"" + root.name() + "\" has no part \"" + path + "\"");
  // The whole path becomes the name of one node directly under the root; the levels in between are
  // not created. It stays inactive, so a widget added to it later is not seen.
  Node* standIn = owner.world().createNode(path, &root);
  standIn->setActive(false);
  return standIn;
}

engine::Text* windowText(engine::Component& owner, const std::string& path) {
  Node* n = windowPart(owner, path);
  auto* t = n->getComponent<engine::Text>();
  return t ? t : n->addComponent<engine::Text>();
}

engine::Button* windowButton(engine::Component& owner, const std::string& path, std::function<void()> onClick) {
  Node* n = windowPart(owner, path);
  auto* b = n->getComponent<engine::Button>();
  if (!b) b = n->addComponent<engine::Button>();
  // An empty function is not added, so a caller can pass one just to get the button. Handlers add
  // up: wiring the same path twice makes one tap run both.
  if (onClick) b->addClick(std::move(onClick));
  return b;
}

void fitBackdrop(Node* bg) {
  if (!bg) return;
  const engine::Engine& e = bg->engine();
  const int64_t w = e.screenWidth();
  const int64_t h = e.screenHeight();
  // Without a screen size there is no shape to compare, so the backdrop keeps its laid-out size.
  if (w <= 0 || h <= 0) return;
  const float a = e.fitFactor();
  engine::Vec2 size = bg->size();
  // Compared in whole numbers so that a canvas-shaped screen keeps the laid-out height.
  if (w * static_cast<int64_t>(engine::kCanvasHeight) > h * static_cast<int64_t>(engine::kCanvasWidth))
    size.x = a * engine::kCanvasWidth;
  else
    size.y = engine::kCanvasHeight / a;
  // One side changes and the other stays as laid out. A 1536 x 2048 screen compares 1966080 with
  // 1474560 and gets a new width; 1080 x 1920 gives 1382400 on both sides and so takes the height
  // branch.
  bg->setSize(size);
}

void playClip(Node* node, const std::string& clip, bool loop) {
  if (!node) return;
  auto* anim = node->getComponent<engine::Animator>();
  if (!anim) {
    node->engine().resources().warnOnce("clip:" + node->path() + ":" + clip,
                                        "\"" + node->path() + "\" has no animator for \"" + clip + "\"");
    return;
  }
  // Enabled before playing, so that a template may leave the animator switched off until its clip
  // is needed.
  anim->setEnabled(true);
  anim->play(clip, loop);
}

Node* roundLoadImage() {
  GameControl* round = ConstValue::gameControl.get();
  return round ? round->loadImage : nullptr;
}

void flyVideoCoins(Node* window, int count, Vec3 from, Vec3 to, std::function<void()> onLanded) {
  if (!window) return;
  engine::Engine& e = window->engine();
  engine::TweenManager& tw = e.tweens();
  const engine::NodeHandle windowHandle = window->handle();
  for (int i = 0; i < count; ++i) {
    Node* coin = e.templates().instantiate("Prefabs/coin_spine", window);
    if (!coin) coin = e.world().createNode("coin_spine", window);  // the count still rises
    coin->setLocalPosition(from);
    coin->setLocalScale(0.8f);
    coin->setAlpha(0);
    // Offsets count from each coin's own start. Coin 3 appears at 0.3 s, is largest at 0.6 s, is
    // back to scale 0.8 at 0.8 s, lands at 0.9 s and has faded out at 1.0 s.
    const float t0 = static_cast<float>(i) * 0.1f;
    const engine::NodeHandle coinHandle = coin->handle();
    tw.sequence(coin)
        .insert(t0, tw.fade(coin, 1, 0.1f))
        .insert(t0, tw.jumpLocal(coin, to, 80, 1, 0.6f))
        .insert(t0, tw.scale(coin, 1.3f, 0.3f))
        .insert(t0 + 0.3f, tw.scale(coin, 0.8f, 0.2f))
        .insertCallback(t0 + 0.6f,
                        [&e, windowHandle, to, onLanded] {
                          if (Node* w = windowHandle.get()) engine::Effects::spawn(e, "Particals/carrot", w, to);
                          if (onLanded) onLanded();
                        })
        .insert(t0 + 0.6f, tw.fade(coin, 0, 0.1f))
        .appendCallback([coinHandle] {
          // Appended, so it runs after the last inserted tween, when the fade-out has ended. A
          // count of zero or less creates no coin and never calls onLanded.
          if (Node* c = coinHandle.get()) c->destroy();
        });
  }
}

}  // namespace tarnvale
