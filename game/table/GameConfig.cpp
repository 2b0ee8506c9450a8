#include "game/table/GameConfig.h"

#include <algorithm>

namespace tarnvale {
namespace {

// One row per band of levels: the band ends below `below`. From level 310 on the values
// grow with the hundreds of the level number instead.
struct Band {
  int below, cost, clear, wild, undo, add5;
};
constexpr Band kBands[] = {
    {10, 1000, 850, 500, 100, 150},     {20, 1000, 850, 1000, 100, 250},    {30, 1500, 1350, 1500, 200, 500},
    {40, 1500, 1350, 2500, 200, 900},   {50, 1500, 1350, 4000, 200, 1500},  {60, 1500, 1350, 4000, 200, 2000},
    {90, 2000, 1850, 5500, 300, 3000},  {150, 2250, 2100, 6750, 500, 4000}, {230, 2500, 2350, 7500, 600, 4500},
    {310, 2750, 2600, 8250, 700, 5000},
};

// Prices stop growing here: far beyond any level, and the sums stay within 32 bits.
constexpr int kLastPricedLevel = 1'000'000;

Band bandFor(int lv) {
  for (const Band& b : kBands)
    if (lv < b.below) return b;
  const int q = std::min(lv, kLastPricedLevel) / 100;
  return {0, 250 * q + 2250, 250 * q + 2100, 750 * q + 6750, 50 * q + 650, 500 * q + 4000};
}

}  // namespace

int GameConfig::getCostByLv(int lv) { return bandFor(lv).cost; }
int GameConfig::getClearByLv(int lv) { return bandFor(lv).clear; }
int GameConfig::getWildByLv(int lv) { return bandFor(lv).wild; }
int GameConfig::getUndoByLv(int lv) { return bandFor(lv).undo; }
int GameConfig::getUndoRiseByLv(int lv) { return bandFor(lv).undo / 2; }
int GameConfig::getAdd5ByLv(int lv) { return bandFor(lv).add5; }
int GameConfig::getAdd5RiseByLv(int lv) { return bandFor(lv).add5 / 2; }

}  // namespace tarnvale
