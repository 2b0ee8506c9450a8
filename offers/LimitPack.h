// The window of the limited offer ("Prefabs/limitedpack"), reached on level 27 and in the late-game rotation: 30000
// coins, 2 wild cards, 2 undos, 2 +5 cards and a sticker pack of level 4. Everything else is OfferPack's. Depends on
// OfferPack.
#pragma once

#include "offers/OfferPack.h"

namespace tarnvale {

class LimitPack : public OfferPack {
 public:
  LimitPack() : OfferPack("limited") {}
  /// Makes "LimitPack" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
