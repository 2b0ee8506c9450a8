// The sums the result screens pay: a won round's matches, 50 per star (at least one) and
// the level's clear bonus; a given-up round's matches and stars without a bonus.
#include <gtest/gtest.h>

#include "game/results/ResultRules.h"

namespace flowtest {
namespace {

TEST(ResultAmounts, WonAndGivenUpRounds) {
  struct Win {
    int star, matches, level;
    int stars, starCoins, clear, total;
  };
  const Win wins[] = {
      {0, 40, 12, 1, 50, 850, 940},  // no star earned still pays one
      {3, 0, 2, 3, 150, 850, 1000},  {2, 75, 29, 2, 100, 1350, 1525},
      {1, 6, 60, 1, 50, 1850, 1906}, {3, 120, 1000, 3, 150, 4600, 4870},
  };
  for (const Win& w : wins) {
    SCOPED_TRACE(testing::Message() << "win " << w.star << " stars, " << w.matches << " coins, level " << w.level);
    const tarnvale::RoundAmounts a = tarnvale::winAmounts(w.star, w.matches, w.level);
    EXPECT_EQ(a.stars, w.stars);
    EXPECT_EQ(a.match, w.matches);
    EXPECT_EQ(a.star, w.starCoins);
    EXPECT_EQ(a.clear, w.clear);
    EXPECT_EQ(a.total, w.total);
  }

  struct Lose {
    int star, matches, total;
  };
  const Lose loses[] = {{1, 12, 62}, {0, 5, 5}, {3, 30, 180}, {0, 0, 0}};
  for (const Lose& l : loses) {
    SCOPED_TRACE(testing::Message() << "given up with " << l.star << " stars, " << l.matches << " coins");
    const tarnvale::RoundAmounts a = tarnvale::loseAmounts(l.star, l.matches);
    EXPECT_EQ(a.stars, l.star) << "no star is made up for a lost round";
    EXPECT_EQ(a.clear, 0);
    EXPECT_EQ(a.total, l.total);
  }
}

}  // namespace
}  // namespace flowtest
