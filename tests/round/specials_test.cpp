// Special cards on the table (+2, coin, chains with and without picture, double ice and
// hammers, arrows, double-rank pictures) and the wild tool with its prices and free use.
#include "RoundFixture.h"

namespace roundtest {
namespace {

using namespace tarnvale::CardSpecial;

class Specials : public Round {};

/// A frozen card that never leaves, so a test's board is not cleared by accident.
C keeper() { return C(7, 1, Ice, {}, 300.0f, -250.0f); }

TEST_F(Specials, PlusTwoIsCollectedWhenUncoveredAndPutsTwoCardsUnderTheStock) {
  data().freeUndo = true;
  GameControl& g = open(14, level({{5, 1, Give, {1}}, {2, 2}, keeper()}, 3, {"2#1"}));
  const size_t stock = g.drawCards.size();
  Card* bottom = g.drawCards.front().get();
  ASSERT_TRUE(tap(1));
  step(0.25f);
  EXPECT_EQ(board(0), nullptr);  // collected at its turn, 0.2 s after it was uncovered
  EXPECT_TRUE(g.panel->activeSelf());
  settle();
  ASSERT_EQ(g.drawCards.size(), stock + 2);
  EXPECT_EQ(g.drawCards[2].get(), bottom);
  EXPECT_EQ(g.undoCards.size(), 1u);  // the move before it can no longer be undone
  EXPECT_FALSE(g.panel->activeSelf());
  EXPECT_EQ(g.scoreNum, 1);  // the +2 card scores nothing
}

TEST_F(Specials, OnLevelFifteenThePlusTwoWaitsForATapWithItsTip) {
  GameControl& g = open(15, level({{5, 1, Give, {1}}, {2, 2}, keeper()}, 3, {"2#1"}));
  ASSERT_TRUE(tap(1));
  settle();
  ASSERT_NE(board(0), nullptr);
  EXPECT_TRUE(board(0)->canClick);
  EXPECT_TRUE(g.GuideSwitch);
  EXPECT_EQ(g.gameGrade->gradeStep, 1);
  const size_t stock = g.drawCards.size();
  ASSERT_TRUE(tap(0));
  settle();
  EXPECT_EQ(board(0), nullptr);
  EXPECT_EQ(g.drawCards.size(), stock + 2);
}

TEST_F(Specials, CoinCardPaysFortyAndCanBeTheLastCard) {
  GameControl& g = open(3, level({{5, 1, Coin, {1}}, {2, 2}}, 3, {"2#1"}));
  ASSERT_TRUE(tap(1));
  settle();
  EXPECT_EQ(board(0), nullptr);
  EXPECT_TRUE(g.roundWon());
  // One play (1), the coin card (40), the clear bonus (5), the two stock cards cashed in (10 + 15).
  EXPECT_EQ(g.totalMatchNum, 1 + 40 + 5 + 10 + 15);
}

TEST_F(Specials, ChainBreakUsesUpTheWasteAndLeavesAPlainCard) {
  for (int kind : {Cane, Cane_NoChain}) {
    SCOPED_TRACE(kind);
    GameControl& g = open(3, level({{2, 2, kind}, keeper()}, 3, {"2#1"}));
    EXPECT_EQ(board(0)->m_tieLian != nullptr && board(0)->m_tieLian->activeSelf(), kind == Cane);
    Card* firstWaste = waste();
    engine::ComponentRef<Card> thrown(firstWaste);
    // The history holds only the first waste: the top stock card comes onto the waste.
    ASSERT_TRUE(tap(0));
    EXPECT_EQ(board(0)->m_specialType, Normal);
    EXPECT_TRUE(board(0)->canClick);
    EXPECT_NE(waste(), firstWaste);
    EXPECT_EQ(g.drawCards.size(), 1u);
    EXPECT_EQ(g.scoreNum, 0);
    EXPECT_EQ(g.matchNums, 0);
    settle();
    EXPECT_FALSE(thrown);  // thrown at the chain and gone
  }
}

TEST_F(Specials, ChainBreakWithHistoryGoesBackOneWasteCard) {
  data().freeUndo = true;
  GameControl& g = open(3, level({{2, 2, Cane}, keeper()}, 4, {"3#1"}));
  Card* firstWaste = waste();
  ASSERT_TRUE(draw());
  settle();
  setWaste(3, 3);
  ASSERT_TRUE(tap(0));
  EXPECT_EQ(waste(), firstWaste);
  EXPECT_TRUE(firstWaste->node().activeSelf());
  EXPECT_EQ(g.undoCards.size(), 1u);
  EXPECT_EQ(g.drawCards.size(), 2u);
  settle();
}

TEST_F(Specials, ChainBreakIsRefusedWhenNothingCouldTakeTheWastesPlace) {
  GameControl& g = open(3, level({{2, 2, Cane}, keeper()}, 1, {"0#1"}));
  ASSERT_TRUE(g.drawCards.empty());
  Card* w = waste();
  EXPECT_FALSE(clickThroughCover(board(0)));  // the table's blocker (game/gamePanel) is up here
  EXPECT_EQ(board(0)->m_specialType, Cane);
  EXPECT_EQ(waste(), w);
  EXPECT_TRUE(heard("nopick"));
}

TEST_F(Specials, DoubleIceNeedsTwoHammers) {
  // 0: double ice; 1 and 2: hammers under 3 and 4; 3 (a 2) and 4 (a 3) play in a row on the A.
  GameControl& g =
      open(3, level({{7, 3, Ice_Double}, {1, 1, Hammer, {3}}, {1, 1, Hammer, {4}}, {2, 2}, {3, 4}}, 3, {"2#1"}));
  EXPECT_EQ(board(0)->m_direction, 1);
  ASSERT_TRUE(tap(3));
  step(0.3f);
  EXPECT_EQ(board(1), nullptr);  // the hammer went at once
  EXPECT_TRUE(board(0)->m_jumping);
  EXPECT_TRUE(g.panel->activeSelf());
  settle();
  EXPECT_EQ(board(0)->m_specialType, Ice);
  EXPECT_FALSE(board(0)->m_jumping);
  ASSERT_TRUE(tap(4));
  settle();
  EXPECT_EQ(board(0)->m_specialType, Normal);
  EXPECT_FALSE(board(0)->m_ice->activeSelf());
  EXPECT_EQ(g.undoCards.size(), 1u);
}

TEST_F(Specials, ArrowCardsMoveTheirRankAfterEveryMove) {
  data().freeUndo = true;
  GameControl& g =
      open(3, level({{1, 2, Arrow_Down}, {13, 4, Arrow_Up}, {5, 1, Arrow_Up, {4}}, {5, 3, Arrow_Down, {4}}, {9, 2}}, 4,
                    {"3#40"}));
  ASSERT_TRUE(draw());
  EXPECT_EQ(board(0)->m_point, 13);  // an A goes down to a K
  EXPECT_EQ(board(1)->m_point, 1);   // a K goes up to an A
  EXPECT_EQ(board(2)->m_point, 5);   // face down: an up arrow waits
  EXPECT_EQ(board(3)->m_point, 4);   // a down arrow moves even face down, and shows it
  EXPECT_EQ(board(3)->imageSrc, "card/ai_4");
  settle();
  data().coin = 500;
  g.RefreshCoin();
  ASSERT_TRUE(g.onUndoClick());  // undo is not a move, it steps them back
  EXPECT_EQ(board(0)->m_point, 1);
  EXPECT_EQ(board(1)->m_point, 13);
  EXPECT_EQ(board(3)->m_point, 4);  // face down, it is not given back
}

TEST_F(Specials, DoubleRankPictureShrinksWhenPlayedAndGrowsBackOnUndo) {
  data().freeUndo = true;
  GameControl& g = open(3, level({{0, 1, Plus + 1}, keeper()}, 3, {"2#2"}));
  EXPECT_FLOAT_EQ(board(0)->m_image->localScale().x, Card::kPlusScale.x);
  ASSERT_TRUE(tap(0));
  settle();
  Card* c = waste();
  EXPECT_FLOAT_EQ(c->m_image->localScale().x, 1);
  data().coin = 500;
  g.RefreshCoin();
  ASSERT_TRUE(g.onUndoClick());
  settle();
  EXPECT_FLOAT_EQ(board(0)->m_image->localScale().y, Card::kPlusScale.y);
}

TEST_F(Specials, WildToolCostsTheSameEveryUseAndOwnedOnesGoFirst) {
  data().freeWild = true;
  data().coin = 20000;
  data().tool_wild = 1;
  GameControl& g = open(40, level({{9, 2}, keeper()}, 0));
  ASSERT_TRUE(g.wildBtn->activeSelf());
  std::vector<int> paid;
  for (int i = 0; i < 3; ++i) {
    const int before = data().coin;
    // A wild on the waste: the tool refuses and the stock is locked.
    if (i > 0) {
      EXPECT_FALSE(g.onWildClick());
      EXPECT_FALSE(draw());
      setWaste(2, 5);
    }
    ASSERT_TRUE(g.onWildClick());
    EXPECT_TRUE(g.isWildCard());
    EXPECT_EQ(g.undoCards.size(), 1u);
    EXPECT_FALSE(g.undoBtn->activeSelf());
    settle();
    paid.push_back(before - data().coin);
    if (i == 0) {
      EXPECT_EQ(g.node().childNamed("wildcard"), nullptr);
    }
  }
  EXPECT_EQ(paid, (std::vector<int>{0, 4000, 4000}));
  EXPECT_EQ(data().tool_wild, 0);
  EXPECT_NE(g.node().childNamed("wildcard"), nullptr) << "the wild card offer opens over the round";
}

TEST_F(Specials, WildToolWaitsForACardInFlight) {
  data().freeWild = true;
  data().coin = 20000;
  GameControl& g = open(40, level({{9, 2}, keeper()}, 0));
  setWaste(1, 10);
  ASSERT_TRUE(tap(0));
  EXPECT_GT(g.clickNum, 0);
  EXPECT_FALSE(g.onWildClick());
  EXPECT_EQ(data().coin, 20000);
}

TEST_F(Specials, FirstWildOnLevelFiveIsFreeWithItsTip) {
  GameControl& g = open(5, level({{9, 2}, keeper()}, 3, {"2#1"}));
  EXPECT_TRUE(g.freeWild);
  EXPECT_TRUE(g.wildBtn->find("freeBg")->activeSelf());
  EXPECT_EQ(g.wildBtn->parent(), g.gameNode);
  EXPECT_TRUE(log.has("CloudEvent guide_lv5_daily"));
  ASSERT_TRUE(g.onWildClick());
  EXPECT_EQ(data().coin, 0);
  EXPECT_TRUE(data().freeWild);
  EXPECT_EQ(g.wildBtn->parent(), g.bottomBg());
  settle();
  EXPECT_TRUE(g.GuideSwitch);  // the free wild's play is guided
  EXPECT_FALSE(g.jiantouList.empty());
  EXPECT_TRUE(g.wildBtn->activeSelf());
}

}  // namespace
}  // namespace roundtest
