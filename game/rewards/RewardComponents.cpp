/*
 * Hands over to each component's own registration, needed before templates naming them are
 * instantiated.
 */
#include "game/rewards/RewardComponents.h"

#include "game/rewards/MyReward.h"
#include "offers/BuyGoods.h"

namespace tarnvale {

void registerRewardComponents() {
  MyReward::registerTemplateType();
  BuyGoods::registerTemplateType();
}

}  // namespace tarnvale
