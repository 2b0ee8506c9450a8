// The window of the luxury offer ("package/luxury"), in the late-game rotation: 500000 coins, 5 lives, 5 wild cards, 10
// undos, 5 +5 cards, no more interstitials and seven sticker packs of level 4. Everything else is OfferPack's. Depends
// on OfferPack.
#pragma once

#include "offers/OfferPack.h"

namespace tarnvale {

class LuxuryPack : public OfferPack {
 public:
  LuxuryPack() : OfferPack("luxury") {}
  /// Makes "LuxuryPack" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
