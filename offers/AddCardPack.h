// The window of the round's +5 cards offer ("package/5cards"), above level 10 on the third +5 cards of a round: 7 +5
// cards. Everything else is OfferPack's. Depends on OfferPack.
#pragma once

#include "offers/OfferPack.h"

namespace tarnvale {

class AddCardPack : public OfferPack {
 public:
  AddCardPack() : OfferPack("5cards") {}
  /// Makes "AddCardPack" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
