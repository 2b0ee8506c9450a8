// The difficulty plan of the thousand levels, as tables a designer can read and change:
// the curve of board sizes and aimed-for win rates, which levels are hard and which are
// relief, when each special card kind comes in and how often, and the rewards on the map
// pages. The generator reads only these tables; nothing about the curve is hidden in code.
#pragma once

#include <vector>

namespace tarnvale::levelgen {

/// One anchor of the curve; values between anchors are interpolated by level.
struct CurveAnchor {
  int level;
  int minCards;  ///< board size range
  int maxCards;
  double winRate;  ///< greedy win rate aimed for on an ordinary level, without +5 cards
};
const std::vector<CurveAnchor>& difficultyCurve();

enum class LevelMood { Ordinary, Hard, Relief };

/// Whether a level is a hard one (marked on its map record), a relief one or ordinary.
LevelMood levelMood(int level);

/// Win rate aimed for on this level, after its mood.
double targetWinRate(int level);

/// Board size range of this level.
void cardRange(int level, int& minCards, int& maxCards);

/// A special card kind's schedule: from which level it is dealt, how many of the levels
/// carry it at first and from 300 levels later on, and how many cards of it a level holds.
struct KindSchedule {
  const char* what;
  int firstLevel;
  double shareAtStart;
  double shareLater;
  int minCount;
  int maxCountLater;
};

/// The kinds the generator places (double-rank, +2, coin, frozen with hammers, chained,
/// wild, colour, coloured wild, arrows, double frozen, wild cards in the stock).
enum class Feature {
  PlusAK,
  PlusOther,
  Give,
  Coin,
  Ice,
  Chain,
  Wild,
  Colour,
  ColourWild,
  Arrow,
  IceDouble,
  StockWild,
  Count
};
const KindSchedule& kindSchedule(Feature f);

/// The reward on a level's map record (0 none, 1 coins, 2 +5 cards, 3 undo, 4 wild, 5 life),
/// not counting the end-of-page chest.
int levelReward(int level);

/// Stock size written into the file of levels 1 to 6 (where the file decides it).
int openingStock(int level, int boardCards);

}  // namespace tarnvale::levelgen
