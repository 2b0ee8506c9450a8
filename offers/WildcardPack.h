// The window of the round's wild card offer ("package/wildcard"), above level 10 on the second wild card of a round: 10
// wild cards and no more interstitials. Everything else is OfferPack's. Depends on OfferPack.
#pragma once

#include "offers/OfferPack.h"

namespace tarnvale {

class WildcardPack : public OfferPack {
 public:
  WildcardPack() : OfferPack("wildcard") {}
  /// Makes "WildcardPack" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
