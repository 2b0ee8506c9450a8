// The daily welcome-back gift ("Prefabs/welcomeBack"): two items, credits coins and lives
// (other kinds are shown only) as soon as the home screen hands it the day's rewards, and
// calls the home screen back (OpenTaskLayer) when it closes. Also the rule of "once a day"
// on the injected local clock. Depends on GiftBox, the time keys and the engine's settings.
#pragma once

#include <cstdint>

#include "game/rewards/GiftBox.h"

namespace engine {
class LocalClock;
class SettingsStore;
}  // namespace engine

namespace tarnvale {

struct TimeInfo;

class WelcomeBack : public GiftBox {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  static constexpr const char* kTemplate = "Prefabs/welcomeBack";
  /// Settings key holding the local date (whole days since 0001-01-01) of the last gift.
  static constexpr const char* kLastGiftDateKey = "welcome_date";

  WelcomeBack() : GiftBox(2, "welcome back") {}

  /// Whether today's gift is still to be given: today's day key differs from
  /// `TimeInfo.welcomeDay`, and the clock is not behind the day of the last gift (a clock
  /// set back to an earlier day gives no second gift; it waits until that day has passed).
  /// A stored day key outside 1..366 is logged and counts as "not today".
  static bool giftDue(const TimeInfo& info, const engine::SettingsStore& settings, const engine::LocalClock& clock);
  /// Remembers today as the day of the last gift (the day key itself goes to `welcomeDay`).
  static void rememberGift(engine::SettingsStore& settings, const engine::LocalClock& clock);

 protected:
  /// Kinds 0 coins and 1 lives.
  bool credits(int kind) const override { return kind == 0 || kind == 1; }
};

}  // namespace tarnvale
