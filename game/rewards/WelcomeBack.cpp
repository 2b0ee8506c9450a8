/*
 * Decides whether the daily gift is due and records that it was given, using two marks: the day
 * key in the time record and the full date in the settings. giftDue reads both, and rememberGift
 * writes only the settings date, so the record's welcomeDay must be stored separately. The
 * template registration of BoxReward is defined here too.
 */
#include "game/rewards/WelcomeBack.h"

#include "game/rewards/BoxReward.h"

#include "engine/resources/Templates.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/records/TimeInfo.h"
#include "game/records/TimeKeys.h"

namespace tarnvale {

bool WelcomeBack::giftDue(const TimeInfo& info, const engine::SettingsStore& settings,
                          const engine::LocalClock& clock) {
  if (info.welcomeDay < 0 || info.welcomeDay > 366)
    engine::logWarn("welcome back: the record's day " + std::to_string(info.welcomeDay) +
                    " is no day of the year; today's gift is given");
  // The day key alone can refuse but never grant: on a mismatch the date in the settings decides,
  // and only NewDay gives a gift.
  if (info.welcomeDay == dayKey(clock)) return false;
  const DayAfterLast day = dayAfterLast(settings, kLastGiftDateKey, clock);
  if (day == DayAfterLast::NewDay) return true;
  // Given today already (the day key was set aside, e.g. by a restored copy), or the clock
  // has been set back to before the day of the last gift.
  if (day == DayAfterLast::ClockBehind)
    engine::logInfo("welcome back: the clock is behind the day of the last gift; no gift until that day has passed");
  return false;
}

void WelcomeBack::rememberGift(engine::SettingsStore& settings, const engine::LocalClock& clock) {
  // Writes under the same key giftDue reads; with a different one the second check would never see
  // this gift.
  rememberToday(settings, kLastGiftDateKey, clock);
}

void WelcomeBack::registerTemplateType() {
  engine::Templates::registerComponent(
      "WelcomeBack", [](engine::Node& node, const nlohmann::json&, std::string&) -> engine::Component* {
        return node.addComponent<WelcomeBack>();
      });
}

void BoxReward::registerTemplateType() {
  engine::Templates::registerComponent(
      "BoxReward", [](engine::Node& node, const nlohmann::json&, std::string&) -> engine::Component* {
        return node.addComponent<BoxReward>();
      });
}

}  // namespace tarnvale
