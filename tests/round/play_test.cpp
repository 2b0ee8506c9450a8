// Plays on the table: the per-play score and coins, the combo meter's three kinds and
// their rewards with the reward's 0.2 s delay, level 1 without a meter, and the level-2
// meter that follows the guide.
#include "RoundFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "uikit/Utils.h"

namespace roundtest {
namespace {

using namespace tarnvale::CardSpecial;

/// `n` uncovered cards that play in a row upward from rank `first` (suit alternating),
/// with a stock whose top card (the first waste) is one below `first`. A frozen card
/// stays on the board, so the run never ends the round.
std::string runLevel(int n, int first, int stock = 3) {
  std::vector<C> cards;
  for (int i = 0; i < n; ++i)
    cards.emplace_back((first - 1 + i) % 13 + 1, i % 2 ? 2 : 3, 0, std::vector<int>{},
                       -320.0f + 22.0f * static_cast<float>(i), 200.0f);
  cards.emplace_back(7, 1, Ice, std::vector<int>{}, 0.0f, -200.0f);
  const int below = (first + 11) % 13 + 1;
  return level(cards, stock, {std::to_string(stock - 1) + "#" + std::to_string(tarnvale::cardCode(4, below) + 1)});
}

class Play : public Round {
 protected:
  /// Plays board cards `from` to `to` - 1, each landing before the next. On levels 1 and 2
  /// the guide's panel covers the table after some of them; the run goes on under it.
  void playRun(int from, int to) {
    for (int k = from; k < to; ++k) {
      ASSERT_TRUE(game().curLevel <= 2 ? clickThroughCover(board(k)) : tap(k)) << "card " << k;
      settle();
    }
  }
};

TEST_F(Play, EachPlayOfARunScoresItsPlaceInTheRun) {
  GameControl& g = open(3, runLevel(11, 2));
  ASSERT_EQ(waste()->m_point, 1);
  int score = 0;
  for (int k = 0; k < 11; ++k) {
    ASSERT_TRUE(tap(k));
    score += k + 1;
    EXPECT_EQ(g.scoreNum, score);
    EXPECT_EQ(g.matchNums, k + 1);
    EXPECT_EQ(g.missNum, 0);
    settle();
  }
  EXPECT_EQ(g.scoreNum, 66);
  EXPECT_TRUE(heard("match_card10"));
  EXPECT_TRUE(heard("match_card_fire11"));
  // A draw ends the run: the next play scores 1 again.
  ASSERT_TRUE(draw());
  EXPECT_EQ(g.matchNums, 0);
}

TEST_F(Play, MeterKindsFillAndPayTheirRewardAfterAFifthOfASecond) {
  struct Case {
    int kind, need;
  };
  for (const Case c : {Case{0, 4}, Case{1, 5}, Case{2, 6}}) {
    SCOPED_TRACE(c.kind);
    tarnvale::TaskManager::resetForTests();
    tarnvale::TaskManager::AddTaskList(11, 0, 0, 5, 0);
    GameControl& g = open(3, runLevel(8, 2));
    g.setHitType(c.kind);
    const size_t stockBefore = g.drawCards.size();
    playRun(0, c.need - 1);
    EXPECT_EQ(g.hitNums, c.need - 1);
    EXPECT_EQ(g.hitDotList.size(), static_cast<size_t>(c.need - 1));
    const int coinsBefore = g.totalMatchNum;
    ASSERT_TRUE(tap(c.need - 1));
    EXPECT_EQ(g.hitNums, 0);
    EXPECT_TRUE(g.hitDotList.empty());
    EXPECT_EQ(g.lastHitType, c.kind);
    EXPECT_EQ(tarnvale::TaskManager::curTaskLists[0].completeNum, 1);
    step(0.15f);
    EXPECT_EQ(g.addCarding, 0);
    EXPECT_EQ(g.totalMatchNum, coinsBefore + c.need);
    step(0.1f);
    if (c.kind == 2) {
      EXPECT_EQ(g.totalMatchNum, coinsBefore + c.need + 20);
      EXPECT_TRUE(heard("hit_coin"));
    } else {
      EXPECT_EQ(g.addCarding, 1);
      settle();
      EXPECT_EQ(g.addCarding, 0);
      ASSERT_EQ(g.drawCards.size(), stockBefore + 1);
      int wilds = 0;
      for (const auto& r : g.drawCards) wilds += r->m_specialType == Wild ? 1 : 0;
      EXPECT_EQ(wilds, c.kind == 0 ? 1 : 0);
      EXPECT_TRUE(heard(c.kind == 0 ? "hit_wild_card" : "hit_card"));
    }
  }
}

TEST_F(Play, LevelOneScoresButHasNoMeter) {
  GameControl& g = open(1, runLevel(6, 2));
  playRun(0, 6);
  EXPECT_EQ(g.scoreNum, 21);
  EXPECT_TRUE(g.hitDotList.empty());
}

TEST_F(Play, LevelTwoMeterPaysCoinsThenACardWithTheComboStep) {
  GameControl& g = open(2, runLevel(13, 2, 3));
  EXPECT_EQ(g.hitType, 2);
  playRun(0, 6);
  settle();
  // The guide counter reached 5 after the fourth card; the full meter turned it to 6.
  EXPECT_EQ(g.gameGrade->gradeStep, 6);
  EXPECT_EQ(g.hitType, 1);
  EXPECT_TRUE(heard("hit_coin"));
  EXPECT_FALSE(log.has("guide_lv2_combo3"));
  playRun(6, 11);
  settle();
  EXPECT_TRUE(heard("hit_card"));
  EXPECT_TRUE(log.has("CloudEvent guide_lv2_combo3"));
  EXPECT_EQ(g.gameGrade->gradeStep, 7);
  EXPECT_EQ(g.hitType, 2);
}

TEST_F(Play, ADrawBreaksTheMeterAndRemembersItForUndo) {
  data().freeUndo = true;
  GameControl& g = open(3, runLevel(6, 2));
  g.setHitType(1);
  g.setHitType(1);  // the kind before the last change is kind 1 too
  playRun(0, 3);
  ASSERT_TRUE(draw());
  EXPECT_EQ(g.offIndex, 3);
  EXPECT_EQ(g.hitNums, 0);
  EXPECT_TRUE(g.hitDotList.empty());
  EXPECT_FALSE(g.hitGuang->activeSelf());
  settle();
  data().coin = 1000;
  g.RefreshCoin();
  ASSERT_TRUE(g.onUndoClick());
  ASSERT_EQ(g.hitDotList.size(), 3u);
  EXPECT_EQ(g.hitNums, 3);
  // Rebuilt in the slots they lit (the meter of kind 1: first slot 28 px in, 29 px apart).
  const float xs[] = {31.2f, 60.2f, 89.2f};
  for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(g.hitDotList[k]->localPosition().x, xs[k]);
  // A second draw on an empty meter only counts; its undo finds nothing to rebuild.
  settle();
  ASSERT_TRUE(draw());
  settle();
  ASSERT_TRUE(draw());
  EXPECT_EQ(g.offNums, 1);
  settle();
  ASSERT_TRUE(g.onUndoClick());
  EXPECT_EQ(g.offNums, 0);
  EXPECT_TRUE(g.hitDotList.empty());
}

TEST_F(Play, FlightsLandingsAndTurnsKeepTheirTimes) {
  // Card 1 (a 2) lies on card 0; the waste is an A.
  GameControl& g = open(3, level({{7, 3, 0, {1}}, {2, 2}, {9, 4}, {10, 1}, {11, 2}, {12, 3}}, 3, {"2#1"}));
  g.setHitType(0);
  Card* first = waste();
  Card* played = board(1);
  ASSERT_TRUE(tap(1));
  EXPECT_EQ(g.clickNum, 1);
  EXPECT_EQ(waste(), played);  // the waste is the flying card at once
  EXPECT_EQ(board(1), nullptr);
  run(0.19);
  EXPECT_EQ(board(0)->m_direction, 0);
  run(0.02);  // the uncovered card turns 0.2 s after its last cover left
  EXPECT_EQ(board(0)->m_direction, 1);
  EXPECT_TRUE(board(0)->canClick);
  run(0.38);
  EXPECT_EQ(g.clickNum, 1);
  EXPECT_TRUE(first->node().activeSelf());
  run(0.02);  // it lands at 0.6 s and hides the old waste card
  EXPECT_EQ(g.clickNum, 0);
  EXPECT_FALSE(first->node().activeSelf());
  // Three more plays fill the wild meter; its card flies in from 0.2 s to 1.4 s.
  settle();
  setWaste(1, 8);
  for (int k : {2, 3, 4}) ASSERT_TRUE(tap(k));
  run(0.19);
  EXPECT_EQ(g.addCarding, 0);
  run(0.02);
  EXPECT_EQ(g.addCarding, 1);
  run(1.18);
  EXPECT_EQ(g.addCarding, 1);
  run(0.02);
  EXPECT_EQ(g.addCarding, 0);
}

TEST_F(Play, RefusedTapsAndTheLockedStock) {
  // The 9 does not fit the waste A; covered cards never play.
  GameControl& g = open(3, level({{9, 2}, {2, 3, 0, {2}}, {5, 1}}, 3, {"2#1"}));
  ASSERT_EQ(waste()->m_point, 1);
  EXPECT_FALSE(tap(0));
  EXPECT_TRUE(heard("nopick"));
  EXPECT_FALSE(tap(1));
  EXPECT_EQ(g.scoreNum, 0);
  // A wild on the waste takes anything but locks the stock.
  setWaste(1, 1, Wild);
  EXPECT_FALSE(draw());
  EXPECT_TRUE(tap(0));
}

}  // namespace
}  // namespace roundtest

