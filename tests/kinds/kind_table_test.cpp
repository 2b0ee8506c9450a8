// The kind table's own consistency: what the round and the board model both rely on when
// they read a kind's row.
#include <gtest/gtest.h>

#include <vector>

#include "game/table/CardKinds.h"

namespace {

using namespace tarnvale;

std::vector<int> levelFileKinds() {
  std::vector<int> kinds;
  for (int k = -5; k <= 420; ++k)
    if (cardKind(k).inLevelFiles) kinds.push_back(k);
  return kinds;
}

TEST(KindTableRows, LevelFilesUseExactlyTheNumberedKinds) {
  std::vector<int> expected;
  for (int k = 0; k <= 12; ++k) expected.push_back(k);
  expected.push_back(CardSpecial::Cane_NoChain);
  expected.push_back(CardSpecial::Ice_Double);
  for (int n = 1; n <= 6; ++n) expected.push_back(CardSpecial::Plus + n);
  EXPECT_EQ(levelFileKinds(), expected);
}

TEST(KindTableRows, FrozenKindsThawOneBlowAtATime) {
  // The board model counts blows and reads the kind; both must reach an unfrozen kind together.
  for (int k : levelFileKinds()) {
    SCOPED_TRACE(k);
    const CardKind& row = cardKind(k);
    if (row.blows == 0) continue;
    EXPECT_EQ(row.match, MatchRole::Never);
    int kind = k;
    for (int left = row.blows; left > 0; --left) {
      EXPECT_EQ(cardKind(kind).blows, left);
      kind = cardKind(kind).afterBlow;
    }
    EXPECT_FALSE(isFrozen(kind));
  }
}

TEST(KindTableRows, EachBehaviourHasWhatItNeeds) {
  for (int k : levelFileKinds()) {
    SCOPED_TRACE(k);
    const CardKind& row = cardKind(k);
    const bool coloured = row.match == MatchRole::Colour || row.match == MatchRole::ColourWild;
    EXPECT_EQ(row.colour != 0, coloured);  // the deal gives colour kinds their colour and nothing else one
    EXPECT_EQ(row.onTurn == OnTurn::CollectStock, row.collectStockCards > 0);
    EXPECT_EQ(row.onTurn == OnTurn::CollectCoins, row.collectCoins > 0);
    EXPECT_TRUE(row.onPlay != OnPlay::Collect || row.onTurn == OnTurn::CollectStock);
    const bool named =
        row.picture == Picture::Named || row.picture == Picture::WithRank || row.picture == Picture::WithN;
    EXPECT_EQ(named, row.pictureName != nullptr);
    EXPECT_EQ(row.overlay == Overlay::Arrows, row.rankStep != 0);
  }
}

}  // namespace
