// Install attribution. The game's own hooks (trackEvent) send nothing; what is really
// reported are the ad facade's events, each under its token from the services config. The
// local attribution service of this build records them in the debug log by event name; the
// token is never written anywhere.
#pragma once

#include <array>
#include <string>

#include "game/services/ServicesConfig.h"

namespace tarnvale {

class AttributionSdk {
 public:
  static void initAttribution();
  /// Hooks that send nothing (a debug line each).
  static void trackEvent(const std::string& name);
  static void trackEvent(const std::string& name, const std::string& paramName, int paramValue);
  /// Clears TimeInfo::firstVideo (and saves) the first time; sends nothing.
  static void trackFirsVideo(int level);

  /// The tokens of the ad events, by AdAttributionEvent (the facade sets them at start).
  static void setAdTokens(const std::array<std::string, kAdAttributionEventCount>& tokens);
  /// Reports an ad event under its token; an event without a token is not sent (logged once).
  static void trackAdEvent(AdAttributionEvent event);
};

}  // namespace tarnvale
