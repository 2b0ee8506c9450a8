// Facts about a level's board that follow from its file alone: which cards lie face up
// when the round opens, which cards have to leave before another one can turn, how big the
// stock can be, and the first waste card when the file fixes it. Used by the checker's
// guide and frozen-card rules and by the generator. Depends on the level records and the
// round's rules (game/table).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/table/MapData.h"
#include "game/table/TableRules.h"

namespace tarnvale::content {

/// Covering cards of each board card as the round links them: the non-zero entries of
/// preCardList that name another card of the board.
std::vector<std::vector<int>> coveringCards(const MapData& map);

/// Cards with no covering card: turned face up by the opening.
std::vector<bool> faceUpAtStart(const std::vector<std::vector<int>>& covers);

/// For every card, every card that must leave the board before it can turn face up (the
/// cards covering it, the cards covering those, and so on). Assumes the links have no cycle.
std::vector<std::vector<bool>> cardsAbove(const std::vector<std::vector<int>>& covers);

/// Whether some order of plays clears the board when every uncovered card may be played
/// (ranks ignored), the board unfolding as BoardFlow has it: +2 and coin cards collected as
/// they turn, hammers used as they turn on the first face-up frozen card that no blow is on
/// its way to (or waiting for a double-frozen card to turn), frozen cards playable once
/// freed. When not, `stuck` is set to a card that stays on the board in the furthest
/// position reached (a frozen card never freed, or a hammer never used).
bool clearableIgnoringRanks(const MapData& map, const std::vector<std::vector<int>>& covers, int* stuck = nullptr);

/// Smallest and largest stock the round can deal for this level.
struct StockRange {
  int smallest = 0;
  int largest = 0;
};
StockRange stockRange(int level, const MapData& map);

/// A card whose suit may be unknown (0): the guaranteed card has a random suit.
struct KnownCard {
  int kind = 0;
  int color = 0;  ///< 1..4, or 0 when any suit is possible
  int point = 0;  ///< 1..13
};

/// The card a stock value stands for.
KnownCard cardOfStockValue(int value);

/// The round's first waste card when the file decides it: the top stock card fixed for
/// every stock size the round can deal, else the guaranteed card one rank above the first
/// face-up board card that is not frozen by plain ice, when that card's rank is fixed.
std::optional<KnownCard> knownFirstWaste(int level, const MapData& map, const std::vector<bool>& faceUp);

/// Whether a board card could be played on `waste` (some suit of an unknown-suit waste
/// allows it) and whether it surely can (every suit allows it). A board card of random rank
/// may match and is not sure to.
bool mayPlayOn(const CardData& board, const KnownCard& waste);
bool surelyPlaysOn(const CardData& board, const KnownCard& waste);

}  // namespace tarnvale::content
