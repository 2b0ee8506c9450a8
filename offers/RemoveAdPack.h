// The window of the remove-ad offer ("Prefabs/removead"), reached on level 37: 15000 coins, no more interstitials and a
// sticker pack of level 3. Everything else is OfferPack's. Depends on OfferPack.
#pragma once

#include "offers/OfferPack.h"

namespace tarnvale {

class RemoveAdPack : public OfferPack {
 public:
  RemoveAdPack() : OfferPack("removead") {}
  /// Makes "RemoveAdPack" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
