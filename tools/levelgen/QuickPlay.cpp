/*
 * Drives a QuickRound to its end by a fixed order of choices: stop as won on a cleared board, play
 * a card if one can be played, else draw, else spend a +5 use on an empty stock, else stop as
 * lost.
 */
#include "tools/levelgen/QuickPlay.h"

#include "tools/levelgen/QuickRound.h"

namespace tarnvale::levelgen {

PlayOutcome quickPlay(int level, const MapData& map, uint64_t seed, int add5Budget, TieBreak tieBreak) {
  QuickRound round(level, map, seed);
  PlayOutcome out;
  int add5Left = add5Budget;
  for (int guard = 0; guard < 2000; ++guard) {
    if (round.board().left() == 0) {
      out.won = true;
      break;
    }
    const int pick = round.choosePlay(tieBreak);
    if (pick >= 0) {
      round.tap(pick);
      ++out.plays;
    } else if (round.canDraw()) {
      round.draw();
      ++out.draws;
    } else if (round.stock().empty() && add5Left > 0) {
      --add5Left;
      ++out.add5Used;
      round.addFive();  // a tool, not a move: the arrows stay
    } else {
      break;
    }
  }
  return out;
}

WinEstimate estimateWins(int level, const MapData& map, int games, uint64_t seed, int add5Budget, TieBreak tieBreak) {
  WinEstimate e;
  e.games = games;
  for (int g = 0; g < games; ++g) {
    const uint64_t s = seed * 1000003ull + static_cast<uint64_t>(g) * 7919ull + 17;
    // Both games share the seed and so run alike until the stock is empty with no play left; the
    // +5 count therefore cannot fall below the plain one.
    if (quickPlay(level, map, s, 0, tieBreak).won) ++e.wins;
    if (quickPlay(level, map, s, add5Budget, tieBreak).won) ++e.winsWithAdd5;
  }
  return e;
}

}  // namespace tarnvale::levelgen
