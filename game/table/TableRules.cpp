/*
 * Answers rule questions from plain arguments, with tool prices built on GameConfig's figures.
 * checkPickCard looks up both kinds and tries their roles in a fixed order before the plain rank
 * test. The meter functions share hitKindInfo and stockSlotX builds on stockSpacing, so positions
 * agree. The star count that updateStars advances belongs to the caller.
 */
#include "game/table/TableRules.h"

#include <algorithm>
#include <cmath>

#include "game/table/CardKinds.h"
#include "game/table/GameConfig.h"

namespace tarnvale {

bool plusRankMatches(int n, int rank) {
  if (rank < 1 || rank > 13) return false;
  switch (n) {
    case 1:
    case 4: return rank == 1 || rank == 2 || rank == 12 || rank == 13;
    case 2:
    case 5: return rank == 1 || rank == 11 || rank == 12 || rank == 13;
    case 3:
    case 6: return rank >= 10 && rank <= 13;
    default: return false;
  }
}

namespace {

/// Whether a suit has the colour of a colour card or coloured wild (1 red, 2 black).
bool suitHasColour(int suit, int colour) { return colour == 1 ? isRedColor(suit) : isBlackColor(suit); }

}  // namespace

bool checkPickCard(const CardFace& board, const CardFace& waste) {
  const CardKind& b = cardKind(board.kind);
  const CardKind& w = cardKind(waste.kind);
  // This test has to come first: below it a wild waste card would accept a frozen card too.
  if (b.match == MatchRole::Never) return false;
  // A +2 card is Any as well; it never becomes the waste card.
  if (w.match == MatchRole::Any || b.match == MatchRole::Any) return true;
  // A coloured wild on the board reads a double-rank waste by its n: 1..3 black, 4..6 red.
  if (b.match == MatchRole::ColourWild)
    return suitHasColour(waste.color, b.colour) || (w.match == MatchRole::Colour && w.colour == b.colour) ||
           doubleRankColour(waste.kind) == b.colour;
  if (w.match == MatchRole::ColourWild)
    return suitHasColour(board.color, w.colour) || (b.match == MatchRole::Colour && b.colour == w.colour);
  if (b.match == MatchRole::DoubleRank)
    return w.match == MatchRole::DoubleRank || plusRankMatches(board.kind - CardSpecial::Plus, waste.point);
  if (w.match == MatchRole::DoubleRank) return plusRankMatches(waste.kind - CardSpecial::Plus, board.point);
  // These two lines only refuse. A colour card that passes still needs the rank test: a red 5 goes
  // on a red 6, not on a red 9.
  if (b.match == MatchRole::Colour && !suitHasColour(waste.color, b.colour)) return false;
  if (w.match == MatchRole::Colour && !suitHasColour(board.color, w.colour)) return false;
  return ranksAdjacent(board.point, waste.point);
}

HitKindInfo hitKindInfo(int kind) {
  switch (kind) {
    case 1: return {5, 29, 3.2f, "hit_card"};
    case 2: return {6, 26, 3, "hit_coin"};
    default: return {4, 27, 3, "hit_wild_card"};
  }
}

float meterDotX(int kind, int k) {
  const HitKindInfo info = hitKindInfo(kind);
  return kMeterFirstSlotX + static_cast<float>(k) * info.spacing + info.offset;
}

float meterRewardX(int kind) { return meterDotX(kind, hitKindInfo(kind).need - 1) + kMeterRingPastLastSlot; }

std::string matchSoundName(int matchNums) {
  if (matchNums <= 10) return "match_card" + std::to_string(matchNums);
  // The count carries on from the plain sounds, so match 11 plays fire 11, match 18 plays 18 and
  // match 19 wraps to 1.
  return "match_card_fire" + std::to_string((matchNums - 1) % 18 + 1);
}

int guaranteedTier(int level) {
  if (level <= 10) return 1;
  if (level <= 30) return 2;
  if (level <= 50) return 3;
  if (level <= 100) return 4;
  if (level <= 200) return 5;
  return 6;
}

int guaranteedCode(int boardPoint, int suitIndex) {
  // Codes count from 0, so boardPoint itself is already one rank up: 5 with suit index 2 gives 31,
  // the 6 of the third suit. A K gives an A of the next suit.
  const int code = (boardPoint == 1 ? 12 : boardPoint) + 13 * suitIndex;
  // 52 wraps to the A of Diamonds; the modulo also keeps a malformed rank inside the deck.
  return ((code % 52) + 52) % 52;
}

int stockSizeFor(int level, int boardCards, int drawCardSize, int spread) {
  int n = drawCardSize;
  // As a float the factor lies just above 2/3, so 24 cards floor to 16, not 15. Spread comes
  // before the clamp: 30 cards with spread 2 give 22, cut to 20.
  if (level >= 7) n = static_cast<int>(std::floor(static_cast<float>(boardCards) * 0.6666667f)) + spread;
  return std::clamp(n, 0, kMaxStock);
}

float stockSpacing(int n, float span) {
  // The early return avoids dividing by zero. At the default span 14 cards get 195 / 13 = 15, so
  // passing 13 makes no jump.
  if (n <= 1) return 15.0f;
  const float even = span / static_cast<float>(n - 1);
  return n <= 13 ? std::min(15.0f, even) : even;
}

float stockSlotX(int n, int i, float topX, float span) {
  const float s = stockSpacing(n, span);
  return topX - s * static_cast<float>(n - 1) + s * static_cast<float>(i);
}

int undoPrice(int level, int paidUses) {
  return GameConfig::getUndoByLv(level) + GameConfig::getUndoRiseByLv(level) * paidUses;
}

int add5Price(int level, int paidUses) {
  const int start = GameConfig::getAdd5ByLv(level);
  return start + (start / 2) * paidUses;
}

std::vector<int> updateStars(int scoreNum, int drawLength, int& starNum) {
  std::vector<int> lit;
  if (scoreNum > drawLength && starNum <= 0) {
    starNum = 1;
    lit.push_back(0);
  }
  // The tests read starNum as the one before left it, so a score of 80 over a stock of 20 returns
  // both 0 and 1.
  if (scoreNum >= kStar2Score && starNum <= 1) {
    starNum = 2;
    lit.push_back(1);
  }
  if (scoreNum >= kStar3Score && starNum <= 2) {
    starNum = 3;
    lit.push_back(2);
  }
  return lit;
}

StreakBonus streakBonusFor(int c) {
  if (c <= 0) return {};
  if (c <= 2) return {true, nullptr, 0.1f, 1, 0, 0};
  if (c <= 5) return {true, "no.2", 1.0f, 1, 1, 0.6f};
  if (c == 6) return {true, "no.3", 1.2f, 2, 1, 0.8f};
  return {true, "no.4", 1.4f, 2, 2, 0.8f};
}

}  // namespace tarnvale
