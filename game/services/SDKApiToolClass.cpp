/*
 * Connects the game's ad requests to one ad service and turns that service's events into
 * attribution reports and rewards. initAdSDK builds the service from the config and attaches the
 * handlers; the show methods then check readiness, and results come back through those handlers. A
 * null service_ means ads are unavailable, and the methods that use it check for that first. The
 * requester of a rewarded video is remembered between the show call and the reward event.
 */
#include "game/services/SDKApiToolClass.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/records/DataManager.h"
#include "game/services/AdService.h"
#include "game/services/AttributionSdk.h"
#include "game/services/ServicesConfig.h"
#include "game/services/iCabkll.h"
#include "uikit/Utils.h"

namespace tarnvale {

std::unique_ptr<SDKApiToolClass> SDKApiToolClass::_instance;

SDKApiToolClass& SDKApiToolClass::getInstance() {
  if (!_instance) _instance.reset(new SDKApiToolClass());
  return *_instance;
}

void SDKApiToolClass::resetInstance() { _instance.reset(); }

void SDKApiToolClass::initAdSDK(const AdServiceMaker& makeService) {
  engine::logDebug("initAdSDK");
  // Everything from an earlier start is cleared first, so a config that fails to load leaves no
  // old service, ad unit or token in use.
  service_.reset();
  SDKApiConfig::AndroidRewardedAdID_1.clear();
  SDKApiConfig::AndroidRewardedAdIDs.clear();
  SDKApiConfig::IsRewardedAdLoading.clear();
  AttributionSdk::setAdTokens({});

  std::optional<ServicesConfig> config;
  if (engine::Engine::hasCurrent()) config = loadServicesConfig(engine::Engine::current().resources());
  if (config) {
    if (makeService) service_ = makeService(*config);
    // Reached both without a maker and when the maker returns null. A config that did not load has
    // already been logged by the loader.
    if (!service_) engine::logError("ads: this build has no ad service; ads are unavailable");
  }
  // A service exists here only if it was made from a loaded config, which is what makes the
  // config-> accesses below valid.
  if (service_) {
    SDKApiConfig::AndroidRewardedAdID_1 = config->rewardedAdUnit;
    SDKApiConfig::AndroidRewardedAdIDs = {config->rewardedAdUnit};
    SDKApiConfig::IsRewardedAdLoading = {false};
    AttributionSdk::setAdTokens(config->attributionTokens);

    initRewardedAds(0);
    service_->start(config->appKey, {AdFormat::RewardedVideo, AdFormat::Interstitial, AdFormat::Banner});
    service_->events.bannerClicked = [] { AttributionSdk::trackAdEvent(AdAttributionEvent::BannerClicked); };
    service_->events.interstitialClicked = [] {
      AttributionSdk::trackAdEvent(AdAttributionEvent::InterstitialClicked);
    };
    loadInterstitial();
  }
  // The social network does not depend on the ads.
  initSocialSDK();
}

// Sets only the handlers named here; the banner and interstitial click handlers are set by
// initAdSDK. Calling it again replaces the same ones.
void SDKApiToolClass::initRewardedAds(int index) {
  (void)index;
  if (!service_) return;
  AdEvents& ev = service_->events;
  ev.rewardedVideoOpened = [] { AttributionSdk::trackAdEvent(AdAttributionEvent::RewardedVideoOpened); };
  ev.rewardedVideoClicked = [] { AttributionSdk::trackAdEvent(AdAttributionEvent::RewardedVideoClicked); };
  // A video closed before its end leaves the window exactly as it was.
  ev.rewardedVideoClosed = [] {};
  ev.rewardedVideoRewarded = [this] { onRewarded(); };
  // Closing one interstitial requests the next, so that a later showInterstitial can find it
  // ready.
  ev.interstitialClosed = [this] { loadInterstitial(); };
}

// --- rewarded video ------------------------------------------------------------------------------

bool SDKApiToolClass::isRewardedAds() const { return service_ && service_->isRewardedVideoAvailable(); }

void SDKApiToolClass::showRewardedAds(iCabkll* cabkll) {
  engine::logDebug("showRewardedAds");
  if (!isRewardedAds()) {
    engine::logDebug("没有加载到视频");
    Utils::showNoVideo();
    return;
  }
  // The requester is stored before the video starts, so a reward raised during the show call
  // already finds it. A request refused above leaves the previous requester in place.
  _cabkll = cabkll;
  auto* component = dynamic_cast<engine::Component*>(cabkll);
  cabkllRef_ = engine::ComponentRef<engine::Component>(component);
  // Stays null when the requester is not a component, and requesterGone reads that as "cannot
  // expire".
  cabkllEngine_ = component && engine::Engine::hasCurrent() ? &engine::Engine::current() : nullptr;
  service_->showRewardedVideo();
}

bool SDKApiToolClass::requesterGone() const {
  if (!cabkllEngine_) return false;  // not a component: the caller keeps it alive
  // The engine is compared before the reference is tested, so the reference is consulted only
  // while the engine it was taken under is current.
  return !engine::Engine::hasCurrent() || &engine::Engine::current() != cabkllEngine_ || !cabkllRef_;
}

void SDKApiToolClass::onRewarded() {
  // Null until a first video has been requested. It is not cleared after paying, so two reward
  // events for one video make two calls.
  if (!_cabkll) return;
  if (requesterGone()) {
    engine::logWarn("rewarded video earned, but the window that asked for it has closed; nothing is paid");
    return;
  }
  _cabkll->onCompleteCallBack();
}

// --- interstitial --------------------------------------------------------------------------------

void SDKApiToolClass::showInterstitial() {
  engine::logDebug("showInterstitial");
  // Ad-free players leave before the service is touched, so this call neither shows nor loads
  // anything for them.
  if (DataManager::GetGameData().removeAds) return;
  if (service_ && service_->isInterstitialReady()) {
    AttributionSdk::trackAdEvent(AdAttributionEvent::InterstitialShown);
    service_->showInterstitial();
    return;
  }
  engine::logDebug("插屏无展示,重新LoadAd");
  // Nothing is shown this time, even if the load finishes quickly; the ad is for a later call.
  loadInterstitial();
}

void SDKApiToolClass::loadInterstitial() {
  if (service_) service_->loadInterstitial();
}

void SDKApiToolClass::initInterstitial() { DataManager::GetGameData(); }

// --- banner --------------------------------------------------------------------------------------

void SDKApiToolClass::showBanner() {
  // Reported before the service check, so the request is passed to attribution even when ads are
  // unavailable.
  AttributionSdk::trackAdEvent(AdAttributionEvent::BannerRequested);
  if (service_) service_->loadBanner();
}

void SDKApiToolClass::hideBanner() {
  if (service_) service_->hideBanner();
}

// --- social network ------------------------------------------------------------------------------

void SDKApiToolClass::initSocialSDK() {
  // The first call starts the service; later ones only log an activation. The flag belongs to the
  // instance, so resetInstance allows a new start while a repeated initAdSDK does not.
  if (socialStarted_) {
    engine::logDebug("social service: app activated");
    return;
  }
  // This build has no social network of its own to wait for: its start completes at once.
  // OnHideGame is its visibility handler; nothing here covers the game.
  socialStarted_ = true;
  InitCallback(true);
}

void SDKApiToolClass::InitCallback(bool started) {
  if (!started) {
    engine::logDebug("social service failed to start");
    return;
  }
  engine::logDebug("social service started");
  engine::logDebug("social service: app activated");
}

void SDKApiToolClass::OnHideGame(bool isGameShown) {
  // Returning to the game sets the time scale to 1, not to a remembered earlier value.
  if (engine::Engine::hasCurrent()) engine::Engine::current().setTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace tarnvale
