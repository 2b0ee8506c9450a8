// One description per card kind: what the match rule reads of it, what turning it face up,
// playing it, a hammer blow and a move do to it, how it looks, and what the level content
// may do with it. The round (Card, GameControl), the level tools' fast board model and the
// simulator's player all read this table, so a kind's behaviour is written once. Plain
// values, no engine dependency.
#pragma once

#include "game/table/CardTypes.h"

namespace tarnvale {

/// How the match rule reads a kind.
enum class MatchRole {
  Rank,        ///< ranks one apart, colours permitting
  Never,       ///< never played (frozen cards, hammers)
  Any,         ///< plays on anything and takes anything (wilds; +2 as a board card)
  Colour,      ///< a rank card that only takes and goes on cards of its colour
  ColourWild,  ///< takes and goes on any card of its colour
  DoubleRank,  ///< takes its set of ranks (Plus + n), and any double-rank card
};

/// What happens when a board card turns face up.
enum class OnTurn {
  Flip,          ///< the turn-over shows its face; it waits to be played
  Stay,          ///< its picture shows from the deal, no turn-over; it waits to be played
  CollectStock,  ///< leaves the board at once and puts stock cards under the stock (+2)
  CollectCoins,  ///< leaves the board at once and pays coins (coin card)
  StrikeFrozen,  ///< used at once on the first face-up frozen card; waits when there is none (hammer)
  CallHammer,    ///< a hammer waiting face up strikes the first face-up frozen card (double ice)
};

/// What a tap that passes the match rule does to a board card.
enum class OnPlay {
  ToWaste,     ///< the card becomes the waste card and counts as a match
  BreakChain,  ///< the waste card goes back one step, the card stays as an ordinary card
  Collect,     ///< the card leaves as its OnTurn collection (the +2 waiting on level 15)
};

/// The overlay nodes a card of the kind carries.
enum class Overlay { None, Chain, Ice, Arrows };

/// How the face picture is chosen.
enum class Picture {
  Suit,      ///< the suit picture of its colour and rank
  Named,     ///< `picture`, shown from the deal on
  WithRank,  ///< `picture` + rank (colour cards)
  WithN,     ///< `picture` + n of Plus + n (double-rank cards)
  Keep,      ///< the card's own picture for the whole round
};

struct CardKind {
  const char* name;   ///< as the level checker names it
  bool inLevelFiles;  ///< a level file may use it
  int taughtOnLevel;  ///< the level whose guide introduces it, 0 = no guide
  // --- matching ---
  MatchRole match;
  int colour;  ///< Colour / ColourWild: 1 red, 2 black; also the suit the deal gives it (0: its own)
  // --- turned face up, played ---
  OnTurn onTurn;
  OnPlay onPlay;
  int collectStockCards;  ///< CollectStock: cards put under the stock
  int collectCoins;       ///< CollectCoins: round coins paid
  bool cutsHistory;       ///< leaving the board by its own effect cuts the waste history to the waste card
  bool guidesStock;       ///< face up, its rank can choose the guaranteed stock card (not so plain ice)
  // --- struck, moved ---
  int blows;      ///< hammer blows it needs before it can be played (frozen kinds)
  int afterBlow;  ///< the kind one blow leaves it
  int rankStep;   ///< rank change after every move: +1 up (face up only), -1 down (face down too)
  // --- looks ---
  Overlay overlay;
  Picture picture;
  const char* pictureName;
  bool turnsBack;  ///< an undo that covers it again shows its back
  bool wiggles;    ///< refused taps and hints shake its picture (chains rattle, ice stays still)
};

namespace kinds_detail {
inline constexpr int kNumbered = 13;  ///< kinds 0..12 are numbered in order
extern const CardKind kNumberedKinds[kNumbered];
extern const CardKind kChainNoPicture, kDoubleIce, kDoubleRank, kDoubleRankBeyond, kFaceless;
}  // namespace kinds_detail

/// The description of a kind. Unknown kinds (13..400 other than 62 and 92) behave as a card
/// with no face; every kind above 400 is a double-rank card. Inline: the match rule reads it
/// on the tools' hot path.
inline const CardKind& cardKind(int kind) {
  using namespace kinds_detail;
  if (kind >= 0 && kind < kNumbered) return kNumberedKinds[kind];
  if (kind == CardSpecial::Cane_NoChain) return kChainNoPicture;
  if (kind == CardSpecial::Ice_Double) return kDoubleIce;
  if (isPlusKind(kind)) return kind <= CardSpecial::Plus + 6 ? kDoubleRank : kDoubleRankBeyond;
  return kFaceless;
}

/// Frozen kinds wait for hammer blows.
inline bool isFrozen(int kind) { return cardKind(kind).blows > 0; }

/// The n of a double-rank kind Plus + n whose ranks make it red (4..6) or black (1..3);
/// 0 for other kinds and n beyond 6.
int doubleRankColour(int kind);

/// A move's rank change of an arrow card: up wraps K to A and needs the card face up,
/// down wraps A to K whether or not the card shows. `step` 0 leaves the rank.
inline int steppedRank(int point, int step, bool faceUp) {
  if (step > 0) return faceUp ? (point >= 13 ? 1 : point + 1) : point;
  if (step < 0) return point <= 1 ? 13 : point - 1;
  return point;
}

/// The board card whose rank the guaranteed stock card follows: the first face-up card in
/// board order whose kind guides the stock.
inline bool guidesStock(int kind) { return cardKind(kind).guidesStock; }

// --- the chain break --------------------------------------------------------------------------
/// A chain break spends the waste card: it is refused when the history holds only the waste
/// card and the stock is empty, since nothing could take the waste's place.
inline bool chainBreakAllowed(int historySize, int stockSize) { return historySize > 1 || stockSize > 0; }
/// After a chain break the waste goes back one step in the history; with a history of one,
/// the history is emptied and the top stock card is drawn onto the waste (without breaking
/// the combo meter).
inline bool chainBreakDrawsFromStock(int historySize) { return historySize < 2; }

}  // namespace tarnvale
