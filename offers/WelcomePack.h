// The window of the welcome offer ("Prefabs/welcomepack"), reached on level 16 and in the late-game rotation: 60000
// coins. Everything else is OfferPack's. Depends on OfferPack.
#pragma once

#include "offers/OfferPack.h"

namespace tarnvale {

class WelcomePack : public OfferPack {
 public:
  WelcomePack() : OfferPack("welcome") {}
  /// Makes "WelcomePack" known to templates.
  static void registerTemplateType();
};

}  // namespace tarnvale
