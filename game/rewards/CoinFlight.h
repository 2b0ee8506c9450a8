// The ten flying coins of a reward: copies of a coin template that hop one after another
// from a point to the coin counter, each landing raising the counter by its share. The
// reward popup and the home guide's coin gift fly them with their own timings. Built on the
// engine's templates and tweens; a coin whose node is gone (the screen left) calls nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace tarnvale {

struct CoinFlight {
  /// The shape of one flight. Times are seconds; coin j waits j x `spacing` + `firstWait`.
  struct Path {
    std::string coinTemplate = "Prefabs/coin_spine";
    engine::Vec3 from;
    engine::Vec3 to;
    float startScale = 1;
    float spacing = 0.1f;
    float firstWait = 0;
    float fadeIn = 0.1f;
    float jumpPower = 150;
    float jumpTime = 0.7f;
    /// Scale reached while the coin rises, in `peakTime`, from the start of the jump.
    float peakScale = 1.5f;
    float peakTime = 0.2f;
    /// The scale it goes back to in `backTime`, `backAt` after the coin's fade-in begins.
    float backScale = 1;
    float backAt = 0.4f;
    float backTime = 0.2f;
    float fadeOut = 0.1f;
  };

  static constexpr int kCoins = 10;

  /// The share of `total` that coin `j` (0..9) adds: total / 10, and coin 9 also the
  /// remainder, so that ten landings add exactly `total`.
  static int share(int total, int j);

  /// Flies ten coins under `parent`. `landed(j)` runs when coin j's jump ends (before it
  /// fades out), `ended(j)` when its timeline ends (its node is destroyed right after).
  /// Either may be empty. Returns at once; the coins are bound to `parent`'s subtree.
  static void fly(engine::Node* parent, const Path& path, std::function<void(int)> landed,
                  std::function<void(int)> ended);

  /// The glow behind a reward: effect `effect` under `parent` at `at`; after 1 s it shrinks
  /// to nothing in 0.3 s and is destroyed. Returns its node.
  static engine::Node* glow(engine::Node* parent, const std::string& effect, engine::Vec3 at);
};

}  // namespace tarnvale
