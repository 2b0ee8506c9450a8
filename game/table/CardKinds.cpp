/*
 * Supplies the constant rows that cardKind() hands out, so match, turn, play, blow and picture
 * behaviour is data rather than branches. Kinds 0..12 are found by array position, so a row's
 * place is its kind number: moving one renumbers kinds, and a short list still compiles, leaving
 * zeroed rows with a null name. The other rows are picked by cardKind()'s tests. Initialisers are
 * positional, so a field added to CardKind must go into each row at the same place. The header's
 * extern declarations must be seen first, because a namespace-scope const otherwise has internal
 * linkage and other units could not link to it.
 */
#include "game/table/CardKinds.h"

namespace tarnvale {
namespace kinds_detail {

using namespace CardSpecial;
using M = MatchRole;
using T = OnTurn;
using P = OnPlay;
using O = Overlay;
using Pic = Picture;

// name, in level files, taught on, match, colour, on turn, on play, stock cards, coins,
// cuts history, guides the stock, blows, after a blow, rank step, overlay, picture,
// picture name, turns back, wiggles
const CardKind kNumberedKinds[kNumbered] = {
    /* 0 Normal */ {"ordinary card", true, 0, M::Rank, 0, T::Flip, P::ToWaste, 0, 0, false, true, 0, Normal, 0, O::None,
                    Pic::Suit, nullptr, true, true},
    /* 1 Wild */
    {"wild card", true, 50, M::Any, 0, T::Stay, P::ToWaste, 0, 0, false, true, 0, Wild, 0, O::None, Pic::Named,
     "card/wild", false, true},
    /* 2 Give */
    {"+2 card", true, 15, M::Any, 0, T::CollectStock, P::Collect, 2, 0, true, true, 0, Give, 0, O::None, Pic::Named,
     "card/add2", false, true},
    /* 3 Coin */
    {"coin card", true, 0, M::Rank, 0, T::CollectCoins, P::ToWaste, 0, 40, true, true, 0, Coin, 0, O::None, Pic::Named,
     "card/gongneng_coincard", false, true},
    /* 4 Red */
    {"red colour card", true, 70, M::Colour, 1, T::Flip, P::ToWaste, 0, 0, false, true, 0, Red, 0, O::None,
     Pic::WithRank, "card/red_", false, true},
    /* 5 Black */
    {"black colour card", true, 70, M::Colour, 2, T::Flip, P::ToWaste, 0, 0, false, true, 0, Black, 0, O::None,
     Pic::WithRank, "card/black_", false, true},
    /* 6 Cane */
    {"chained card", true, 0, M::Rank, 0, T::Flip, P::BreakChain, 0, 0, false, true, 0, Cane, 0, O::Chain, Pic::Suit,
     nullptr, false, false},
    /* 7 Red_Wild */
    {"red wild card", true, 90, M::ColourWild, 1, T::Stay, P::ToWaste, 0, 0, false, true, 0, Red_Wild, 0, O::None,
     Pic::Named, "card/gongneng_pai1", false, true},
    /* 8 Black_Wild */
    {"black wild card", true, 90, M::ColourWild, 2, T::Stay, P::ToWaste, 0, 0, false, true, 0, Black_Wild, 0, O::None,
     Pic::Named, "card/gongneng_pai2", false, true},
    /* 9 Ice */
    {"frozen card", true, 30, M::Never, 0, T::Flip, P::ToWaste, 0, 0, false, false, 1, Normal, 0, O::Ice, Pic::Suit,
     nullptr, false, false},
    /* 10 Hammer */
    {"hammer card", true, 30, M::Never, 0, T::StrikeFrozen, P::ToWaste, 0, 0, true, true, 0, Hammer, 0, O::None,
     Pic::Named, "card/gongneng_hammer", false, true},
    /* 11 Arrow_Up */
    {"up-arrow card", true, 0, M::Rank, 0, T::Flip, P::ToWaste, 0, 0, false, true, 0, Arrow_Up, 1, O::Arrows, Pic::Suit,
     nullptr, false, true},
    /* 12 Arrow_Down */
    {"down-arrow card", true, 0, M::Rank, 0, T::Flip, P::ToWaste, 0, 0, false, true, 0, Arrow_Down, -1, O::Arrows,
     Pic::Suit, nullptr, false, true},
};

// Kind 62 breaks like Cane (6), with the same Rank match and BreakChain play, but it has no
// overlay and keeps its own picture, so it turns with Stay instead of Flip. It also wiggles on a
// refused tap, where Cane has false because its chain rattles instead. A change to chain rules has
// to be made in both rows.
const CardKind kChainNoPicture{"chained card without chain picture",
                               true,
                               0,
                               M::Rank,
                               0,
                               T::Stay,
                               P::BreakChain,
                               0,
                               0,
                               false,
                               true,
                               0,
                               Cane_NoChain,
                               0,
                               O::None,
                               Pic::Keep,
                               nullptr,
                               false,
                               true};
// Kind 92 thaws in two steps through afterBlow: the first blow makes it Ice (9), whose own row
// needs one more blow and leads to Normal (0). That is why blows is 2 here and 1 there. Until then
// Never keeps it from being played, and blows above 0 makes isFrozen() true. Unlike plain Ice, its
// rank may guide the stock while it lies face up.
const CardKind kDoubleIce{"double-frozen card",
                          true,
                          30,
                          M::Never,
                          0,
                          T::CallHammer,
                          P::ToWaste,
                          0,
                          0,
                          false,
                          true,
                          2,
                          Ice,
                          0,
                          O::None,
                          Pic::Keep,
                          nullptr,
                          false,
                          true};
// One row serves 401..406, so whatever depends on n must be worked out from the kind itself: 403
// has n = 3 and takes "card/plus_" with 3 added. Colour stays 0 here for the same reason;
// doubleRankColour() gives it. The Plus in afterBlow is the bare base 400, which is not a
// double-rank kind: cardKind(400) returns kFaceless.
const CardKind kDoubleRank{"double-rank card",
                           true,
                           10,
                           M::DoubleRank,
                           0,
                           T::Flip,
                           P::ToWaste,
                           0,
                           0,
                           false,
                           true,
                           0,
                           Plus,
                           0,
                           O::None,
                           Pic::WithN,
                           "card/plus_",
                           true,
                           true};
// Above Plus + 6 the match rule still reads a double-rank card, with no rank in its set.
const CardKind kDoubleRankBeyond{"double-rank card",
                                 false,
                                 10,
                                 M::DoubleRank,
                                 0,
                                 T::Flip,
                                 P::ToWaste,
                                 0,
                                 0,
                                 false,
                                 true,
                                 0,
                                 Plus,
                                 0,
                                 O::None,
                                 Pic::WithN,
                                 "card/plus_",
                                 true,
                                 true};
// Kinds 13..400 other than 62 and 92: a card with its rank and suit and no face of its own.
const CardKind kFaceless{
    "card with no face", false,   0,     M::Rank, 0, T::Stay, P::ToWaste, 0, 0, false, true, 0, Normal, 0, O::None,
    Pic::Keep,           nullptr, false, true};

}  // namespace kinds_detail

using namespace CardSpecial;

// Uses the same coding as CardKind::colour, 1 red and 2 black, so results can be compared with
// that field directly.
int doubleRankColour(int kind) {
  // n = 1..3 is black: 402 lies between 401 and 403 and gives 2.
  if (kind >= Plus + 1 && kind <= Plus + 3) return 2;
  // n = 4..6 is red: 405 gives 1.
  if (kind >= Plus + 4 && kind <= Plus + 6) return 1;
  // Reached by 400 and by 407 upwards too; 407 still matches as DoubleRank through
  // kDoubleRankBeyond, but has no colour.
  return 0;
}

}  // namespace tarnvale
