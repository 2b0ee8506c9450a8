// The round's rules as plain functions of plain values: the match rule of every card kind,
// the combo meter kinds, the guaranteed-card tier, tool prices, stock size and spacing,
// score stars and the win-streak bonus. The round controller and the simulator's player
// both call these, so a rule lives in one place.
#pragma once

#include <string>
#include <vector>

#include "game/table/CardTypes.h"

namespace tarnvale {

/// What the match rule needs to know of a card.
struct CardFace {
  int kind = CardSpecial::Normal;
  int color = 1;
  int point = 0;
};

/// Whether a double-rank card Plus + n accepts `rank` (n 1 and 4: A and K, 2 and 5: Q and K,
/// 3 and 6: J and Q, each with their neighbours). Other n and ranks outside 1..13 never match.
bool plusRankMatches(int n, int rank);

/// The match rule: may `board` be played onto the waste card `waste`? Reads each kind's
/// MatchRole (CardKinds.h): frozen cards and hammers never; wilds and +2 cards always;
/// colour rules before rank rules.
bool checkPickCard(const CardFace& board, const CardFace& waste);

/// Ranks one apart, A and K neighbours.
inline bool ranksAdjacent(int a, int b) { return a - b == 1 || b - a == 1 || a - b == 12 || b - a == 12; }

// --- combo meter ---------------------------------------------------------------------------
struct HitKindInfo {
  int need;       ///< matches that fill the meter
  float spacing;  ///< dot k (from 1) sits at (k - 1) * spacing + offset
  float offset;
  const char* rewardSound;
};
/// Kinds 0 (a wild card), 1 (an extra stock card) and 2 (20 coins). Other values take
/// kind 0's dot layout, which is what undo uses for a meter that never changed kind.
HitKindInfo hitKindInfo(int kind);
/// Where the meter's pieces sit, in x from the meter's left end (its pivot): dot k (from 0)
/// in the k-th slot the art draws, the reward icon in the ring at the meter's right end.
/// The art puts the first slot 28 px in and the ring 44 px past the last slot.
inline constexpr float kMeterFirstSlotX = 28;
inline constexpr float kMeterRingPastLastSlot = 44;
float meterDotX(int kind, int k);
float meterRewardX(int kind);
/// Sound of the n-th match of a run (n from 1).
std::string matchSoundName(int matchNums);

// --- stock ---------------------------------------------------------------------------------
/// Draws that may be random after a match before the guaranteed card comes.
int guaranteedTier(int level);
/// The guaranteed card for a face-up board rank p and a random suit index r (0..3): one rank
/// above p (an A above a K) except that an A gets a K.
int guaranteedCode(int boardPoint, int suitIndex);
/// Stock size of a round before the random spread: `drawCardSize` on levels 1..6.
/// `spread` is the uniform -2..2 draw (ignored below level 7); the result is at most 20.
int stockSizeFor(int level, int boardCards, int drawCardSize, int spread);
inline constexpr float kStockTopX = -105;
/// The widest the stock fans out on a 9:16 screen; narrow screens squeeze it.
inline constexpr float kStockSpan = 195;
/// Spacing between stock cards for a stock of n (15 up to 13 cards, else span / (n - 1);
/// never wider than the span allows).
float stockSpacing(int n, float span = kStockSpan);
/// Resting x of stock card i (0 = bottom) in a stock of n; the top card rests at `topX`.
float stockSlotX(int n, int i, float topX = kStockTopX, float span = kStockSpan);
inline constexpr int kMaxStock = 20;

// --- prices --------------------------------------------------------------------------------
/// Price of the next paid undo after `paidUses` paid uses in this round (counted up to 2).
int undoPrice(int level, int paidUses);
/// Price of the next paid +5 cards after `paidUses` paid uses in this round (counted up to 2).
int add5Price(int level, int paidUses);

// --- score ---------------------------------------------------------------------------------
inline constexpr int kStar2Score = 73;
inline constexpr int kStar3Score = 96;
/// The star check: lights stars by the score, never taking one back. Returns the indices
/// (0..2) of the star images newly lit, in order, and updates `starNum`.
std::vector<int> updateStars(int scoreNum, int drawLength, int& starNum);
/// Round coins and score of cashing in the stock card at position i (0 = bottom).
inline int cashInCoins(int stockPos) { return 5 * stockPos + 10; }
inline constexpr int kCashInScore = 10;
inline constexpr int kClearCoins = 5;
inline constexpr int kClearScore = 10;

// --- win-streak bonus ----------------------------------------------------------------------
struct StreakBonus {
  bool any = false;
  const char* clip = nullptr;  ///< backdrop clip; null keeps the template's own
  float hold = 0;              ///< seconds the backdrop stays after fading
  int stockCards = 0;          ///< 1 card at a random place, or 2 at the bottom
  int removeCards = 0;
  float removeDelay = 0;  ///< after the stock cards
};
StreakBonus streakBonusFor(int winCount);

}  // namespace tarnvale
