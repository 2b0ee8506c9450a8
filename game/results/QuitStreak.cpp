#include "game/results/QuitStreak.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/records/TimeManger.h"
#include "game/results/ResultRules.h"
#include "uikit/ScreenFit.h"
#include "uikit/Utils.h"
#include "uikit/WindowParts.h"

namespace tarnvale {

void QuitStreak::awake() {
  wireButtons("bg/");
  ScreenFit::applyNarrow(&node());
  const int wins = TimeManger::GetTimeInfo().winCount;
  windowText(*this, "bg/countText")
      ->setText("Win streak: " + std::to_string(wins) + (wins == 1 ? " win" : " wins") + "\nGive up and it drops to " +
                std::to_string(streakAfterQuit(wins)) + ".");
  Utils::popScale(windowPart(*this, "bg"), 0);
  Utils::popScale(windowPart(*this, "bg/adsBtn"), 0.1f);
  Utils::popScale(windowPart(*this, "bg/continueBtn"), 0.2f);
}

void QuitStreak::beforeGiveUp() {
  TimeInfo& time = TimeManger::GetTimeInfo();
  time.winCount = streakAfterQuit(time.winCount);
  TimeManger::SetTimeInfo();
}

}  // namespace tarnvale
