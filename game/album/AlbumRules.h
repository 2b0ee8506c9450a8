// The album's rules that need no window: the season's phase by whole days since its start,
// the countdown text, the page rewards, the card slots of an opened pack, and what
// recycling duplicates pays. Depends on Paster.h and the home window's reward list.
#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "game/album/Paster.h"
#include "uikit/HomeWindow.h"

namespace tarnvale {

/// Days of an album season, and the closing days in which the album is locked.
inline constexpr int kSeasonDays = 30;
inline constexpr int kSeasonLockDay = 28;
/// Stars on the recycling bar that give one life.
inline constexpr int kStarsPerLife = 40;
/// The whole album's reward in coins.
inline constexpr int kAlbumReward = 1'000'000;
/// The level from which the album is open.
inline constexpr int kAlbumLevel = 13;

enum class SeasonPhase {
  NewSeason,  ///< 30 days or more since the start (also the empty start date)
  Locked,     ///< days 28 and 29: the album shows its lock, missions do not count
  LastDay,    ///< day 27: the countdown shows the hours left today
  Open,       ///< days 0 to 26
  ClockBack,  ///< the start date lies after today: the clock was set back
};

/// The phase on day `d` of the season.
SeasonPhase seasonPhase(int d);

/// The countdown text on day `d` (0..27) with `secondsLeft` seconds left today:
/// "{27 - d:D2}d {h:D2}h" before day 27, then "{h:D2}h {m:D2}m", in the last hour "{m:D2}m {s:D2}s".
std::string seasonCountdown(int d, int secondsLeft);

/// The box of a completed page 1..5: coins, lives and wild cards, in that order.
RewardList pageReward(int kind);

/// Where card i of a pack of n cards lands in the pack window's "sheet", and its scale.
struct CardSlot {
  engine::Vec2 position;
  float scale = 1;
};
CardSlot cardSlot(int n, int i);

/// Duplicate copies by rarity (entry rarity - 1): num - 1 of every sticker with more than one.
std::array<int, 5> duplicatesByRarity(const PasterAlbum& album);

/// What recycling pays: each duplicate is worth its rarity in stars; the bar starts at
/// `barStart` and every 40 stars on it give a life and empty it.
struct RecycleOutcome {
  int stars = 0;   ///< stars the duplicates are worth
  int lives = 0;   ///< lives earned
  int barEnd = 0;  ///< stars on the bar afterwards, 0..39
};
RecycleOutcome recycleOutcome(const std::array<int, 5>& duplicates, int barStart);

}  // namespace tarnvale
