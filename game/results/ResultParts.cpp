/*
 * Runs the coin shower as one tween sequence per coin, all built at once and staggered by insert
 * times, with callbacks reaching the window and the coins through handles.
 */
#include "game/results/ResultParts.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "game/table/ConstValue.h"
#include "game/table/GameControl.h"

namespace tarnvale {

using engine::Node;
using engine::Vec3;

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
    // Each coin's steps are offset by its own start: coin 2 appears at 0.2 s, lands at 0.8 s and
    // has faded out at 0.9 s.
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
                          // An empty function is allowed here; calling one would throw
                          // std::bad_function_call.
                          if (onLanded) onLanded();
                        })
        .insert(t0 + 0.6f, tw.fade(coin, 0, 0.1f))
        .appendCallback([coinHandle] {
          // Appended rather than inserted, so it runs after the closing fade and the coin does not
          // vanish while still visible.
          if (Node* c = coinHandle.get()) c->destroy();
        });
  }
}

}  // namespace tarnvale
