// The outside services' keys and the local ad service's settings, read from the text asset
// "config/services" (assets/config/services.json) through engine::Resources. Keys never
// live in code, and nothing here writes one to the log.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace engine {
class Resources;
}

namespace tarnvale {

inline constexpr const char* kServicesConfigPath = "config/services";

/// Whether the local ad service has an ad ready when asked: a setting, so that every
/// path (video, no-video toast, interstitial or none) can be tried by hand and in tests.
enum class AdReadiness { Always, Never, Random };

/// The moments the ad facade reports to the attribution service, each with its own token.
enum class AdAttributionEvent {
  BannerRequested,
  BannerClicked,
  InterstitialShown,
  InterstitialClicked,
  RewardedVideoOpened,
  RewardedVideoClicked
};
inline constexpr size_t kAdAttributionEventCount = 6;
/// "interstitial_shown": the event's key under "attribution" in the config, and its name in logs.
const char* attributionEventName(AdAttributionEvent event);

/// How the local (desktop) ad service behaves; "ads.local" in the config.
struct LocalAdSettings {
  AdReadiness ready = AdReadiness::Always;
  /// Chance that a load succeeds in Random mode, 0..1.
  float readyChance = 0.5f;
  /// Length of the rewarded video's countdown, whole seconds.
  int videoSeconds = 5;
};

struct ServicesConfig {
  /// The ad service's app key: 8 hexadecimal digits.
  std::string appKey;
  /// The rewarded ad unit id (38 characters: an 11-character scheme prefix, 16 digits, a
  /// slash, 10 digits); empty when the config's value is not of that form.
  std::string rewardedAdUnit;
  /// Six-character attribution tokens by AdAttributionEvent; empty where none is configured.
  std::array<std::string, kAdAttributionEventCount> attributionTokens;
  LocalAdSettings local;
};

/// Where the cloud copy and the sign-in go; "cloud" in the config.
struct CloudSettings {
  /// The tarnvale-cloud service ("http://host:port"); empty: the same service embedded in
  /// the data folder (cloud.db), which needs no network.
  std::string address;
  /// The social network that proves who the player is: "local" (a display name, the
  /// desktop provider) is the one of this build.
  std::string provider = "local";
  int connectTimeoutMs = 3000;
  int requestTimeoutMs = 10000;
  /// False when the entry is unusable (logged): no cloud this run rather than the wrong one.
  bool usable = true;
};

/// The "cloud" entry of "config/services"; no entry at all is the embedded default.
CloudSettings loadCloudSettings(engine::Resources& resources);

/// The config, or nullopt when the file is missing, is not JSON or has no well-formed app
/// key (each logged as a warning that says ads are off). Faults in the other entries are
/// logged and leave that entry empty or at its default.
std::optional<ServicesConfig> loadServicesConfig(engine::Resources& resources);

/// Whether `id` has the form of a rewarded ad unit id (see ServicesConfig).
bool isWellFormedAdUnit(const std::string& id);

}  // namespace tarnvale