namespace roundtest {
namespace {

// The meter's picture (the art tool's combo meter): a bar from 4 px in to the reward ring,
// 38 px high round the middle, and the ring 30 px in from the right end, 29 px round.
struct Rect {
  float l, b, r, t;
  bool inside(const Rect& o) const {
    return l >= o.l - 0.01f && r <= o.r + 0.01f && b >= o.b - 0.01f && t <= o.t + 0.01f;
  }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "[" << r.l << ".." << r.r << " x " << r.b << ".." << r.t << "]";
}
Rect worldRect(const engine::Node& n) {
  float l, b, r, t;
  n.localRect(l, b, r, t);
  const engine::Vec2 lo = n.localToWorld({l, b}), hi = n.localToWorld({r, t});
  return {lo.x, lo.y, hi.x, hi.y};
}
/// A rectangle given in the meter's own pixels (x from its left end, y from its middle).
Rect onMeter(const engine::Node& meter, float l, float b, float r, float t) {
  float ml, mb, mr, mt;
  meter.localRect(ml, mb, mr, mt);
  const engine::Vec2 lo = meter.localToWorld({ml + l, b}), hi = meter.localToWorld({ml + r, t});
  return {lo.x, lo.y, hi.x, hi.y};
}

TEST_F(Play, MeterDotsAndRewardSitInsideTheMeterAtEveryKindAndScreenShape) {
  struct Shape {
    int w, h;
  };
  for (const Shape s : {Shape{1080, 2520}, Shape{720, 1280}, Shape{1536, 2048}}) {
    for (const int kind : {0, 1, 2}) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " kind " + std::to_string(kind));
      setup.screenWidth = s.w;
      setup.screenHeight = s.h;
      GameControl& g = open(3, runLevel(8, 2));
      g.setHitType(kind);
      const int need = tarnvale::hitKindInfo(kind).need;
      playRun(0, need - 1);
      ASSERT_EQ(g.hitDotList.size(), static_cast<size_t>(need - 1));
      const engine::Node& meter = *g.dotBg;
      const float width = meter.size().x;
      const float ringX = width - 30;
      const Rect bar = onMeter(meter, 4, -19, ringX - 29, 19);
      const Rect ring = onMeter(meter, ringX - 29, -29, ringX + 29, 29);
      float previous = -1e9f;
      for (engine::Node* dot : g.hitDotList) {
        const Rect r = worldRect(*dot);
        EXPECT_TRUE(r.inside(bar)) << "dot " << r << " outside the bar " << bar;
        EXPECT_GT(r.l, previous) << "dots overlap";
        previous = r.r;
      }
      // The slot of the match that fills the meter (its dot shows for the frame of the fill).
      const float lastX = tarnvale::meterDotX(kind, need - 1);
      const Rect last = onMeter(meter, lastX - 12, -12, lastX + 12, 12);
      EXPECT_TRUE(last.inside(bar)) << "last slot " << last << " outside the bar " << bar;
      EXPECT_GT(last.l, previous) << "the last slot overlaps the dot before it";
      const Rect icon = worldRect(*g.hitReward);
      EXPECT_TRUE(icon.inside(ring)) << "reward icon " << icon << " outside the ring " << ring;
      TearDown();
      SetUp();
    }
  }
}

}  // namespace
}  // namespace roundtest

