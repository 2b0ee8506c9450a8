/*
 * Turns the stored collection stamp into ready or growing, with the seconds left. The window and
 * the home button both enter through currentHarvest, which repairs the stamp, saves the record if
 * that changed it, and then applies harvestGrowth. Stage and countdown text follow from the
 * seconds left.
 */
#include "game/garden/HarvestRules.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/records/TimeInfo.h"
#include "game/records/TimeKeys.h"
#include "game/records/TimeManger.h"
#include "game/table/ConstValue.h"

namespace tarnvale {

HarvestGrowth harvestGrowth(int64_t harvestTime, int64_t now, int growTime) {
  if (harvestTime == 0 || harvestTime == -1 || growTime <= 0) return {};
  // With growTime 3600, stamp 1000 and now 1600, elapsed is 600 and 3000 seconds remain. A
  // negative elapsed reads as ready, so the repair has to come first.
  const int64_t elapsed = now - harvestTime;
  if (elapsed < 0 || elapsed >= growTime) return {};
  return {false, static_cast<int>(growTime - elapsed)};
}

bool repairHarvestTime(TimeInfo& info, int64_t now, int32_t today) {
  if (info.harvestTime > now) {
    engine::logWarn("garden: the last collection (stamp " + std::to_string(info.harvestTime) +
                    ") lies after the present moment (" + std::to_string(now) +
                    "); the clock went back, so the garden counts as collected now and today's speed-up as used");
    info.harvestTime = now;
    info.harvestSpeedDay = today;
    return true;
  }
  if (info.harvestTime < -1) {
    engine::logWarn("garden: the stored collection stamp " + std::to_string(info.harvestTime) +
                    " is not a time; the garden counts as never collected");
    info.harvestTime = 0;
    return true;
  }
  return false;
}

HarvestGrowth currentHarvest() {
  TimeInfo& info = TimeManger::GetTimeInfo();
  const int64_t now = secondStamp();
  if (repairHarvestTime(info, now, dayKey())) TimeManger::SetTimeInfo();
  return harvestGrowth(info.harvestTime, now, ConstValue::HARVEST_TIME);
}

std::string harvestCountdown(int seconds) {
  if (seconds < 0) seconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

int harvestStage(int remaining, int growTime) {
  if (remaining <= 0 || growTime <= 0) return 0;
  if (remaining > growTime) remaining = growTime;
  const int grown = growTime - remaining;  // seconds grown so far
  // Multiplying by 3 avoids rounding the thirds. For 3600 seconds, more than 2400 left is stage 3,
  // 2400 to 1201 stage 2, and 1200 to 1 stage 1.
  if (grown * 3 < growTime) return 3;
  if (grown * 3 < growTime * 2) return 2;
  return 1;
}

}  // namespace tarnvale
