// How the album hands a reward to the player outside a chest: the whole album's coins and
// the lives of recycling go through the reward popup, which credits and saves at once and
// calls back when it has finished. Depends on the home window's reward list.
#pragma once

#include <functional>

#include "game/map/HomeWindow.h"

namespace tarnvale {

/// Credits `list` at once (saved) and shows it in the reward popup; `cb` runs when the
/// popup has gone.
void payAlbumReward(const RewardList& list, std::function<void()> cb);

}  // namespace tarnvale
