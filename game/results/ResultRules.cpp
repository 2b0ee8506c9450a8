/*
 * Works out round payouts, the cut streak count and the quit text from its arguments and the level
 * tables; crediting and saving are left to the callers.
 */
#include "game/results/ResultRules.h"

#include "game/table/GameConfig.h"

namespace tarnvale {

RoundAmounts winAmounts(int star, int matches, int level) {
  RoundAmounts a;
  // With 0 stars and 30 match coins the total is 30 + 50 + the clear bonus.
  a.stars = star == 0 ? 1 : star;
  a.match = matches;
  a.star = a.stars * kCoinsPerStar;
  a.clear = GameConfig::getClearByLv(level);
  a.total = a.match + a.star + a.clear;
  return a;
}

RoundAmounts loseAmounts(int star, int matches) {
  RoundAmounts a;
  // Unlike a win, 0 stars stay 0 here, and `clear` keeps its default of 0.
  a.stars = star;
  a.match = matches;
  a.star = star * kCoinsPerStar;
  a.total = a.match + a.star;
  return a;
}

int streakAfterQuit(int winCount) {
  // Negative counts end here too, so -1 gives 0; 7 gives 5, and so does 20.
  if (winCount < 2) return 0;
  if (winCount < 8) return winCount - 2;
  return 5;
}

std::string quitMessage(int paidLife, int paidCoins, const std::string& paidCoinsText, int earned) {
  std::string first;
  if (paidLife > 0) first = "The life spent on this round is gone,";
  else if (paidCoins > 0) first = "The " + paidCoinsText + " coins paid for this round are gone,";
  else first = "This round cost you nothing,";
  return first + (earned > 0 ? "\nbut you keep the coins you earned." : "\nand it has earned no coins yet.");
}

}  // namespace tarnvale
