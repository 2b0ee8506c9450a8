// The one facade over the ad service: rewarded videos for the windows that offer them,
// interstitials between rounds, the banner, the ad events reported to attribution, and the
// start of the social-network service. Screens talk only to this class; the service behind
// it is an AdService (AdService.h), made by the maker the start-up hands to initAdSDK.
// Depends on the services config, the player record and Utils for the no-video toast.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/services/AdService.h"

namespace engine {
class Engine;
}

namespace tarnvale {

class iCabkll;

/// The rewarded ad units, as the config gives them. Kept for the mediation setup of phone
/// builds; nothing in the game reads it.
struct SDKApiConfig {
  static inline std::string AndroidRewardedAdID_1;
  /// Holds exactly AndroidRewardedAdID_1 (empty when the config has no well-formed one).
  static inline std::vector<std::string> AndroidRewardedAdIDs;
  /// One is-loading flag per entry of AndroidRewardedAdIDs, all false.
  static inline std::vector<bool> IsRewardedAdLoading;
};

class SDKApiToolClass {
 public:
  /// The single instance, made on first use; replaced only by resetInstance().
  static SDKApiToolClass& getInstance();
  /// Drops the instance and its ad service, as at launch (between tests and tool runs,
  /// with the engine the service was started under gone).
  static void resetInstance();

  /// Starts the ad service that `makeService` makes from "config/services" (handlers,
  /// start, first interstitial load), then the social-network service. Start-up calls it
  /// once per process (guarded by ConstValue::hasInitSdk); a missing or unusable config, or
  /// no maker, leaves ads unavailable.
  void initAdSDK(const AdServiceMaker& makeService);
  /// Registers the rewarded-video and interstitial event handlers; `index` is not used.
  void initRewardedAds(int index);

  /// Whether a rewarded video is ready to show.
  bool isRewardedAds() const;
  /// Shows a rewarded video for `cabkll`, which hears onCompleteCallBack once per earned
  /// reward; with none ready, the no-video toast and no call back.
  void showRewardedAds(iCabkll* cabkll);

  /// Shows an interstitial when the player has not bought the ad-free state and one is
  /// ready; otherwise asks for the next one.
  void showInterstitial();
  void loadInterstitial();
  /// Makes sure the player record is loaded.
  void initInterstitial();

  /// Reports the banner request to attribution and shows a banner at the bottom.
  void showBanner();
  void hideBanner();

  void initSocialSDK();
  /// Completion of the social-network service's start.
  void InitCallback(bool started);
  /// The social network's own screens cover the game (false) or are gone (true): the game
  /// pauses meanwhile.
  void OnHideGame(bool isGameShown);

  /// The service in use, or null when ads are unavailable (for tests and debugging).
  AdService* adService() const { return service_.get(); }

 private:
  SDKApiToolClass() = default;
  void onRewarded();
  /// The window that asked is gone (a scene change under the video).
  bool requesterGone() const;

  static std::unique_ptr<SDKApiToolClass> _instance;
  /// The window that asked for the last rewarded video; not owned, never cleared.
  iCabkll* _cabkll = nullptr;
  /// Tells whether `_cabkll`, when it is a component, still lives.
  engine::ComponentRef<engine::Component> cabkllRef_;
  const engine::Engine* cabkllEngine_ = nullptr;
  std::unique_ptr<AdService> service_;
  bool socialStarted_ = false;
};

}  // namespace tarnvale
