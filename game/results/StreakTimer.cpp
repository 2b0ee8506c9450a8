/*
 * Shows how long a win streak has left and ends it once its start time no longer fits the clock.
 * show() checks the saved start and count, repairs or ends what does not fit, then starts Timer()
 * as a repeating tick. No counter is decremented: each tick works the rest out anew from the saved
 * start, so a late or missed tick does no harm. Both work on the record held by TimeManger, where
 * a start of -1 means that no streak runs, and both stop a streak through endStreak().
 */
#include "game/results/StreakTimer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Text.h"
#include "game/map/MainScene.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"
#include "uikit/AudioManger.h"
#include "uikit/WindowParts.h"

namespace tarnvale {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;

std::string twoFields(const char* format, int64_t a, int64_t b) {
  // Two int64_t values take up to 20 characters each; with three more and the terminator that is
  // 44, so nothing is cut off.
  char buf[48];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

}  // namespace

void StreakTimer::awake() {
  timeTxt = windowText(*this, "timeTxt");
  // The scheduler finds methods by these names; "Timer" must match the strings given to
  // invokeRepeating and cancelInvoke.
  defineMethod("show", [this] { show(); });
  defineMethod("Timer", [this] { Timer(); });
  defineMethod("refresh", [this] { refresh(); });
  defineMethod("OnClick", [this] { OnClick(); });
}

std::string StreakTimer::countdownText(int64_t s) {
  s = std::max<int64_t>(s, 0);
  // The comparison is strict: 90000 s reads "01d 01h", while exactly 86400 s falls through and
  // reads "24h 00m".
  if (s > kDay) return twoFields("%02" PRId64 "d %02" PRId64 "h", s / kDay, s % kDay / kHour);
  if (s > kHour) return twoFields("%02" PRId64 "h %02" PRId64 "m", s / kHour, s % kHour / 60);
  return twoFields("%02" PRId64 "m %02" PRId64 "s", s / 60, s % 60);
}

void StreakTimer::show() {
  // Called again whenever a streak starts: one tick at a time.
  cancelInvoke("Timer");
  TimeInfo& info = TimeManger::GetTimeInfo();
  if (info.winStreakTime == -1) {
    if (info.winCount != -1) {
      // Wins without a start can only come from a damaged record: no streak runs.
      engine::logWarn("win streak: a count of " + std::to_string(info.winCount) +
                      " without a start time; no streak runs (count saved as -1)");
      info.winCount = -1;
      TimeManger::SetTimeInfo();
    }
    node().setActive(false);
    return;
  }
  // -1 has been dealt with above, so this catches the other negative starts.
  if (info.winStreakTime < 0) {
    endStreak("its start " + std::to_string(info.winStreakTime) + " is not a time");
    return;
  }
  const int64_t now = secondStamp();
  if (info.winStreakTime > now) {
    endStreak("it starts " + std::to_string(info.winStreakTime - now) +
              " s from now (the clock was set back before its start)");
    return;
  }
  // The same limit as in Timer(): 259199 s after the start one second is left, at 259200 s the
  // streak is over.
  if (now - info.winStreakTime >= COUNT_TIME) {
    endStreak("its three days are over");
    return;
  }
  if (info.winCount < -1) {
    engine::logWarn("win streak: the count " + std::to_string(info.winCount) +
                    " is not a count; the running streak goes on from 0 wins");
    info.winCount = 0;
    TimeManger::SetTimeInfo();
  }
  // The button is shown before the first tick, because Timer() may end the streak and hide it
  // again. The direct call fills the text now; the first repeat comes a second later.
  node().setActive(true);
  Timer();
  invokeRepeating("Timer", 1, 1);
}

void StreakTimer::Timer() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  if (info.winStreakTime < 0) {
    // The streak was ended elsewhere: only the tick and the button are left to stop.
    cancelInvoke("Timer");
    node().setActive(false);
    return;
  }
  const int64_t now = secondStamp();
  if (info.winStreakTime > now) {
    endStreak("the clock was set back before its start");
    return;
  }
  const int64_t s = secondsLeft(info.winStreakTime, now);
  // The start is not after `now` here, so `s` is at most COUNT_TIME, but a very old start can make
  // it too far negative for an int.
  totalTime = static_cast<int>(std::clamp<int64_t>(s, std::numeric_limits<int>::min(), COUNT_TIME));
  if (timeTxt) timeTxt->setText(countdownText(s));
  if (s <= 0) endStreak("its three days are over");
}

void StreakTimer::endStreak(const std::string& why) {
  engine::logInfo("win streak: ends, " + why);
  cancelInvoke("Timer");
  TimeInfo& info = TimeManger::GetTimeInfo();
  // Both fields change before the one save, so no record is written with a start but no count, or
  // the reverse.
  info.winStreakTime = -1;
  info.winCount = -1;
  TimeManger::SetTimeInfo();
  node().setActive(false);
}

void StreakTimer::OnClick() {
  AudioManger::getInstance().PlaySound("button", 0);
  MainScene* home = ConstValue::main.get();
  if (!home) {
    engine::logWarn("win streak: the button has no home screen to open its window over");
    return;
  }
  home->openWindow("Prefabs/winstreak");
}

void StreakTimer::registerTemplateType() {
  engine::Templates::registerComponent(
      "StreakTimer", [](engine::Node& node, const nlohmann::json&, std::string&) -> engine::Component* {
        return node.addComponent<StreakTimer>();
      });
}

}  // namespace tarnvale