namespace roundtest {
namespace {

std::string earnedShown(GameControl& g) {
  if (!g.earnedText->activeInHierarchy()) return "";
  return g.earnedText->getComponent<engine::Text>()->text();
}

// The coins of each play fly up to the coin counter, and the figure under it counts them as
// they land: not before, and all of them once they are down. The result screen's credit
// then turns them into the balance.
TEST_F(Play, CoinsOfPlaysCountUpUnderTheCounterAsTheyLand) {
  GameControl& g = open(3, runLevel(4, 2));
  EXPECT_EQ(earnedShown(g), "");
  ASSERT_TRUE(tap(0));
  run(0.3);
  EXPECT_EQ(earnedShown(g), "") << "the coin is still on its way";
  run(0.4);
  EXPECT_EQ(earnedShown(g), "+1");
  ASSERT_TRUE(tap(1));
  settle();
  ASSERT_TRUE(tap(2));
  settle();
  run(0.8);
  EXPECT_EQ(earnedShown(g), "+" + std::to_string(g.totalMatchNum));
  EXPECT_EQ(g.landedCoins, 1 + 2 + 3);
  // The balance itself is untouched until the round pays.
  EXPECT_EQ(g.coinText->getComponent<engine::Text>()->text(), tarnvale::Utils::FormatMoney(data().coin));

  data().coin += g.totalMatchNum;  // what a result screen credits
  g.roundCoinsPaid();
  EXPECT_EQ(earnedShown(g), "");
  EXPECT_EQ(g.coinText->getComponent<engine::Text>()->text(), tarnvale::Utils::FormatMoney(data().coin));
}

TEST_F(Play, APlayerWithCoinsSeesTheirBalanceAndNoMeterOnTheRoundsFirstFrame) {
  data().coin = 4321;
  data().curlevel = 3;
  makeEngine();
  eng->resources().putText("Maps/map3", runLevel(4, 2));
  eng->scenes().load("GameScene");
  eng->step(1.0f / 60);  // the frame that builds the scene draws before the round is set up
  GameControl* g = tarnvale::ConstValue::gameControl.get();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->coinText->getComponent<engine::Text>()->text(), "4,321");
  EXPECT_FALSE(g->dotBg->activeInHierarchy()) << "a meter of no chosen kind shows";
  eng->step(1.0f / 60);
  EXPECT_TRUE(g->dotBg->activeInHierarchy());
  EXPECT_EQ(g->dotBg->getComponent<engine::Image>()->sprite(), g->dotBgSf[static_cast<size_t>(g->hitType)]);
}

}  // namespace
}  // namespace roundtest
