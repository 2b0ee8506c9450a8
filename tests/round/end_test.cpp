// The end of a round (score, stars, the stock cash-in and its order, the logo step with
// its interstitial, level 1 going home) and the win-streak bonus at the start of a round.
#include "RoundFixture.h"

#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"

namespace roundtest {
namespace {

using namespace tarnvale::CardSpecial;

/// Stands in for the win window: remembers what the round handed it.
struct WinSpy : engine::Component, tarnvale::WinDataReceiver {
  static inline int calls = 0, star = -1, matches = -1;
  void setWinData(int s, int m) override {
    ++calls;
    star = s;
    matches = m;
  }
};

class RoundEnd : public Round {
 protected:
  bool wentHome = false;
  void SetUp() override {
    Round::SetUp();
    wentHome = false;
    WinSpy::calls = 0;
    engine::Templates::registerComponent(
        "WinSpy", [](engine::Node& n, const nlohmann::json&, std::string&) { return n.addComponent<WinSpy>(); });
  }
  GameControl& openWithHome(int lv, const std::string& text, uint64_t seed = 7) {
    data().curlevel = lv;
    makeEngine(seed);
    eng->resources().putText("Maps/map" + std::to_string(lv), text);
    eng->resources().putText("Prefabs/winSpy", R"({"name": "winSpy", "components": [{"type": "WinSpy"}]})");
    eng->scenes().registerScene("MainScene", [this](engine::Engine&) { wentHome = true; });
    eng->scenes().load("GameScene");
    step(1.0f / 60);
    settle();
    game().winlayerTemplate = "Prefabs/winSpy";
    return game();
  }
};

TEST_F(RoundEnd, ClearedBoardCashesInTheStockTopCardFirst) {
  // Two plays on the A, four stock cards left.
  GameControl& g = openWithHome(3, level({{2, 2}, {3, 3}}, 5, {"4#1"}));
  ASSERT_EQ(g.drawCards.size(), 4u);
  ASSERT_TRUE(tap(0));
  settle();
  ASSERT_TRUE(tap(1));
  EXPECT_TRUE(g.roundWon());
  EXPECT_TRUE(g.panel->activeSelf());
  run(0.79);
  EXPECT_EQ(g.scoreNum, 3);
  EXPECT_FALSE(tarnvale::ConstValue::playNext);
  run(0.02);  // the win starts 0.8 s after the board emptied
  EXPECT_TRUE(tarnvale::ConstValue::playNext);
  EXPECT_EQ(g.scoreNum, 13);
  EXPECT_EQ(g.totalMatchNum, 3 + 5);
  run(0.2);  // the top card (stock position 3) goes first, at 0.2 s
  EXPECT_EQ(g.totalMatchNum, 8 + 25);
  run(0.15);
  EXPECT_EQ(g.totalMatchNum, 8 + 25 + 20);
  run(0.3);
  EXPECT_EQ(g.totalMatchNum, 3 + 75);
  EXPECT_EQ(g.scoreNum, 3 + 10 + 40);
  run(0.58);
  EXPECT_FALSE(g.logo->activeSelf());
  run(0.02);  // the logo at 3 * 0.15 + 0.8 s after the win began
  EXPECT_TRUE(g.logo->activeSelf());
  EXPECT_TRUE(heard("levelcomplete"));
  run(3.0);
  EXPECT_TRUE(log.has("CloudEvent level_success level=3"));
  EXPECT_TRUE(log.has("StatsSdk FinishLevel 3"));
  EXPECT_EQ(g.starNum, 3);  // levels 2 to 9 always give three stars
  EXPECT_EQ(WinSpy::calls, 1);
  EXPECT_EQ(WinSpy::star, 3);
  EXPECT_EQ(WinSpy::matches, 78);
}

TEST_F(RoundEnd, StarsFollowTheScore) {
  // Five cards in one run with no stock left: 15 + 10 = 25 > 5, one star, on a level the score decides.
  std::vector<C> cards;
  for (int i = 0; i < 5; ++i) cards.emplace_back(i + 2, i % 2 + 1);
  GameControl& g = openWithHome(12, level(cards, 0));
  g.setHitType(2);  // no meter reward within five plays
  setWaste(4, 1);
  while (!g.drawCards.empty()) g.drawCards.pop_back();  // nothing left to cash in
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(tap(k));
    settle();
  }
  EXPECT_EQ(g.scoreNum, 25);
  EXPECT_EQ(g.starNum, 1);
  EXPECT_EQ(g.starImages[0]->getComponent<engine::Image>()->sprite(), g.starSprie);
  EXPECT_NE(g.starImages[1]->getComponent<engine::Image>()->sprite(), g.starSprie);
  EXPECT_EQ(WinSpy::star, 1);  // from level 10 on the score decides
}

TEST_F(RoundEnd, ThirtyCardsInOneRunScoreFourSeventyFiveAndThreeStars) {
  // Level 1 has no meter, so nothing joins the stock; its one stock card is the first waste.
  std::vector<C> cards;
  for (int i = 0; i < 30; ++i)
    cards.emplace_back(i % 13 + 2 > 13 ? i % 13 + 2 - 13 : i % 13 + 2, i % 4 + 1, 0, std::vector<int>{},
                       -330.0f + 22.0f * static_cast<float>(i), 100.0f);
  GameControl& g = openWithHome(1, level(cards, 1, {"0#1"}));
  ASSERT_TRUE(g.drawCards.empty());
  // Level 1's guide raises the table's blocker for 0.6 s after the cards it comments on;
  // the thirty taps come faster than that.
  for (int k = 0; k < 30; ++k) ASSERT_TRUE(clickThroughCover(board(k))) << k;
  EXPECT_TRUE(g.roundWon());
  run(1.0);
  EXPECT_EQ(g.scoreNum, 465 + 10);
  EXPECT_EQ(g.starNum, 3);
}

TEST_F(RoundEnd, InterstitialOnlyOnOddLevelsAboveTwentyTwo) {
  for (int lv : {23, 24}) {
    SCOPED_TRACE(lv);
    const size_t before = log.lines.size();
    GameControl& g = openWithHome(lv, level({{2, 2}}, 0));
    setWaste(4, 1);
    ASSERT_TRUE(tap(0));
    settle();
    EXPECT_TRUE(g.roundWon());
    bool shown = false;
    for (size_t i = before; i < log.lines.size(); ++i) shown = shown || log.lines[i] == "showInterstitial";
    EXPECT_EQ(shown, lv == 23);
  }
}

TEST_F(RoundEnd, LevelOneGoesHomeWithoutAWinWindow) {
  GameControl& g = openWithHome(1, level({{2, 2}}, 1, {"0#1"}));
  ASSERT_TRUE(tap(0));
  EXPECT_TRUE(g.roundWon());
  settle();
  step(1.0f);  // the round scene is gone after this
  EXPECT_EQ(data().curlevel, 2);
  EXPECT_TRUE(wentHome);
  EXPECT_EQ(WinSpy::calls, 0);
}

// --- the win-streak bonus ------------------------------------------------------------------------

class StreakAtStart : public Round {
 protected:
  std::string layout() {
    // Four face-up ordinary cards and a face-up special one.
    return level({{9, 1}, {10, 2}, {11, 3}, {12, 4}, {0, 1, Red}, C(7, 1, Ice, {}, 300.0f, -250.0f)}, 0);
  }
  int present() {
    int n = 0;
    for (const auto& r : game().gameCards) n += r ? 1 : 0;
    return n;
  }
};

TEST_F(StreakAtStart, AddsStockCardsAndRemovesFaceUpOrdinaryCardsByStreakCount) {
  struct Case {
    int level, streak;
    size_t extraStock;
    int removed;
  };
  const Case cases[] = {{31, 5, 0, 0}, {32, 0, 0, 0}, {32, 1, 1, 0}, {32, 5, 1, 1}, {32, 6, 2, 1}, {32, 7, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.streak));
    tarnvale::TimeManger::resetForTests();
    time().winCount = c.streak;
    tarnvale::TaskManager::resetForTests();
    for (int suit = 1; suit <= 4; ++suit) tarnvale::TaskManager::AddTaskList(suit, 0, 0, 10, 0);
    // Count the stock before the bonus: run the opening up to its last step by hand.
    data().curlevel = c.level;
    makeEngine();
    eng->resources().putText("Maps/map" + std::to_string(c.level), layout());
    eng->scenes().load("GameScene");
    step(1.0f / 60);
    step(1.0f / 60);
    const size_t stock = game().drawCards.size() - 1;  // one goes to the waste
    settle();
    EXPECT_EQ(game().drawCards.size(), stock + c.extraStock);
    EXPECT_EQ(present(), 6 - c.removed);
    EXPECT_NE(board(4), nullptr);  // special cards are never removed
    int counted = 0;
    for (const auto& t : tarnvale::TaskManager::curTaskLists) counted += t.completeNum;
    EXPECT_EQ(counted, c.removed);
    EXPECT_EQ(game().scoreNum, 0);
    EXPECT_FALSE(game().panel->activeSelf());
  }
}

TEST_F(StreakAtStart, RemovingTheLastCardsWinsTheRound) {
  time().winCount = 9;
  GameControl& g = open(40, level({{9, 1}, {10, 2}}, 0));
  EXPECT_TRUE(g.roundWon());
}

}  // namespace
}  // namespace roundtest
