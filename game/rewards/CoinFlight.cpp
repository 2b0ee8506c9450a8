/*
 * Builds one independent timeline per coin, plus a self-removing glow. The caller supplies the
 * amounts: its landed callback receives the coin's index and can turn it into a part of the total
 * with share. Both functions return while the animations are still to run, so later steps reach
 * their nodes through handles.
 */
#include "game/rewards/CoinFlight.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/anim/Effects.h"
#include "engine/resources/Templates.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace tarnvale {

// For 57, coins 0 to 8 add 5 each and coin 9 adds 5 + 7 = 12. For 7, the first nine add 0 and the
// last adds all 7.
int CoinFlight::share(int total, int j) { return total / kCoins + (j == kCoins - 1 ? total % kCoins : 0); }

void CoinFlight::fly(engine::Node* parent, const Path& p, std::function<void(int)> landed,
                     std::function<void(int)> ended) {
  if (!parent) return;
  engine::Engine& e = parent->engine();
  engine::TweenManager& tw = e.tweens();
  for (int j = 0; j < kCoins; ++j) {
    engine::Node* coin = e.templates().instantiate(p.coinTemplate, parent);
    // Without its picture the flight still counts the counter up.
    if (!coin) coin = e.world().createNode("coin", parent);
    coin->setLocalPosition(p.from);
    coin->setLocalScale(engine::Vec3{p.startScale, p.startScale, 1});
    coin->setAlpha(0);
    // With the default path, coin 2 begins at 0.2 s, jumps at 0.3 s, lands at 1.0 s and is gone at
    // 1.1 s.
    const float t0 = static_cast<float>(j) * p.spacing + p.firstWait;
    const float jumpAt = t0 + p.fadeIn;
    const float landAt = jumpAt + p.jumpTime;
    const engine::NodeHandle handle = coin->handle();
    engine::Tween& seq = tw.sequence(coin);
    seq.insert(t0, tw.fade(coin, 1, p.fadeIn));
    seq.insert(jumpAt, tw.jumpLocal(coin, p.to, p.jumpPower, 1, p.jumpTime));
    seq.insert(jumpAt, tw.scale(coin, p.peakScale, p.peakTime));
    // backAt counts from the fade-in, not from the jump. Keep it at least fadeIn + peakTime (0.3 s
    // by default, against 0.4), or the two scale tweens overlap.
    seq.insert(t0 + p.backAt, tw.scale(coin, p.backScale, p.backTime));
    seq.insertCallback(landAt, [landed, j] {
      if (landed) landed(j);
    });
    seq.insert(landAt, tw.fade(coin, 0, p.fadeOut));
    seq.insertCallback(landAt + p.fadeOut, [ended, handle, j] {
      // Called before the coin is destroyed; the handle then covers a callback that has already
      // removed it.
      if (ended) ended(j);
      if (engine::Node* c = handle.get()) c->destroy();
    });
  }
}

engine::Node* CoinFlight::glow(engine::Node* parent, const std::string& effect, engine::Vec3 at) {
  if (!parent) return nullptr;
  engine::Engine& e = parent->engine();
  engine::Node* g = engine::Effects::spawn(e, effect, parent, at);
  engine::TweenManager& tw = e.tweens();
  const engine::NodeHandle h = g->handle();
  tw.sequence(g).appendInterval(1.0f).append(tw.scale(g, 0.0f, 0.3f)).appendCallback([h] {
    if (engine::Node* n = h.get()) n->destroy();
  });
  // The node lives about 1.3 s, so a caller that keeps it longer needs a handle, not this pointer.
  return g;
}

}  // namespace tarnvale
