#include "game/results/ResultRules.h"

#include "game/table/GameConfig.h"

namespace tarnvale {

RoundAmounts winAmounts(int star, int matches, int level) {
  RoundAmounts a;
  a.stars = star == 0 ? 1 : star;
  a.match = matches;
  a.star = a.stars * kCoinsPerStar;
  a.clear = GameConfig::getClearByLv(level);
  a.total = a.match + a.star + a.clear;
  return a;
}

RoundAmounts loseAmounts(int star, int matches) {
  RoundAmounts a;
  a.stars = star;
  a.match = matches;
  a.star = star * kCoinsPerStar;
  a.total = a.match + a.star;
  return a;
}

int streakAfterQuit(int winCount) {
  if (winCount < 2) return 0;
  if (winCount < 8) return winCount - 2;
  return 5;
}

}  // namespace tarnvale
