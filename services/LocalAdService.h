// The ad service of desktop builds and tests: placeholder ads for Tarnvale itself, shown as
// node trees under the scene's "Canvas", with no network. Whether an ad is ready follows a
// setting (always, never, at random) rather than a download. Depends on the engine's
// templates and random numbers, and on LocalAdScreen for the ads on screen.
#pragma once

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "game/services/AdService.h"
#include "game/services/ServicesConfig.h"
#include "services/LocalAdScreen.h"

namespace engine {
class Node;
}

namespace tarnvale {

class LocalAdService final : public AdService {
 public:
  static constexpr const char* kVideoTemplate = "Prefabs/adVideo";
  static constexpr const char* kInterstitialTemplate = "Prefabs/adInterstitial";
  static constexpr const char* kBannerTemplate = "Prefabs/adBanner";

  /// `seed` feeds the Random readiness only, so ads never shift the round's own numbers.
  LocalAdService(LocalAdSettings settings, uint64_t seed);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  void start(const std::string& appKey, const std::vector<AdFormat>& formats) override;
  bool isRewardedVideoAvailable() override;
  void showRewardedVideo() override;
  bool isInterstitialReady() override;
  void showInterstitial() override;
  void loadInterstitial() override;
  void loadBanner() override;
  void hideBanner() override;

  /// Changes the readiness setting; what was loaded under the old one is loaded again.
  void setReadiness(AdReadiness ready);
  AdReadiness readiness() const { return settings_.ready; }
  bool started() const { return started_; }
  /// The app key the service was started with.
  const std::string& appKey() const { return appKey_; }
  /// The ad on screen (video or interstitial), or null.
  LocalAdScreen* screen() const { return screen_.get(); }

 private:
  bool tryLoad();
  /// A "Canvas" to put the ad under and the ad's template exist.
  bool canPlace(const char* templatePath) const;
  LocalAdScreen* open(const char* templatePath, LocalAdScreen::Kind kind, LocalAdScreen::Callbacks callbacks);

  LocalAdSettings settings_;
  engine::Random random_;
  std::string appKey_;
  bool started_ = false;
  bool rewardedLoaded_ = false;
  bool interstitialLoaded_ = false;
  engine::ComponentRef<LocalAdScreen> screen_;
  engine::ComponentRef<LocalAdScreen> banner_;
};

}  // namespace tarnvale
