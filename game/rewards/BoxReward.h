// The box at the end of a level-map page ("Prefabs/boxReward"): three items, credits coins,
// lives and wild cards as soon as the map hands it the page's rewards, and calls the map
// back (unlockNextMap) when it closes. Depends on GiftBox.
#pragma once

#include "game/rewards/GiftBox.h"

namespace tarnvale {

class BoxReward : public GiftBox {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/boxReward";
  BoxReward() : GiftBox(3, "page box") {}

 protected:
  /// Kinds 0 coins, 1 lives and 2 wild cards.
  bool credits(int kind) const override { return kind == 0 || kind == 1 || kind == 2; }
};

}  // namespace tarnvale
