// The window of the free-play offer ("package/freeplay"), from the home screen's life button: 20 lives and a sticker
// pack of level 4. Everything else is OfferPack's. Depends on OfferPack.
#pragma once

#include "offers/OfferPack.h"

namespace tarnvale {

class FreeplayPack : public OfferPack {
 public:
  FreeplayPack() : OfferPack("freeplay") {}
  /// Makes "FreeplayPack" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
