// The in-round guide: the step sequences of levels 1, 2 and 10, the tapped steps of levels
// 30 to 90, the tool tips leaving the count alone, and the screen-shape correction.
#include "RoundFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace roundtest {
namespace {

using namespace tarnvale::CardSpecial;
using tarnvale::GradeCtrl;

/// Six uncovered cards 2..7 and a frozen card that stays; the first waste is the A of Spades.
std::string sixInARow() {
  std::vector<C> cards;
  for (int i = 0; i < 6; ++i) cards.emplace_back(i + 2, i % 2 + 1);
  cards.emplace_back(7, 1, Ice, std::vector<int>{}, 300.0f, -250.0f);
  return level(cards, 3, {"2#40"});
}

class Guide : public Round {
 protected:
  tarnvale::GameGrade& grade() { return *game().gameGrade; }
  GradeCtrl* tip() { return grade().gradeTip.get(); }
  bool tipShown() { return tip() && tip()->node().activeInHierarchy(); }
  bool tipTappable() {
    auto* b = tip() ? tip()->panel->getComponent<engine::Button>() : nullptr;
    return b && b->interactable();
  }
  std::string tipText() { return tip()->text->getComponent<engine::Text>()->text(); }
  bool inFrontOfPanel(Card* c) {
    return c->node().siblingIndex() > game().gamePanel->siblingIndex();
  }
};

TEST_F(Guide, LevelOneStepsOnTheFirstSecondAndFourthCard) {
  GameControl& g = open(1, sixInARow());
  EXPECT_EQ(grade().gradeStep, 1);
  EXPECT_TRUE(g.GuideSwitch);
  EXPECT_TRUE(tipShown());
  EXPECT_TRUE(log.has("CloudEvent guide_lv1_1"));
  EXPECT_TRUE(g.gamePanel->activeSelf());
  EXPECT_TRUE(inFrontOfPanel(board(0)));
  EXPECT_FLOAT_EQ(tip()->maskObject->localPosition().x, -56);

  ASSERT_TRUE(tap(0));
  EXPECT_TRUE(g.gamePanel->activeSelf());  // raised again for the next step
  run(0.59);
  EXPECT_EQ(grade().gradeStep, 1);
  run(0.02);
  EXPECT_EQ(grade().gradeStep, 2);
  EXPECT_TRUE(log.has("CloudEvent guide_lv1_2"));
  EXPECT_FLOAT_EQ(tip()->maskObject->localPosition().x, 41);
  settle();

  ASSERT_TRUE(tap(1));  // the second card only moves the count
  EXPECT_EQ(grade().gradeStep, 3);
  EXPECT_FALSE(g.gamePanel->activeSelf());
  settle();
  EXPECT_FALSE(log.has("guide_lv1_nocard3"));

  ASSERT_TRUE(tap(2));
  run(0.61);
  EXPECT_EQ(grade().gradeStep, 4);
  EXPECT_TRUE(log.has("CloudEvent guide_lv1_nocard3"));
  EXPECT_EQ(tipText(), "No matches left. Draw a new card!");
  EXPECT_EQ(top()->node().siblingIndex(), g.gameNode->childCount() - 1);
  settle();

  // A tool tip shows its own text but leaves the sequence where it was.
  g.gameGrade->showAdd5Tip();
  EXPECT_EQ(grade().gradeStep, 4);
  EXPECT_TRUE(log.has("CloudEvent guide_+5card"));
}

TEST_F(Guide, LevelTwoCountsThenShowsTheMeterAndItsReward) {
  GameControl& g = open(2, sixInARow());
  EXPECT_EQ(grade().gradeStep, 1);
  EXPECT_TRUE(g.GuideSwitch);
  EXPECT_EQ(tip(), nullptr);
  ASSERT_TRUE(tap(0));
  settle();
  EXPECT_EQ(grade().gradeStep, 2);
  ASSERT_TRUE(tap(1));
  run(0.61);
  EXPECT_EQ(grade().gradeStep, 3);
  EXPECT_TRUE(log.has("CloudEvent guide_lv2_combo1"));
  EXPECT_EQ(tipText(), "Fill your Combo Meter and earn coins!");
  ASSERT_TRUE(tipTappable());
  tip()->PanelClick();  // a tap anywhere ends the step
  step(1.0f / 60);
  EXPECT_EQ(tip(), nullptr);
  EXPECT_FALSE(g.gamePanel->activeSelf());
  settle();
  ASSERT_TRUE(tap(2));
  settle();
  EXPECT_EQ(grade().gradeStep, 4);
  ASSERT_TRUE(tap(3));
  // The fourth card shows its step at once, without the round's blocking panel.
  EXPECT_EQ(grade().gradeStep, 5);
  EXPECT_TRUE(log.has("CloudEvent guide_lv2_combo2"));
  EXPECT_EQ(tipText(), "You won a Gold Combo reward!");
  EXPECT_FALSE(g.gamePanel->activeSelf());
  EXPECT_TRUE(tipTappable());
  EXPECT_FALSE(tip()->jiantou->activeSelf());
  settle();
}

TEST_F(Guide, LevelTenGuidesUntilTheFirstCardLeaves) {
  GameControl& g = open(10, sixInARow());
  EXPECT_EQ(grade().gradeStep, 1);
  EXPECT_TRUE(g.GuideSwitch);
  EXPECT_TRUE(log.has("CloudEvent guide_lv10_AKcard"));
  EXPECT_EQ(tipText(), "This card represents \"A\" and \"K\" at the same time. Try to collect them!");
  EXPECT_FALSE(tipTappable());
  Card* c = g.GetCanPickCard();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(inFrontOfPanel(c));
  ASSERT_TRUE(c->clickEvent());
  EXPECT_FALSE(g.GuideSwitch);
  EXPECT_EQ(grade().gradeStep, 2);
  EXPECT_FALSE(tipShown());
}

TEST_F(Guide, FeatureLevelsShowTheirStepAtTheDealUntilTapped) {
  struct Case {
    int level;
    const char* text;
    const char* event;
  };
  const Case cases[] = {
      {30, "Find the hidden hammer card to break the ice card! ", "guide_lv30_icecard"},
      {50, "A wild card on the board can be played with any card.", "guide_lv50_wildcard"},
      {70, "Play the Color Card with a card of the same color.", "guide_lv70_colorcard"},
      {90, " Play the Colored Wildcard with any card of the same color.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const size_t before = log.lines.size();
    GameControl& g = open(c.level, sixInARow());
    EXPECT_EQ(grade().gradeStep, 1);
    EXPECT_EQ(tipText(), c.text);
    EXPECT_TRUE(tipTappable());
    EXPECT_TRUE(g.gamePanel->activeSelf());
    int events = 0;
    for (size_t i = before; i < log.lines.size(); ++i) events += log.lines[i].rfind("CloudEvent guide_", 0) == 0;
    EXPECT_EQ(events, c.event ? 1 : 0);
    if (c.event) {
      EXPECT_TRUE(log.has(std::string("CloudEvent ") + c.event));
    }
    tip()->PanelClick();
    EXPECT_FALSE(g.gamePanel->activeSelf());
    step(1.0f / 60);
    EXPECT_EQ(tip(), nullptr);
  }
}

TEST_F(Guide, ScreenShapeCorrectionOnNarrowScreens) {
  screenWidth = 1080;
  screenHeight = 2340;
  GameControl& g = open(30, sixInARow());
  const engine::Vec2 p = g.gameGrade->getActualPoint({12, -491});
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_NEAR(p.y, -579.13f, 0.01f);
  EXPECT_NEAR(tip()->node().localScale().x, 0.8205f, 0.001f);
  // The table shrinks to the width and the stock row moves down.
  EXPECT_NEAR(g.gameNode->localScale().x, 0.8205f, 0.001f);
  EXPECT_NEAR(g.curPosY, -640.0f / 0.8205128f + 170.0f, 0.01f);

  screenWidth = 720;
  screenHeight = 1280;
  GameControl& h = open(30, sixInARow());
  EXPECT_FLOAT_EQ(h.gameGrade->getActualPoint({12, -491}).y, -491);
  EXPECT_FLOAT_EQ(tip()->node().localScale().x, 1);
  EXPECT_FLOAT_EQ(h.curPosY, -470);
}

}  // namespace
}  // namespace roundtest
