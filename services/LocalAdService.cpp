/*
 * Plays the part of an ad network with placeholder screens. A load is only a flag, set by
 * tryLoad() from the readiness setting and used up by the show that follows it. Video and
 * interstitial share screen_, so one blocks the other, while the banner has its own reference and
 * ignores readiness. Each screen reports back through callbacks that clear the reference first and
 * then raise the game's event. Nothing is shown before start().
 */
#include "services/LocalAdService.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"
#include "services/ServiceComponents.h"

namespace tarnvale {

std::unique_ptr<AdService> makePlatformAdService(const ServicesConfig& config) {
  // Its own generator, seeded from the run's seed without drawing from it.
  const uint64_t seed = engine::Engine::hasCurrent() ? engine::Engine::current().random().seed() : 1;
  // XOR with a fixed nonzero number gives a seed that differs from the run's own yet is the same
  // again for the same run.
  return std::make_unique<LocalAdService>(config.local, seed ^ 0x6164735F6C6F63ULL);
}

LocalAdService::LocalAdService(LocalAdSettings settings, uint64_t seed) : settings_(settings), random_(seed) {}

// Disconnecting comes first: destroying the node makes the screen report itself closed, and its
// callbacks would then call into this dying service.
LocalAdService::~LocalAdService() {
  for (LocalAdScreen* s : {screen_.get(), banner_.get()})
    if (s) {
      s->disconnect();
      s->node().destroy();
    }
}

void LocalAdService::start(const std::string& appKey, const std::vector<AdFormat>& formats) {
  appKey_ = appKey;
  started_ = true;
  engine::logDebug("local ads started with " + std::to_string(formats.size()) + " formats");
  // Only the rewarded video is loaded at the start; an interstitial waits for loadInterstitial()
  // or setReadiness().
  rewardedLoaded_ = tryLoad();
}

bool LocalAdService::tryLoad() {
  switch (settings_.ready) {
    case AdReadiness::Always: return true;
    case AdReadiness::Never: return false;
    // With readyChance at 0.25, a draw of 0.2 loads the ad and 0.3 does not. Only this case draws,
    // so the fixed settings leave the generator where it was.
    case AdReadiness::Random: return random_.value01() < settings_.readyChance;
  }
  return false;
}

void LocalAdService::setReadiness(AdReadiness ready) {
  settings_.ready = ready;
  // Before start() the && skips tryLoad(), so both flags stay false and no number is drawn. Under
  // Random each format gets its own draw.
  rewardedLoaded_ = started_ && tryLoad();
  interstitialLoaded_ = started_ && tryLoad();
}

// A missing engine or canvas is a quiet no, and the loaded flags are left alone, so the same ad
// can be shown once a scene with a canvas is up. A missing template is warned about once per path.
bool LocalAdService::canPlace(const char* templatePath) const {
  if (!engine::Engine::hasCurrent()) return false;
  engine::Engine& e = engine::Engine::current();
  if (!engine::Canvas::find(e.world())) return false;
  if (!e.resources().hasText(templatePath)) {
    e.resources().warnOnce(std::string("local-ad:") + templatePath,
                           std::string("local ads: no template \"") + templatePath + "\"; that ad is never ready");
    return false;
  }
  return true;
}

// Callers must have had a yes from canPlace(), since the engine is not checked again here.
LocalAdScreen* LocalAdService::open(const char* templatePath, LocalAdScreen::Kind kind,
                                    LocalAdScreen::Callbacks callbacks) {
  engine::Engine& e = engine::Engine::current();
  engine::Node* root = e.templates().instantiate(templatePath, engine::Canvas::find(e.world()));
  if (!root) return nullptr;  // the template's fault is logged where it was read
  return root->addComponent<LocalAdScreen>(kind, settings_.videoSeconds, std::move(callbacks));
}

// --- rewarded video ------------------------------------------------------------------------------

bool LocalAdService::isRewardedVideoAvailable() {
  if (!started_ || screen_) return false;
  // Asking again after a failed load is the next load attempt, as a mediation SDK keeps trying.
  if (!rewardedLoaded_) rewardedLoaded_ = tryLoad();
  return rewardedLoaded_ && canPlace(kVideoTemplate);
}

void LocalAdService::showRewardedVideo() {
  // No new load attempt here: a show plays exactly when the last answer was yes.
  if (!started_ || screen_ || !rewardedLoaded_ || !canPlace(kVideoTemplate)) {
    engine::logWarn("local ads: a rewarded video was asked for while none is ready");
    return;
  }
  // Spent before opening, so one load pays for one show even if the template then fails to
  // instantiate.
  rewardedLoaded_ = false;
  LocalAdScreen* s =
      open(kVideoTemplate, LocalAdScreen::Kind::RewardedVideo,
           {[this] { raise(events.rewardedVideoClicked); }, [this] { raise(events.rewardedVideoRewarded); },
            [this] {
              // Cleared before the event, so that a handler asking for the next video is not
              // turned away by the one just closed.
              screen_ = {};
              raise(events.rewardedVideoClosed);
            }});
  if (!s) return;
  // Set before the opened event, so a handler already sees this ad through screen() and is told
  // that no other is available.
  screen_ = engine::ComponentRef<LocalAdScreen>(s);
  raise(events.rewardedVideoOpened);
}

// --- interstitial --------------------------------------------------------------------------------

bool LocalAdService::isInterstitialReady() {
  // Asking does not try a new load, unlike isRewardedVideoAvailable(); after a failed load only
  // loadInterstitial() or setReadiness() can change the answer.
  return started_ && !screen_ && interstitialLoaded_ && canPlace(kInterstitialTemplate);
}

void LocalAdService::loadInterstitial() {
  if (started_ && !interstitialLoaded_) interstitialLoaded_ = tryLoad();
}

void LocalAdService::showInterstitial() {
  if (!isInterstitialReady()) {
    engine::logWarn("local ads: an interstitial was asked for while none is ready");
    return;
  }
  interstitialLoaded_ = false;
  LocalAdScreen* s = open(kInterstitialTemplate, LocalAdScreen::Kind::Interstitial,
                          {[this] { raise(events.interstitialClicked); },
                           {},
                           [this] {
                             screen_ = {};
                             raise(events.interstitialClosed);
                           }});
  if (s) screen_ = engine::ComponentRef<LocalAdScreen>(s);
}

// --- banner --------------------------------------------------------------------------------------

void LocalAdService::loadBanner() {
  // A second call while a banner is up does nothing, so there is at most one. A video or
  // interstitial on screen does not prevent it.
  if (!started_ || banner_ || !canPlace(kBannerTemplate)) return;
  LocalAdScreen* s = open(kBannerTemplate, LocalAdScreen::Kind::Banner,
                          {[this] { raise(events.bannerClicked); }, {}, [this] { banner_ = {}; }});
  if (s) banner_ = engine::ComponentRef<LocalAdScreen>(s);
}

void LocalAdService::hideBanner() {
  // close() raises the closed callback, which empties banner_, so loadBanner() can build a new one
  // afterwards.
  if (LocalAdScreen* s = banner_.get()) s->close();
}

}  // namespace tarnvale
