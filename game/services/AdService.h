// The ad service behind SDKApiToolClass: the few operations the game calls on it and the
// events it raises. Screens never see it; only the facade does.
//
// Two implementations fit this interface; they live in services/. LocalAdService (desktop builds
// and tests) shows in-game placeholder ads and needs no network. A phone build wraps its
// mediation SDK in a second AdService that forwards each call, posts the SDK's callbacks to
// the UI thread and raises the matching event there, and defines makePlatformAdService
// (services/ServiceComponents.h) to return it instead of the local one (it compiles in place
// of LocalAdService.cpp). The start-up hands that maker to SDKApiToolClass::initAdSDK.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnvale {

struct ServicesConfig;

enum class AdFormat { RewardedVideo, Interstitial, Banner };

/// What the service reports back. Raised on the UI thread only: the receivers touch windows
/// and start timers directly.
struct AdEvents {
  std::function<void()> rewardedVideoOpened;
  std::function<void()> rewardedVideoClicked;
  std::function<void()> rewardedVideoClosed;
  /// The reward has been earned (the video was watched to its end).
  std::function<void()> rewardedVideoRewarded;
  std::function<void()> interstitialClicked;
  std::function<void()> interstitialClosed;
  std::function<void()> bannerClicked;
};

class AdService {
 public:
  virtual ~AdService() = default;

  /// Starts with the app key and the formats to serve, in the order rewarded video,
  /// interstitial, banner. The service begins loading ads by itself.
  virtual void start(const std::string& appKey, const std::vector<AdFormat>& formats) = 0;
  /// True only when showRewardedVideo() will play a video.
  virtual bool isRewardedVideoAvailable() = 0;
  /// Plays a rewarded video; later raises rewardedVideoRewarded if it is watched to the end.
  virtual void showRewardedVideo() = 0;
  /// True only when showInterstitial() will show one.
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;
  /// Asks for the next interstitial; a later isInterstitialReady() tells whether it came.
  virtual void loadInterstitial() = 0;
  /// Loads and shows a standard-size banner at the bottom of the screen.
  virtual void loadBanner() = 0;
  virtual void hideBanner() = 0;

  /// Filled by the facade before start().
  AdEvents events;

 protected:
  static void raise(const std::function<void()>& event) {
    if (event) event();
  }
};

/// Makes the ad service of this build from the config (the start-up passes the services'
/// makePlatformAdService).
using AdServiceMaker = std::function<std::unique_ptr<AdService>(const ServicesConfig& config)>;

}  // namespace tarnvale
