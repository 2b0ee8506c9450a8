// The rules of the table as plain functions: match rule of every kind, meter kinds,
// guaranteed-card tier, stock size and spacing, prices, stars and the streak bonus.
#include <gtest/gtest.h>

#include "game/table/TableRules.h"

using namespace tarnvale;
using namespace tarnvale::CardSpecial;

namespace {

// Suit numbers as the card faces hold them. The odd ones are red and the even ones black, which
// the colour rows below rely on.
constexpr int D = 1, C = 2, H = 3, S = 4;

// Ranks form a ring, so A neighbours both 2 and K, while equal ranks do not match. Coloured kinds
// need the colour to agree as well as the rank; coloured wilds need only the colour.
TEST(MatchRule, EveryKindAgainstTheKindsThatMatter) {
  struct Case {
    CardFace board, waste;
    bool ok;
    const char* why;
  };
  // A Plus card's colour depends on which side it lies. Under a coloured wild it follows n: Plus+4
  // counts as red and Plus+2 as black, whatever suit the face holds. Played onto a coloured wild
  // it follows its own suit, so Plus+3 of Hearts fails on a black wild and Plus+3 of Spades
  // passes. Ice and hammers are refused even on a Wild, so that check has to win over the one that
  // lets anything onto a Wild.
  const Case cases[] = {
      {{Normal, C, 2}, {Normal, H, 13}, false, "2 on K"},
      {{Normal, C, 1}, {Normal, H, 13}, true, "A on K"},
      {{Normal, C, 13}, {Normal, H, 1}, true, "K on A"},
      {{Normal, C, 12}, {Normal, H, 13}, true, "Q on K"},
      {{Normal, C, 7}, {Normal, H, 7}, false, "same rank"},
      {{Red, D, 7}, {Normal, S, 8}, false, "Red 7 on black 8"},
      {{Red, D, 7}, {Normal, H, 8}, true, "Red 7 on red 8"},
      {{Black, C, 7}, {Normal, D, 8}, false, "Black 7 on red 8"},
      {{Normal, S, 8}, {Red, D, 7}, false, "black 8 on Red 7"},
      {{Normal, H, 8}, {Black, C, 7}, false, "red 8 on Black 7"},
      {{Normal, C, 8}, {Black, C, 7}, true, "black 8 on Black 7"},
      {{Red_Wild, D, 1}, {Black, C, 5}, false, "Red wild on Black"},
      {{Red_Wild, D, 1}, {Normal, H, 9}, true, "Red wild on 9 of Hearts"},
      {{Red_Wild, D, 1}, {Red, D, 3}, true, "Red wild on Red"},
      {{Red_Wild, D, 1}, {Plus + 4, C, 1}, true, "Red wild on Plus+4 (red by n)"},
      {{Red_Wild, D, 1}, {Plus + 2, C, 1}, false, "Red wild on black Plus+2"},
      {{Black_Wild, C, 1}, {Plus + 2, D, 1}, true, "Black wild on Plus+2 (black by n)"},
      {{Black_Wild, C, 1}, {Normal, H, 4}, false, "Black wild on red"},
      {{Black_Wild, C, 1}, {Black, C, 4}, true, "Black wild on Black"},
      {{Normal, H, 3}, {Red_Wild, D, 1}, true, "red card on Red wild"},
      {{Normal, S, 3}, {Red_Wild, D, 1}, false, "black card on Red wild"},
      {{Black, C, 3}, {Black_Wild, C, 1}, true, "Black card on Black wild"},
      {{Plus + 3, H, 5}, {Black_Wild, C, 1}, false, "Plus on coloured wild goes by its own suit"},
      {{Plus + 3, S, 5}, {Black_Wild, C, 1}, true, "black Plus on Black wild"},
      {{Plus + 1, D, 0}, {Normal, C, 2}, true, "Plus+1 on 2"},
      {{Plus + 1, D, 0}, {Normal, C, 3}, false, "Plus+1 on 3"},
      {{Plus + 2, D, 0}, {Plus + 6, D, 0}, true, "Plus on Plus"},
      {{Plus + 7, D, 0}, {Normal, C, 1}, false, "kinds above 406 match no rank"},
      {{Normal, C, 11}, {Plus + 5, D, 0}, true, "J on Plus+5"},
      {{Normal, C, 10}, {Plus + 5, D, 0}, false, "10 on Plus+5"},
      {{Normal, C, 10}, {Plus + 6, D, 0}, true, "10 on Plus+6"},
      {{Wild, D, 1}, {Normal, C, 6}, true, "Wild on anything"},
      {{Give, D, 1}, {Normal, C, 6}, true, "+2 always"},
      {{Normal, C, 9}, {Wild, D, 1}, true, "anything on Wild"},
      {{Cane, C, 9}, {Wild, D, 1}, true, "chain on Wild"},
      {{Ice, C, 9}, {Wild, D, 1}, false, "ice never"},
      {{Ice_Double, C, 9}, {Normal, D, 10}, false, "double ice never"},
      {{Hammer, C, 9}, {Wild, D, 1}, false, "hammer never"},
      {{Cane, C, 9}, {Normal, D, 10}, true, "chain by rank"},
      {{Cane_NoChain, C, 9}, {Normal, D, 2}, false, "chain without picture by rank"},
      {{Arrow_Up, C, 13}, {Normal, D, 1}, true, "arrow by rank"},
  };
  // EXPECT carries on after a failure, so one run names every broken row through its why text.
  for (const Case& c : cases) EXPECT_EQ(checkPickCard(c.board, c.waste), c.ok) << c.why;
}

TEST(MatchRule, DoubleRankSets) {
  // Indexed by n, with an empty set at 0 as filler. Each set holds the neighbours of two adjacent
  // ranks: for n = 1 these are K and A, giving 12 and 1, then 13 and 2. Sets 4 to 6 repeat 1 to 3.
  const std::vector<int> sets[] = {
      {}, {1, 2, 12, 13}, {1, 11, 12, 13}, {10, 11, 12, 13}, {1, 2, 12, 13}, {1, 11, 12, 13}, {10, 11, 12, 13}};
  for (int n = 1; n <= 6; ++n)
    for (int rank = -1; rank <= 14; ++rank) {
      const bool inSet = std::find(sets[n].begin(), sets[n].end(), rank) != sets[n].end();
      EXPECT_EQ(plusRankMatches(n, rank), inSet) << "n " << n << " rank " << rank;
    }
  // Rank 1 is in four of the six sets, yet an n above 6 has to refuse it. It is checked apart
  // because the table ends at 6.
  EXPECT_FALSE(plusRankMatches(7, 1));
}

TEST(ComboMeter, KindsAndMatchSounds) {
  EXPECT_EQ(hitKindInfo(0).need, 4);
  EXPECT_EQ(hitKindInfo(1).need, 5);
  EXPECT_EQ(hitKindInfo(2).need, 6);
  EXPECT_FLOAT_EQ(hitKindInfo(1).spacing, 29);
  EXPECT_FLOAT_EQ(hitKindInfo(1).offset, 3.2f);
  // Undo of a meter whose kind never changed (-1) lays dots out as kind 0.
  EXPECT_FLOAT_EQ(hitKindInfo(-1).spacing, 27);
  EXPECT_EQ(matchSoundName(1), "match_card1");
  EXPECT_EQ(matchSoundName(10), "match_card10");
  // The name changes after 10 but the number runs on to 18; 19 then starts again at fire1, not
  // fire11.
  EXPECT_EQ(matchSoundName(11), "match_card_fire11");
  EXPECT_EQ(matchSoundName(18), "match_card_fire18");
  EXPECT_EQ(matchSoundName(19), "match_card_fire1");
}

TEST(Stock, GuaranteedTierSizeAndSpacing) {
  // Both ends of each level band, so a boundary that moves by one level fails.
  const std::pair<int, int> tiers[] = {{1, 1},  {10, 1},  {11, 2},  {30, 2},  {31, 3},  {50, 3},
                                       {51, 4}, {100, 4}, {101, 5}, {200, 5}, {201, 6}, {1000, 6}};
  for (auto [lv, t] : tiers) EXPECT_EQ(guaranteedTier(lv), t) << lv;

  // One rank above, A above K, K for an A; the suit index picks the suit.
  EXPECT_EQ(codePoint(guaranteedCode(13, 0)), 1);
  EXPECT_EQ(guaranteedCode(13, 3), 0);  // 52 wraps to the A of Diamonds
  EXPECT_EQ(codePoint(guaranteedCode(1, 2)), 13);
  // The suit index counts from 0 and suits from 1, so index 2 gives suit 3.
  EXPECT_EQ(codeColor(guaranteedCode(1, 2)), 3);
  EXPECT_EQ(codePoint(guaranteedCode(5, 1)), 6);

  EXPECT_EQ(stockSizeFor(6, 40, 25, 2), 20);   // drawCardSize, capped
  EXPECT_EQ(stockSizeFor(6, 40, 12, -2), 12);  // spread unused below level 7
  // With 30 board cards the size is 20 plus the spread, so -2 gives 18 and +2 is cut back to 20.
  // With 33 it stays 20 even at -2, which shows that the cap comes after the spread.
  for (int spread = -2; spread <= 2; ++spread) {
    EXPECT_EQ(stockSizeFor(7, 30, 0, spread), std::min(20, 20 + spread));
    EXPECT_EQ(stockSizeFor(7, 33, 0, spread), 20);
  }
  EXPECT_FLOAT_EQ(stockSpacing(13), 15);
  EXPECT_FLOAT_EQ(stockSpacing(14), 15);
  // The row is at most 195 wide: 195 / 19 gaps = 10.263158. At 14 cards, 195 / 13 is exactly 15,
  // the widest gap allowed, so 13 cards keep 15 too.
  EXPECT_NEAR(stockSpacing(20), 10.263158f, 1e-5f);
  // The last slot stays at -105 for any stock size and the row grows to the left: 20 cards start
  // at -105 - 195 = -300.
  EXPECT_FLOAT_EQ(stockSlotX(20, 19), -105);
  EXPECT_FLOAT_EQ(stockSlotX(20, 0), -300);
  EXPECT_FLOAT_EQ(stockSlotX(1, 0), -105);
}

TEST(Prices, RiseWithPaidUsesUpToTwo) {
  // Level 3: undo 100, 150, 200; +5 150, 225, 300.
  EXPECT_EQ(undoPrice(3, 0), 100);
  // Each paid use adds half of the first price: 100 + 50 here, 150 + 75 for the +5.
  EXPECT_EQ(undoPrice(3, 1), 150);
  EXPECT_EQ(undoPrice(3, 2), 200);
  EXPECT_EQ(add5Price(3, 0), 150);
  EXPECT_EQ(add5Price(3, 1), 225);
  EXPECT_EQ(add5Price(3, 2), 300);
  EXPECT_EQ(add5Price(1000, 2), 18000);
}

TEST(Stars, ThresholdsNeverTakeAStarBack) {
  struct Case {
    int score, drawLength, before, after;
    std::vector<int> lit;
  };
  // The star count only rises, and a star once passed over is not lit later. At 95 the score is
  // above the draw length of 90, but two stars are already counted, so the first image stays dark.
  const Case cases[] = {
      {30, 30, 0, 0, {}},          // 30 is not above 30
      {40, 30, 0, 1, {0}},         // the clearing bonus earns the first star
      {475, 30, 0, 3, {0, 1, 2}},  // one run of 30 plus the clear bonus
      {80, 90, 0, 2, {1}},         // a big board lights the second image first
      {95, 90, 2, 2, {}},          // and the first never follows
      {96, 30, 2, 3, {2}},        {10, 30, 3, 3, {}},
  };
  for (const Case& c : cases) {
    // A copy, because updateStars raises the count it is given while returning the images to
    // light.
    int star = c.before;
    EXPECT_EQ(updateStars(c.score, c.drawLength, star), c.lit) << c.score;
    EXPECT_EQ(star, c.after) << c.score;
  }
  // Four stock cards left: 10 + 15 + 20 + 25 coins, plus 5 for the board.
  int coins = kClearCoins;
  for (int i = 0; i < 4; ++i) coins += cashInCoins(i);
  EXPECT_EQ(coins, 75);
}

TEST(StreakBonus, ByCount) {
  struct Case {
    int c;
    bool any;
    const char* clip;
    float hold;
    int stock, remove;
    float delay;
  };
  // Rows sit where the bonus changes: nothing up to 0, then steps at 1, 3, 6 and 7, with 40
  // showing that it grows no further.
  const Case cases[] = {
      {-1, false, nullptr, 0, 0, 0, 0},    {0, false, nullptr, 0, 0, 0, 0},     {1, true, nullptr, 0.1f, 1, 0, 0},
      {2, true, nullptr, 0.1f, 1, 0, 0},   {3, true, "no.2", 1, 1, 1, 0.6f},    {5, true, "no.2", 1, 1, 1, 0.6f},
      {6, true, "no.3", 1.2f, 2, 1, 0.8f}, {7, true, "no.4", 1.4f, 2, 2, 0.8f}, {40, true, "no.4", 1.4f, 2, 2, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    const StreakBonus b = streakBonusFor(c.c);
    EXPECT_EQ(b.any, c.any);
    // Compared as strings, since equal text may sit at different addresses. A null clip becomes
    // empty first, because a std::string must not be built from null.
    EXPECT_EQ(b.clip ? std::string(b.clip) : "", c.clip ? std::string(c.clip) : "");
    EXPECT_FLOAT_EQ(b.hold, c.hold);
    EXPECT_EQ(b.stockCards, c.stock);
    EXPECT_EQ(b.removeCards, c.remove);
    EXPECT_FLOAT_EQ(b.removeDelay, c.delay);
  }
}

}  // namespace
