// The countdown on the home screen's win-streak button: how long the running streak has
// left of its three days, recomputed from the local clock once a second, and the streak's
// end when the time is up (or the clock went back before its start). Tapping the button
// opens the streak window, showing the count only. Depends on the time-keyed record, the
// local clock, the sound player and the home screen's window opener.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace tarnvale {

class StreakTimer : public engine::Component {
 public:
  /// Lets window templates name this component.
  static void registerTemplateType();
  /// The countdown text (the button's child "timeTxt").
  engine::Text* timeTxt = nullptr;
  /// Seconds left; 3600 until first computed.
  int totalTime = 3600;
  /// Not used.
  int curSecond = 0;
  /// How long a streak runs: three days.
  int COUNT_TIME = 259200;
  /// Not used.
  bool isIcon = true;

  /// Starts the countdown while a streak runs, else ends what is left of one and hides
  /// the button.
  void show();
  /// The tick, run by name once a second while the streak runs.
  void Timer();
  /// Does nothing.
  void refresh() {}
  /// The button: the streak window over the home screen, showing the count.
  void OnClick();

  /// `s` seconds left as the button shows them: "01d 01h" above a day, "01h 01m" above an
  /// hour, "60m 00s" up to it (nothing below zero is shown: 0 reads "00m 00s").
  static std::string countdownText(int64_t s);

  void awake() override;

 private:
  /// Seconds left at `nowSeconds` for the streak that began at `start`.
  int64_t secondsLeft(int64_t start, int64_t nowSeconds) const { return COUNT_TIME + start - nowSeconds; }
  /// The streak is over: both fields to -1, saved; the tick stops and the button hides.
  void endStreak(const std::string& why);
};

}  // namespace tarnvale
