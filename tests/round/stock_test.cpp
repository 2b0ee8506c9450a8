// The stock side: the guaranteed card's cadence by tier, undo of draws and plays, tool
// prices with owned tools, +5 cards with its free first use and offer, and the video box.
#include "RoundFixture.h"
#include "offers/ShopLayer.h"

namespace roundtest {
namespace {

using namespace tarnvale::CardSpecial;

class StockSide : public Round {
 protected:
  /// A 5 on top of `hidden` face-down cards: the guaranteed card is always a 6.
  std::string coveredFive(int hidden, int drawCardSize) {
    std::vector<C> cards;
    for (int i = 0; i < hidden; ++i) cards.emplace_back(0, 1, 0, std::vector<int>{hidden});
    cards.emplace_back(5, 2);
    return level(cards, drawCardSize);
  }
  /// The rank the guaranteed card has now: one above the first face-up board card.
  int guaranteedRank() {
    for (const auto& r : game().gameCards)
      if (r && r->m_direction == 1) return r->m_point == 1 ? 13 : r->m_point % 13 + 1;
    return 0;
  }
  /// Takes that rank out of the deck, so only the guaranteed card can have it.
  int onlyGuaranteedHas() {
    const int rank = guaranteedRank();
    auto& deck = game().gameCardState;
    deck.erase(std::remove_if(deck.begin(), deck.end(), [rank](int code) { return tarnvale::codePoint(code) == rank; }),
               deck.end());
    return rank;
  }
};

TEST_F(StockSide, GuaranteedCardComesAfterTierPlusOneDrawsOnLevelTwentyFive) {
  data().freeUndo = true;
  GameControl& g = open(25, coveredFive(20, 0));
  ASSERT_GE(g.drawCards.size(), 11u);
  EXPECT_EQ(waste()->m_point, 6);  // the first waste is always guaranteed
  int rank = onlyGuaranteedHas();
  // Tier 2: after a guaranteed card two random draws, then the guaranteed one again.
  std::vector<int> guaranteed;
  for (int d = 0; d < 6; ++d) {
    ASSERT_TRUE(draw());
    guaranteed.push_back(waste()->m_point == rank ? 1 : 0);
    settle();
  }
  EXPECT_EQ(guaranteed, (std::vector<int>{0, 0, 1, 0, 0, 1}));
  // A match resets the count: three random draws, then the guaranteed card.
  ASSERT_TRUE(tap(20));
  settle();
  rank = onlyGuaranteedHas();
  guaranteed.clear();
  for (int d = 0; d < 4; ++d) {
    ASSERT_TRUE(draw());
    guaranteed.push_back(waste()->m_point == rank ? 1 : 0);
    settle();
  }
  EXPECT_EQ(guaranteed, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(StockSide, GuaranteedCardForKingIsAnAceAndForAceAKing) {
  for (auto [boardRank, expected] : {std::pair{13, 1}, std::pair{1, 13}}) {
    open(3, level({{boardRank, 2}}, 3));
    EXPECT_EQ(waste()->m_point, expected);
  }
}

TEST_F(StockSide, UndoOfADrawPutsTheCardBackOnTopFaceDown) {
  data().freeUndo = true;
  GameControl& g = open(3, level({{9, 2}}, 4, {"3#1"}));
  Card* first = waste();
  ASSERT_TRUE(draw());
  Card* drawn = waste();
  const int rank = drawn->m_point;
  EXPECT_TRUE(g.undoBtn->activeSelf());
  settle();
  data().coin = 500;
  g.RefreshCoin();
  ASSERT_TRUE(g.onUndoClick());
  EXPECT_EQ(waste(), first);
  EXPECT_EQ(top(), drawn);
  EXPECT_EQ(drawn->m_direction, 0);
  EXPECT_EQ(drawn->m_point, rank);  // it keeps the card it was given
  EXPECT_FALSE(g.undoBtn->activeSelf());
  EXPECT_FALSE(drawn->canClick);
  settle();
  EXPECT_TRUE(drawn->canClick);
  // The fixed first waste took the count from -1 to 0, the draw to 1; undo leaves it.
  EXPECT_EQ(g.missNum, 1);
}

TEST_F(StockSide, UndoOfAPlayCoversTheCardsBelowAgainAndKeepsTheScore) {
  data().freeUndo = true;
  // Card 1 (a 2) lies on card 0; the waste is an A.
  GameControl& g = open(3, level({{7, 3, 0, {1}}, {2, 2}}, 3, {"2#1"}));
  g.setHitType(1);
  ASSERT_TRUE(tap(1));
  EXPECT_EQ(g.hitNums, 1);
  settle();
  EXPECT_EQ(board(0)->m_direction, 1);
  EXPECT_TRUE(board(0)->canClick);
  data().coin = 500;
  g.RefreshCoin();
  ASSERT_TRUE(g.onUndoClick());
  EXPECT_EQ(board(1)->m_key, 1);
  EXPECT_EQ(waste()->m_point, 1);
  EXPECT_EQ(board(0)->m_direction, 0);
  EXPECT_FALSE(board(0)->canClick);
  EXPECT_EQ(board(0)->aboveCardLists.size(), 1u);
  EXPECT_EQ(g.hitNums, 0);
  EXPECT_EQ(g.scoreNum, 1);
  EXPECT_EQ(g.totalMatchNum, 1);
  settle();
  EXPECT_TRUE(board(1)->canClick);
  EXPECT_FLOAT_EQ(board(1)->node().localPosition().x, -240);
}

TEST_F(StockSide, UndoAndAddFivePricesRiseAndOwnedToolsGoFirst) {
  data().freeUndo = true;
  data().freeAdd5 = true;
  data().coin = 10000;
  data().tool_back = 1;
  std::vector<C> cards;
  for (int i = 0; i < 6; ++i) cards.emplace_back(9, 2);
  GameControl& g = open(3, level(cards, 8));
  EXPECT_EQ(g.toolUndoNum, 1);
  EXPECT_FALSE(g.undoBtn->find("coinBg")->activeSelf());
  std::vector<int> paid;
  for (int i = 0; i < 5; ++i) {
    const int before = data().coin;
    ASSERT_TRUE(draw());
    settle();
    ASSERT_TRUE(g.onUndoClick());
    settle();
    paid.push_back(before - data().coin);
  }
  EXPECT_EQ(paid, (std::vector<int>{0, 100, 150, 200, 200}));
  EXPECT_EQ(data().tool_back, 0);
  EXPECT_EQ(g.toolUndoNum, 0);
  EXPECT_EQ(g.coinNum, data().coin);

  paid.clear();
  for (int i = 0; i < 4; ++i) {
    const int before = data().coin;
    ASSERT_TRUE(g.onAdd5CardClick());
    settle();
    paid.push_back(before - data().coin);
  }
  EXPECT_EQ(paid, (std::vector<int>{150, 225, 300, 300}));
  // Too few coins: the shop opens and nothing else happens.
  data().coin = 10;
  g.RefreshCoin();
  const size_t stock = g.drawCards.size();
  EXPECT_FALSE(g.onAdd5CardClick());
  EXPECT_EQ(g.drawCards.size(), stock);
  // The shop stands over the round, and closing it leaves the round as it was.
  engine::Node* shop = g.node().childNamed("shop");
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->getComponent<tarnvale::ShopLayer>(), nullptr);
  shop->getComponent<tarnvale::ShopLayer>()->close();
  settle();
  EXPECT_EQ(g.node().childNamed("shop"), nullptr);
  EXPECT_EQ(data().coin, 10);
}

TEST_F(StockSide, EmptyStockOffersAFreeFirstAddFiveWithItsTip) {
  GameControl& g = open(3, level({{9, 2}}, 2, {"1#1"}));
  ASSERT_TRUE(draw());
  settle();
  EXPECT_TRUE(g.drawCards.empty());
  EXPECT_TRUE(g.add5Btn->activeSelf());
  EXPECT_TRUE(g.freeAdd5);
  EXPECT_TRUE(g.add5Btn->find("freeBg")->activeSelf());
  EXPECT_TRUE(log.has("CloudEvent guide_+5card"));
  EXPECT_EQ(g.add5Btn->parent(), g.gameNode);
  ASSERT_TRUE(g.onAdd5CardClick());
  EXPECT_EQ(data().coin, 0);
  EXPECT_TRUE(data().freeAdd5);
  EXPECT_EQ(g.add5Btn->parent(), g.bottomBg());
  EXPECT_FALSE(g.add5Btn->activeSelf());
  ASSERT_EQ(g.drawCards.size(), 5u);
  EXPECT_FALSE(top()->canClick);
  settle();
  EXPECT_TRUE(top()->canClick);
  EXPECT_FLOAT_EQ(top()->node().localPosition().x, -105);
}

TEST_F(StockSide, ThirdAddFiveOfARoundFromLevelElevenOpensTheOffer) {
  data().freeAdd5 = true;
  data().coin = 100000;
  GameControl& g = open(11, level({{9, 2}}, 0));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.node().childNamed("5cards"), nullptr);
    ASSERT_TRUE(g.onAdd5CardClick());
    settle();
  }
  EXPECT_NE(g.node().childNamed("5cards"), nullptr) << "the +5 cards offer opens over the round";
}

TEST_F(StockSide, VideoBoxShowsOnceWhenTheStockFallsFromSixFromLevelEleven) {
  for (int lv : {10, 11}) {
    SCOPED_TRACE(lv);
    data().freeUndo = true;
    GameControl& g = open(lv, coveredFive(15, 0));  // a stock of 8 to 12
    g.GuideSwitch = false;                          // level 10's guide would hold the draws
    int shown = 0;
    while (!g.drawCards.empty()) {
      const size_t before = g.drawCards.size();
      ASSERT_TRUE(clickThroughCover(top()));  // the guide's blocker stays up with the guide switched off
      if (before == 6 && g.alreadyShowAd == 1 && shown == 0) shown = 1;
      settle();
    }
    EXPECT_EQ(shown, lv == 11 ? 1 : 0);
    EXPECT_EQ(g.adbox->activeSelf(), lv == 11);
  }
}

TEST_F(StockSide, VideoBoxRewardPutsThreeCardsUnderTheStock) {
  GameControl& g = open(11, coveredFive(15, 0));
  const size_t n = g.drawCards.size();
  Card* oldBottom = g.drawCards.front().get();
  g.Add3Card();
  EXPECT_TRUE(g.panel->activeSelf());
  ASSERT_EQ(g.drawCards.size(), n + 3);
  EXPECT_EQ(g.drawCards[3].get(), oldBottom);
  settle();
  EXPECT_FALSE(g.panel->activeSelf());
}

TEST_F(StockSide, LevelTwoKeepsNoHistoryAndNeverShowsUndo) {
  GameControl& g = open(2, level({{9, 2}}, 5, {"4#1"}));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(draw());
    settle();
  }
  EXPECT_EQ(g.undoCards.size(), 1u);
  EXPECT_FALSE(g.undoBtn->activeSelf());
  EXPECT_FALSE(g.onUndoClick());
}

}  // namespace
}  // namespace roundtest
