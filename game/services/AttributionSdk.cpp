/*
 * Keeps the ad events' tokens in one process-wide state and checks each reported event against it.
 * setAdTokens has to run before trackAdEvent, since an event whose token is empty is dropped with
 * a warning. The other hooks only log, apart from trackFirsVideo, which updates the time record.
 */
#include "game/services/AttributionSdk.h"

#include "engine/core/Log.h"
#include "game/records/TimeManger.h"

namespace tarnvale {
namespace {

struct AttributionState {
  std::array<std::string, kAdAttributionEventCount> tokens;
  std::array<bool, kAdAttributionEventCount> warned{};
};

AttributionState& state() {
  static AttributionState s;
  return s;
}

}  // namespace

void AttributionSdk::initAttribution() { engine::logDebug("attribution started"); }

void AttributionSdk::trackEvent(const std::string& name) { engine::logDebug("trackEvent " + name); }

void AttributionSdk::trackEvent(const std::string& name, const std::string& paramName, int paramValue) {
  engine::logDebug("trackEvent " + name + " " + paramName + "=" + std::to_string(paramValue));
}

void AttributionSdk::trackFirsVideo(int level) {
  (void)level;
  TimeInfo& info = TimeManger::GetTimeInfo();
  // The flag only goes from true to false here, so later videos cost no save.
  if (!info.firstVideo) return;
  info.firstVideo = false;
  TimeManger::SetTimeInfo();
}

void AttributionSdk::setAdTokens(const std::array<std::string, kAdAttributionEventCount>& tokens) {
  // Replacing the whole state also clears the warned flags, so a token still missing is warned
  // about once more.
  state() = AttributionState{tokens, {}};
}

void AttributionSdk::trackAdEvent(AdAttributionEvent event) {
  AttributionState& s = state();
  const auto i = static_cast<size_t>(event);
  if (s.tokens[i].empty()) {
    if (!s.warned[i])
      engine::logWarn(std::string("attribution: no token for ") + attributionEventName(event) + "; not reported");
    s.warned[i] = true;
    return;
  }
  engine::logDebug(std::string("attribution sent: ") + attributionEventName(event));
}

}  // namespace tarnvale
