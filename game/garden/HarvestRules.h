// The golden garden's growth rule, shared by the garden window and its home button: from
// the stored stamp of the last collection and the present second stamp, whether the field
// is ready or growing and how long it has left, its growth stage, and the countdown text.
// A stored stamp that cannot be right (in the future after the clock went back, or a
// negative number) is repaired here with a log line. Depends on the time-keyed record.
#pragma once

#include <cstdint>
#include <string>

namespace tarnvale {

struct TimeInfo;

/// Coins a grown garden pays, and what the video adds on top.
inline constexpr int kHarvestCoins = 2200;
inline constexpr int kHarvestVideoCoins = 300;
/// The collection's flight: ten coins, each raising the counter by 220.
inline constexpr int kHarvestFlightCoins = 10;
inline constexpr int kHarvestFlightStep = kHarvestCoins / kHarvestFlightCoins;

struct HarvestGrowth {
  bool ready = true;
  /// Seconds left while growing (1 .. growTime); 0 when ready.
  int remaining = 0;
};

/// The growth rule on stamps already checked: never collected (0, or the -1 of "nothing
/// runs") or grown is ready; otherwise growing for growTime - (now - harvestTime) more
/// seconds. A stamp equal to now has just been collected. Differences are 64-bit, so a
/// stamp decades old cannot wrap round into a growing garden.
HarvestGrowth harvestGrowth(int64_t harvestTime, int64_t now, int growTime);

/// Repairs `info.harvestTime` against `now` when it cannot be right: a stamp in the future
/// (the clock was set back since the collection) counts as collected now, so setting the
/// clock back never makes the garden ready again, and the day's speed-up counts as used
/// (`today` stored), so a day key turned back does not offer it again; a negative stamp
/// other than -1 counts as never collected. Each repair writes one log line; returns
/// whether it changed the record (the caller saves it).
bool repairHarvestTime(TimeInfo& info, int64_t now, int32_t today);

/// The shared record's garden, checked and repaired (and then saved) first, on the local clock.
HarvestGrowth currentHarvest();

/// "{0:D2}:{1:D2}" of minutes and seconds ("59:59", "00:01"); below 0 shows "00:00".
std::string harvestCountdown(int seconds);

/// Which look the plants of a growing field have: 3 just sown, 2 sprouting, 1 budding,
/// 0 grown (ready). Thirds of the growing time, by the seconds left.
int harvestStage(int remaining, int growTime);

}  // namespace tarnvale
