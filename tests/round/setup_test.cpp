// Building a round from its level file: deck, board with its covering links, the stock,
// the opening's turns and the first waste card, and what a broken level file does.
#include "RoundFixture.h"

namespace roundtest {
namespace {

using namespace tarnvale::CardSpecial;

class Setup : public Round {};

TEST_F(Setup, OpeningTurnsUncoveredCardsAndDrawsTheGuaranteedFirstWaste) {
  // Card 1 lies on card 0; cards 1 and 2 are uncovered. Stock of 4 on level 3.
  GameControl& g = open(3, level({{5, 2, 0, {1}}, {9, 3}, {0, 1}}, 4));
  ASSERT_TRUE(g.roundStarted());
  EXPECT_EQ(board(0)->m_direction, 0);
  EXPECT_FALSE(board(0)->canClick);
  EXPECT_EQ(board(1)->m_direction, 1);
  EXPECT_TRUE(board(1)->canClick);
  EXPECT_EQ(board(2)->m_direction, 1);
  EXPECT_NE(board(2)->m_point, 0);
  // The first waste card is one rank above the first face-up board card (the 9).
  ASSERT_NE(waste(), nullptr);
  EXPECT_EQ(waste()->m_point, 10);
  EXPECT_EQ(g.drawCards.size(), 3u);
  EXPECT_EQ(g.undoCards.size(), 1u);
  EXPECT_TRUE(top()->canClick);
  EXPECT_FALSE(g.panel->activeSelf());
  EXPECT_EQ(g.missNum, 1);
  // The 5 of Clubs and the 9 of Hearts were taken from the deck; the random card too.
  EXPECT_EQ(g.gameCardState.size(), 49u);
  EXPECT_TRUE(log.has("CloudEvent level_start level=3"));
}

TEST_F(Setup, DuplicateFixedCardFallsBackToARandomOtherCard) {
  GameControl& g = open(3, level({{7, 2}, {7, 2}}, 3));
  EXPECT_EQ(board(0)->m_point, 7);
  EXPECT_EQ(board(0)->m_color, 2);
  EXPECT_FALSE(board(1)->m_point == 7 && board(1)->m_color == 2);
  EXPECT_EQ(g.gameCardState.size(), 50u);
}

TEST_F(Setup, SpecialCardsTakeNoDeckCardAndGetARankWhenNoneIsGiven) {
  GameControl& g = open(3, level({{0, 0, Red}, {0, 0, Cane}}, 3));
  for (int k : {0, 1}) {
    EXPECT_GE(board(k)->m_point, 1);
    EXPECT_LE(board(k)->m_point, 13);
  }
  EXPECT_EQ(board(0)->m_color, 1);  // a colour card's suit is fixed by its kind
  EXPECT_EQ(g.gameCardState.size(), 52u);
}

TEST_F(Setup, StockSizeFromLevelSevenOnAndFixedStockEntries) {
  // 30 board cards: 20 +- 2, capped at 20. Position 0 is the bottom, drawn last.
  std::vector<C> cards(30, C{3, 1});
  for (int i = 0; i < 30; ++i) cards[static_cast<size_t>(i)] = C{i % 13 + 1, i / 13 + 1};
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    GameControl& g = open(7, level(cards, 0, {"0#100", "1#27", "07#5", "99#3"}), seed);
    const size_t n = g.drawCards.size() + 1;  // one is on the waste
    EXPECT_GE(n, 18u);
    EXPECT_LE(n, 20u);
    EXPECT_EQ(g.drawCards[0]->m_specialType, Wild);
    EXPECT_EQ(g.drawCards[1]->m_point, 1);
    EXPECT_EQ(g.drawCards[1]->m_color, 3);
    EXPECT_EQ(g.drawCards[7]->m_point, 0);  // "07" is not position 7
  }
}

TEST_F(Setup, TheOpeningTimesItsTurnsAndLowersThePanelAtTheEnd) {
  // Two board cards, stock 3: t0 = 3 * 0.05 + 2 * 0.05 + 0.4 = 0.65 s; the cards turn
  // at 0.75 and 0.85 s, the first waste at 0.85 s, the panel drops at 1.25 s.
  data().curlevel = 3;
  makeEngine();
  eng->resources().putText("Maps/map3", level({{4, 1}, {8, 2}}, 3));
  eng->scenes().load("GameScene");
  step(1.0f / 60);  // the scene is built; its controller lays the round out in the next frame
  const double t0 = eng->time();
  auto at = [&](double t) {
    while (eng->time() < t0 + t - 1e-6) eng->step(0.005f);
  };
  at(0.745);
  GameControl& g = game();
  EXPECT_TRUE(g.panel->activeSelf());
  EXPECT_EQ(board(0)->m_direction, 0);
  at(0.755);
  EXPECT_EQ(board(0)->m_direction, 1);
  EXPECT_EQ(board(1)->m_direction, 0);
  EXPECT_EQ(g.undoCards.size(), 0u);
  at(0.855);
  EXPECT_EQ(board(1)->m_direction, 1);
  EXPECT_EQ(g.undoCards.size(), 1u);
  at(1.245);
  EXPECT_TRUE(g.panel->activeSelf());
  at(1.255);
  EXPECT_FALSE(g.panel->activeSelf());
}

TEST_F(Setup, ARoundIsReproducibleFromItsSeedAndInputs) {
  std::vector<C> cards;
  for (int i = 0; i < 12; ++i) cards.emplace_back(0, 1, 0, i < 6 ? std::vector<int>{i + 6} : std::vector<int>{});
  const std::string text = level(cards, 0);
  data().freeUndo = true;
  auto playAndDigest = [&](uint64_t seed) {
    open(12, text, seed);
    for (int i = 0; i < 4; ++i) {
      if (Card* c = game().GetCanPickCard()) tapCard(c);
      else draw();
      settle();
    }
    std::string digest;
    for (const auto& r : game().gameCards) digest += r ? std::to_string(r->m_color * 100 + r->m_point) + "," : "-,";
    for (const auto& r : game().drawCards) digest += std::to_string(r->m_point) + ";";
    return digest + std::to_string(game().scoreNum) + "/" + std::to_string(game().hitType);
  };
  const std::string a = playAndDigest(42);
  EXPECT_EQ(playAndDigest(42), a);
  EXPECT_NE(playAndDigest(43), a);
}

TEST_F(Setup, ChampionModeLoadsARandomLevelFromFiftyAndKeepsTheRoundsLevel) {
  tarnvale::ConstValue::isChamption = true;
  data().curlevel = 1000;
  makeEngine(5);
  for (int lv = 50; lv <= 997; ++lv) eng->resources().putText("Maps/map" + std::to_string(lv), level({{9, 2}}, 3));
  eng->scenes().load("GameScene");
  step(1.0f / 60);
  settle();
  GameControl& g = game();
  EXPECT_TRUE(g.roundStarted());
  EXPECT_GE(g.mapLevel(), 50);
  EXPECT_LE(g.mapLevel(), 997);
  EXPECT_EQ(g.curLevel, 1000);
  EXPECT_EQ(g.undoStartCost, 1150);  // prices follow the round's level
  tarnvale::ConstValue::isChamption = false;
}

TEST_F(Setup, BrokenOrMissingLevelFileGivesBackTheStartPriceAndGoesHome) {
  struct Case {
    const char* text;  // null: no level file at all
    const char* reason;
  };
  // Levels past the last one have no file; the others are replaced by broken texts.
  const Case cases[] = {
      {nullptr, "Maps/map1001: no such level file"},
      {"{\"gameCardList\": [", "Maps/map12: not valid JSON"},
      {R"({"gameCardList":[{"key":0,"preCardList":[4]}]})",
       "Maps/map12: card 0: preCardList names card 4, which is not on the board"},
      {R"({"gameCardList":[{"key":0}],"drawCardList":["1#4","1#5"]})", "two stock entries"},
      // Numbers the level checker rejects, at the ends of what the file can hold.
      {R"({"gameCardList":[{"key":0}],"drawCardSize":2147483647})",
       "Maps/map12: drawCardSize: drawCardSize 2147483647 must be 0 to 20"},
      {R"({"gameCardList":[{"key":0,"point":2147483647,"color":-2147483648}]})",
       "Maps/map12: card 0: point 2147483647 is not a rank (1 to 13, or 0 for a random card) (and 1 more)"},
      {R"({"gameCardList":[{"key":-2147483648,"specialType":2147483647}]})", "Maps/map12: card 0: key is -2147483648"},
      {R"({"gameCardList":[{"key":0}],"drawCardList":["0#-2147483648"]})",
       "stock entry \"0#-2147483648\": value -2147483648 is not a card"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string file = c.text ? "Maps/map12" : "Maps/map1001";
    tarnvale::DataManager::resetForTests();
    data().curlevel = c.text ? 12 : 1001;
    data().life = 0;
    data().coin = 40;
    tarnvale::ConstValue::startSpentLife = 1;
    makeEngine();
    if (c.text) eng->resources().putText(file, c.text);
    bool wentHome = false;
    eng->scenes().registerScene("MainScene", [&](engine::Engine&) { wentHome = true; });
    const size_t before = log.lines.size();
    eng->scenes().load("GameScene");
    step(1.0f);  // the scene fades out behind its cover before it goes
    EXPECT_TRUE(wentHome);
    EXPECT_EQ(data().life, 1);
    EXPECT_EQ(data().coin, 40);
    EXPECT_EQ(tarnvale::ConstValue::startSpentLife, 0);
    int lines = 0;
    for (size_t i = before; i < log.lines.size(); ++i)
      if (log.lines[i].find(file) != std::string::npos) {
        ++lines;
        EXPECT_NE(log.lines[i].find(c.reason), std::string::npos) << log.lines[i];
      }
    EXPECT_EQ(lines, 1);
  }
}

}  // namespace
}  // namespace roundtest
