/*
 * Holds the album's arithmetic and fixed tables: season phase and countdown from day numbers, page
 * rewards, card positions and the star sums of recycling. It keeps no state, so each result
 * depends on the arguments alone. duplicatesByRarity feeds recycleOutcome: the first counts spare
 * copies by rarity, the second turns them into stars, lives and what is left on the bar.
 */
#include "game/album/AlbumRules.h"

#include <cstdio>

namespace tarnvale {

SeasonPhase seasonPhase(int d) {
  // The order of the tests matters: day 30 also passes the lock test and would read as Locked if
  // that came before the new-season test.
  if (d < 0) return SeasonPhase::ClockBack;
  if (d >= kSeasonDays) return SeasonPhase::NewSeason;
  if (d >= kSeasonLockDay) return SeasonPhase::Locked;
  if (d == kSeasonLockDay - 1) return SeasonPhase::LastDay;
  return SeasonPhase::Open;
}

std::string seasonCountdown(int d, int s) {
  char buf[32];
  if (d < kSeasonLockDay - 1) std::snprintf(buf, sizeof buf, "%02dd %02dh", kSeasonLockDay - 1 - d, s / 3600);
  else if (s >= 3600) std::snprintf(buf, sizeof buf, "%02dh %02dm", s / 3600, (s % 3600) / 60);
  else std::snprintf(buf, sizeof buf, "%02dm %02ds", s / 60, s % 60);
  return buf;
}

RewardList pageReward(int kind) {
  static constexpr int kRewards[5][3] = {
      {22500, 2, 1}, {37500, 3, 2}, {75000, 4, 3}, {123750, 6, 4}, {187500, 8, 5},
  };
  if (kind < 1 || kind > 5) return {};
  const auto& r = kRewards[kind - 1];
  return {{0, r[0]}, {1, r[1]}, {2, r[2]}};
}

CardSlot cardSlot(int n, int i) {
  const auto f = [](int v) { return static_cast<float>(v); };
  switch (n) {
    case 3: return {{f(209 * i - 209), 200}};
    // i = 3 and 4 give -105 and 104, a lower row of two centred beneath the three above.
    case 5: return i <= 2 ? CardSlot{{f(209 * i - 209), 300}} : CardSlot{{f(209 * i - 732), 0}};
    case 7:
      if (i <= 2) return {{f(209 * i - 209), 400}};
      if (i <= 5) return {{f(209 * i - 836), 120}};
      return {{0, -160}};
    case 9:
      if (i <= 2) return {{f(209 * i - 209), 400}};
      if (i <= 5) return {{f(209 * i - 836), 120}};
      return {{f(209 * i - 1463), -160}};
    case 11:
      if (i <= 3) return {{f(180 * i - 270), 400}, 0.9f};
      if (i <= 7) return {{f(180 * i - 990), 120}, 0.9f};
      return {{f(180 * i - 1620), -160}, 0.9f};
    default: return {{0, 0}};
  }
}

std::array<int, 5> duplicatesByRarity(const PasterAlbum& album) {
  std::array<int, 5> out{};
  for (const auto& page : album)
    for (const Paster& p : page)
      if (p.num > 1 && p.level >= 1 && p.level <= 5) out[static_cast<size_t>(p.level - 1)] += p.num - 1;
  return out;
}

RecycleOutcome recycleOutcome(const std::array<int, 5>& duplicates, int barStart) {
  RecycleOutcome o;
  for (int r = 1; r <= 5; ++r) o.stars += r * duplicates[static_cast<size_t>(r - 1)];
  const int bar = barStart < 0 ? 0 : barStart;
  // A bar at 35 plus 10 stars makes 45: 45 / 40 gives one life and 45 % 40 leaves 5 on the bar.
  o.lives = (bar + o.stars) / kStarsPerLife;
  o.barEnd = (bar + o.stars) % kStarsPerLife;
  return o;
}

}  // namespace tarnvale
