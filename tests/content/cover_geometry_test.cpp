// The covering rule read off the picture: overlap against graze, turned cards, the bigger
// double-rank picture, draw order, and the table area.
#include <gtest/gtest.h>

#include "game/table/CardTypes.h"
#include "game/table/TableGeometry.h"
#include "tools/levelcheck/CoverGeometry.h"

using namespace tarnvale;
using namespace tarnvale::content;

namespace {

CardData card(int key, float x, float y, float rotate = 0, int kind = CardSpecial::Normal) {
  CardData c;
  c.key = key;
  c.position.x = x;
  c.position.y = y;
  c.rotate = rotate;
  c.specialType = kind;
  return c;
}

TEST(CoverGeometry, OverlapGrazeAndTurnDecideCovering) {
  struct Case {
    const char* what;
    CardData lower, upper;
    bool covers;
  };
  const Case cases[] = {
      {"half a card over the other", card(0, 0, 0), card(1, 50, 70), true},
      {"edges touching", card(0, 0, 0), card(1, 100, 0), false},
      {"one point over the edge", card(0, 0, 0), card(1, 99, 0), true},
      {"corners grazing by half a point each way", card(0, 0, 0), card(1, 99.5f, 139.5f), false},
      {"far apart", card(0, 0, 0), card(1, 300, 0), false},
      // 110 apart: clear when upright, but a card turned a quarter is 140 wide.
      {"upright side by side", card(0, 0, 0), card(1, 110, 0), false},
      {"turned a quarter reaches over", card(0, 0, 0), card(1, 110, 0, 90), true},
      // Two cards 104 apart, both turned 30 degrees the same way, lean into each other.
      {"turned the same way", card(0, 0, 0, 30), card(1, 104, 0, 30), true},
      {"turned upside down is the same outline", card(0, 0, 0), card(1, 110, 0, 180), false},
      // Positive turns go counter-clockwise, as the scene graph turns nodes: a card up and to
      // the right, turned clockwise, dips its lower left corner onto the card below.
      {"up-right, turned clockwise", card(0, 0, 0), card(1, 100, 100, -30), true},
      {"up-right, turned counter-clockwise", card(0, 0, 0), card(1, 100, 100, 30), false},
  };
  for (const Case& c : cases) {
    const auto lists = coverListsFromPicture({c.lower, c.upper});
    EXPECT_EQ(!lists[0].empty(), c.covers) << c.what;
    EXPECT_TRUE(lists[1].empty()) << c.what << ": a card drawn first never covers a card drawn after it";
  }
}

TEST(CoverGeometry, OverlapAreaOfKnownShapes) {
  EXPECT_NEAR(overlapArea(cardOutline(card(0, 0, 0)), cardOutline(card(1, 50, 70))), 50.0 * 70.0, 1e-6);
  EXPECT_NEAR(overlapArea(cardOutline(card(0, 0, 0)), cardOutline(card(1, 0, 0))), 100.0 * 140.0, 1e-6);
  // A card turned a quarter over an upright one at the same spot shares a 100 x 100 square.
  EXPECT_NEAR(overlapArea(cardOutline(card(0, 0, 0)), cardOutline(card(1, 0, 0, 90))), 100.0 * 100.0, 1e-3);
  EXPECT_DOUBLE_EQ(overlapArea(cardOutline(card(0, 0, 0)), cardOutline(card(1, 100, 140))), 0.0);
}

TEST(CoverGeometry, DoubleRankCardsCoverWithTheirBiggerPicture) {
  // 112 apart: an ordinary card (half width 50) stays clear, the enlarged double-rank
  // picture (half width about 64) lies over its neighbour, both ways round.
  const auto plain = coverListsFromPicture({card(0, 0, 0), card(1, 112, 0)});
  EXPECT_TRUE(plain[0].empty());
  const auto plusAbove = coverListsFromPicture({card(0, 0, 0), card(1, 112, 0, 0, CardSpecial::Plus + 1)});
  EXPECT_EQ(plusAbove[0], (std::vector<int32_t>{1}));
  const auto plusBelow = coverListsFromPicture({card(0, 0, 0, 0, CardSpecial::Plus + 4), card(1, 112, 0)});
  EXPECT_EQ(plusBelow[0], (std::vector<int32_t>{1}));
}

TEST(CoverGeometry, EveryLaterOverlappingCardIsListedInOrder) {
  // A small peak: the two front cards both lie on the back card; they do not touch each other.
  const std::vector<CardData> peak = {card(0, 0, 100), card(1, -52, 30), card(2, 52, 30), card(3, 0, -40)};
  const auto lists = coverListsFromPicture(peak);
  EXPECT_EQ(lists[0], (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(lists[1], (std::vector<int32_t>{3}));
  EXPECT_EQ(lists[2], (std::vector<int32_t>{3}));
  EXPECT_TRUE(lists[3].empty());
}

TEST(CoverGeometry, TableAreaHoldsTheWholeTurnedOutline) {
  const float right = kTableRight - kCardWidth / 2;
  EXPECT_TRUE(insideTable(cardOutline(card(0, right, 0))));
  EXPECT_FALSE(insideTable(cardOutline(card(0, right + 1, 0))));
  // Turned a quarter the card is 140 wide: the same centre now pokes out at the side.
  EXPECT_FALSE(insideTable(cardOutline(card(0, right, 0, 90))));
  const float top = kTableTop - kCardHeight / 2;
  EXPECT_TRUE(insideTable(cardOutline(card(0, 0, top))));
  EXPECT_FALSE(insideTable(cardOutline(card(0, 0, top, 20))));
  EXPECT_FALSE(insideTable(cardOutline(card(0, 0, kTableBottom))));
}

TEST(CoverGeometry, NearGrazesAreFoundSoTheGeneratorCanAvoidThem) {
  EXPECT_TRUE(hasNearGraze({card(0, 0, 0), card(1, 99.8f, 0)}, 40));  // 0.2 x 140 = 28
  EXPECT_FALSE(hasNearGraze({card(0, 0, 0), card(1, 99, 0)}, 40));    // 140: a clear cover
  EXPECT_FALSE(hasNearGraze({card(0, 0, 0), card(1, 100, 0)}, 40));   // touching only
}

}  // namespace
