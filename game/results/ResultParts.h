// What the result screens share beyond the window kit: the round's cover image that the
// scene fades behind, and the coins that fly after a rewarded video. Depends on the round
// controller, the engine's templates, tweens and effects.
#pragma once

#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Node;
}  // namespace engine

namespace tarnvale {

/// The cover image of the round on screen (the scene fades behind it), or null without a round.
engine::Node* roundLoadImage();

/// The coin shower of a rewarded video on a result screen: `count` coins ("Prefabs/coin_spine")
/// hop one after another, 0.1 s apart, from `from` to `to` (local to the window); each
/// landing spawns "Particals/carrot" at `to` and calls `onLanded` (the window raises its
/// total by one step there).
void flyVideoCoins(engine::Node* window, int count, engine::Vec3 from, engine::Vec3 to, std::function<void()> onLanded);

}  // namespace tarnvale
