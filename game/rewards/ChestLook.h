// The look the chest windows share: the backdrop fading in with the title and the chest
// popping in, the reward items jumping out of the chest one after another, the chest
// dropping into place, and the parts shrinking away. Depends on the engine's tweens and
// the window helpers (Utils) and the sound player.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
}  // namespace engine

namespace tarnvale {

/// Where an item starts its jump, inside the chest (local to the items' parent).
inline constexpr engine::Vec3 kItemsFrom{0, -200, 0};
/// Where a dropped chest lands (its local y).
inline constexpr float kChestLandY = -150;

/// Fades `backdrop` in (its Image, a dimming backdrop), pops `title` in at once and `box`
/// after 0.1 s.
void openChestWindow(engine::Node* backdrop, engine::Node* title, engine::Node* box);

/// Item i starts at kItemsFrom and, after 0.2 + 0.1 x i s, plays "chest_card" and jumps
/// back to the place it had (height 200, one jump, 0.5 s, linear) while popping in with the
/// same delay. `homes` are the items' own places, read once when the window was made.
void jumpItemsOut(const std::vector<engine::Node*>& items, const std::vector<engine::Vec3>& homes);

/// The chest drops to local y = kChestLandY in 0.3 s (ease in-sine) after 0.4 s.
void dropChest(engine::Node* box);

/// Stops what runs on `node` (a pop still growing, a jump on its way) so that the next
/// animation starts from where it stands.
void stopTweens(engine::Node* node);

}  // namespace tarnvale
