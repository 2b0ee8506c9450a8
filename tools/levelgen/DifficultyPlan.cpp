#include "tools/levelgen/DifficultyPlan.h"

#include <algorithm>
#include <cmath>

#include "tools/levelcheck/ContentRules.h"

namespace tarnvale::levelgen {

// The curve. Levels 1 to 6 take their stock size from the file and are laid out to be
// won nearly every time; from level 7 the stock is two thirds of the board, so the board
// size and the rank design carry the difficulty. The win rates are those of the
// generator's greedy player without +5 cards; the generator picks, for every level, the
// candidate board whose estimate lies closest to the aim.
const std::vector<CurveAnchor>& difficultyCurve() {
  static const std::vector<CurveAnchor> curve = {
      //  level  cards     win rate
      {1, 6, 6, 1.00},     {2, 12, 14, 1.00},   {3, 12, 16, 0.98},   {7, 14, 18, 0.96},
      {20, 15, 21, 0.88},  {50, 16, 23, 0.77},  {100, 17, 25, 0.67}, {200, 18, 27, 0.59},
      {400, 19, 29, 0.53}, {600, 20, 31, 0.48}, {800, 20, 32, 0.44}, {1000, 21, 34, 0.40},
  };
  return curve;
}

namespace {

bool isGuided(int level) {
  switch (level) {
    case 1:
    case 2:
    case 5:
    case 10:
    case 15:
    case 30:
    case 50:
    case 70:
    case 90: return true;
    default: return false;
  }
}

bool isHard(int level) {
  if (isGuided(level) || level < 19) return false;
  // The level before every tenth is hard: it stands before each page's chest, and from
  // level 300 on one more hard level comes in every twenty.
  if (level % 10 == 9) return true;
  return level >= 300 && level % 20 == 4;
}

// Curve value at `level` by linear interpolation between anchors.
template <class F>
double along(int level, F field) {
  const auto& c = difficultyCurve();
  if (level <= c.front().level) return field(c.front());
  for (size_t i = 1; i < c.size(); ++i)
    if (level <= c[i].level) {
      const double t = static_cast<double>(level - c[i - 1].level) / (c[i].level - c[i - 1].level);
      return field(c[i - 1]) + (field(c[i]) - field(c[i - 1])) * t;
    }
  return field(c.back());
}

}  // namespace

LevelMood levelMood(int level) {
  if (isHard(level)) return LevelMood::Hard;
  if (isGuided(level) || isHard(level - 1) || isHard(level - 2)) return LevelMood::Relief;
  return LevelMood::Ordinary;
}

double targetWinRate(int level) {
  const double base = along(level, [](const CurveAnchor& a) { return a.winRate; });
  switch (levelMood(level)) {
    case LevelMood::Hard: return std::max(0.15, base * 0.55);
    case LevelMood::Relief:
      if (isGuided(level)) return std::max(base, 0.9);
      return std::min(0.97, base + (isHard(level - 1) ? 0.15 : 0.08));
    case LevelMood::Ordinary: break;
  }
  return base;
}

void cardRange(int level, int& minCards, int& maxCards) {
  minCards = static_cast<int>(std::lround(along(level, [](const CurveAnchor& a) { return a.minCards; })));
  maxCards = static_cast<int>(std::lround(along(level, [](const CurveAnchor& a) { return a.maxCards; })));
  // Hard levels may use the bigger boards of the band.
  if (levelMood(level) == LevelMood::Hard) maxCards += 2;
}

const KindSchedule& kindSchedule(Feature f) {
  // what                        first   share: start  later   count: min  max later
  static const KindSchedule table[] = {
      {"double-rank A-and-K card", 10, 0.25, 0.30, 1, 2},
      {"other double-rank cards", 12, 0.15, 0.25, 1, 2},
      {"+2 card", 15, 0.25, 0.30, 1, 2},
      {"coin card", 20, 0.30, 0.35, 1, 3},
      {"frozen card with hammer", 30, 0.25, 0.40, 1, 3},
      {"chained card", 40, 0.25, 0.40, 1, 4},
      {"wild card", 50, 0.20, 0.25, 1, 2},
      {"colour card", 70, 0.25, 0.35, 1, 3},
      {"coloured wild card", 90, 0.20, 0.25, 1, 2},
      {"arrow card", 120, 0.20, 0.40, 1, 3},
      {"double-frozen card", 200, 0.15, 0.30, 1, 2},
      {"wild card in the stock", 60, 0.12, 0.18, 1, 1},
  };
  static_assert(sizeof table / sizeof table[0] == static_cast<size_t>(Feature::Count));
  return table[static_cast<size_t>(f)];
}

int levelReward(int level) {
  // Page 0 teaches the rewards one by one.
  switch (level) {
    case 3: return 1;
    case 5: return 4;
    case 8: return 1;
    case 11: return 3;
    case 14: return 1;
    case 17: return 2;
    default: break;
  }
  if (level <= 20) return 0;
  // A reward is credited when the marker arrives, that is after winning the level before:
  // the level after every hard one pays a tool or a life, and every fifth level coins.
  if (level % 10 == 0) {
    static const int afterHard[] = {4, 2, 3, 5};
    return afterHard[(level / 10) % 4];
  }
  if (level % 10 == 5) return 1;
  return 0;
}

int openingStock(int level, int boardCards) {
  if (level == 1) return 8;
  return std::min(20, boardCards);
}

}  // namespace tarnvale::levelgen
