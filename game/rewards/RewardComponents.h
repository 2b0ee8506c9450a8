// Makes the reward windows' components known to templates: the reward popup ("MyReward")
// and the home shop's free-coin video ("BuyGoods"). Depends on the engine's templates.
#pragma once

namespace tarnvale {

/// Repeating it is harmless.
void registerRewardComponents();

}  // namespace tarnvale
