// The level generator's own quick estimate of how often a greedy player wins a level: a
// compact model of a round (deal, stock and guaranteed cards, combo meter rewards, special
// cards, +5 cards) played by a greedy player who never looks under face-down cards. It is
// a fast design aid for choosing among candidate levels, not the game: the round itself is
// game/table's, and tarnvale-sim plays it. The model is QuickRound, which reads the same
// kind table as the round.
#pragma once

#include <cstdint>

#include "game/table/MapData.h"
#include "tools/levelgen/QuickRound.h"

namespace tarnvale::levelgen {

struct PlayOutcome {
  bool won = false;
  int plays = 0;  ///< board cards played
  int draws = 0;  ///< stock cards drawn
  int add5Used = 0;
};

/// Plays one round of `level` with the given seed; `add5Budget` +5 uses are allowed when
/// the stock runs out. The player plays the face-up card that starts the longest run among
/// the face-up cards (three cards ahead), and draws when nothing plays.
PlayOutcome quickPlay(int level, const MapData& map, uint64_t seed, int add5Budget,
                      TieBreak tieBreak = TieBreak::BoardOrder);

struct WinEstimate {
  int games = 0;
  int wins = 0;          ///< without +5 cards
  int winsWithAdd5 = 0;  ///< with the +5 budget
  double rate() const { return games ? static_cast<double>(wins) / games : 0; }
  double rateWithAdd5() const { return games ? static_cast<double>(winsWithAdd5) / games : 0; }
};

/// `games` rounds without and with `add5Budget` +5 uses, seeds derived from `seed`. The
/// plan's win rates are meant for the board-order player, the one tarnvale-sim plays.
WinEstimate estimateWins(int level, const MapData& map, int games, uint64_t seed, int add5Budget,
                         TieBreak tieBreak = TieBreak::BoardOrder);

}  // namespace tarnvale::levelgen
