// The in-round guide: the step sequences of levels 1, 2 and 10, the tapped steps of levels
// 30 to 90, the tool tips leaving the count alone, the screen-shape correction, and every
// step on the shipped levels pointing at what it talks about on a 9:16 and a tall screen.
#include "RoundFixture.h"

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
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
  bool inFrontOfPanel(Card* c) { return c->node().siblingIndex() > game().gamePanel->siblingIndex(); }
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
  ASSERT_TRUE(tapCard(c));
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
  setup.screenWidth = 1080;
  setup.screenHeight = 2340;
  GameControl& g = open(30, sixInARow());
  const engine::Vec2 p = g.gameGrade->getActualPoint({12, -491});
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_NEAR(p.y, -579.13f, 0.01f);
  EXPECT_NEAR(tip()->node().localScale().x, 0.8205f, 0.001f);

  setup.screenWidth = 720;
  setup.screenHeight = 1280;
  GameControl& h = open(30, sixInARow());
  EXPECT_FLOAT_EQ(h.gameGrade->getActualPoint({12, -491}).y, -491);
  EXPECT_FLOAT_EQ(tip()->node().localScale().x, 1);
  EXPECT_FLOAT_EQ(h.curPosY, -470);
}

/// An axis-aligned box on the canvas.
struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box boxOf(const engine::Node* n) {
  float l, b, r, t;
  n->localRect(l, b, r, t);
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 c : {engine::Vec2{l, b}, engine::Vec2{r, b}, engine::Vec2{r, t}, engine::Vec2{l, t}}) {
    const engine::Vec2 w = n->localToWorld(c);
    box = {std::min(box.x0, w.x), std::min(box.y0, w.y), std::max(box.x1, w.x), std::max(box.y1, w.y)};
  }
  return box;
}

/// `world` lies inside the node's own (possibly turned) rectangle, `margin` points in.
bool inside(const engine::Node* n, engine::Vec2 world, float margin = 0) {
  const engine::Vec2 p = n->worldToLocal(world);
  float l, b, r, t;
  n->localRect(l, b, r, t);
  return p.x >= l + margin && p.x <= r - margin && p.y >= b + margin && p.y <= t - margin;
}

/// What the player sees at `world` among `target`'s siblings is `target` itself: no picture
/// drawn after it covers the point (the round's clear input blocker draws nothing).
bool seenAt(const engine::Node* target, engine::Vec2 world) {
  if (!inside(target, world, 4)) return false;
  const engine::Node* parent = target->parent();
  for (int i = target->siblingIndex() + 1; parent && i < parent->childCount(); ++i) {
    const engine::Node* s = parent->child(i);
    if (s->activeInHierarchy() && s->color().a > 0 && s->getComponent<engine::Image>() && inside(s, world))
      return false;
  }
  return true;
}

TEST_F(Guide, EveryStepHighlightsAndPointsAtWhatItNames) {
  // Reached by the player's own taps on the shipped levels.
  auto openShipped = [this](int lv) {
    data().curlevel = lv;
    makeEngine();
    eng->scenes().load("GameScene");
    step(1.0f / 60);
    settle();
  };
  auto playOne = [this] {
    Card* c = game().GetCanPickCard();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(tapCard(c));
  };
  auto faceUp = [this](int kind) -> engine::Node* {
    for (auto& ref : game().gameCards)
      if (Card* c = ref.get(); c && c->m_specialType == kind && c->m_direction == 1) return &c->node();
    return nullptr;
  };
  auto playable = [this]() -> engine::Node* {
    Card* c = game().GetCanPickCard();
    return c ? &c->node() : nullptr;
  };
  struct Case {
    int level;
    const char* step;
    std::function<void()> before, reach;
    std::function<engine::Node*()> target;
    bool arrow = true;
  };
  const auto none = [] {};
  const Case cases[] = {
      {1, "first card", none, none, playable},
      {1, "second card", none,
       [&] {
         playOne();
         run(0.61);
       },
       playable},
      {1, "draw", none,
       [&] {
         playOne();
         run(0.61);
         settle();
         playOne();
         settle();
         playOne();
         run(0.61);
       },
       [this] { return &top()->node(); }},
      {2, "combo meter", none,
       [&] {
         playOne();
         settle();
         playOne();
         run(0.61);
       },
       [this] { return game().dotBg; }},
      {2, "gold combo", none,
       [&] {
         playOne();
         settle();
         playOne();
         run(0.61);
         tip()->PanelClick();
         settle();
         playOne();
         settle();
         playOne();
       },
       [this] { return game().dotBg; }, false},
      {5, "wild tip", none, none, [this] { return game().wildBtn; }},
      {10, "A and K card", none, none, [&] { return faceUp(tarnvale::CardSpecial::Plus + 4); }},
      {15, "+2 tip", none,
       [&] {
         // The card lying on the +2 card is played; the +2 card turns up.
         Card* give = nullptr;
         for (auto& ref : game().gameCards)
           if (Card* c = ref.get(); c && c->m_specialType == Give) give = c;
         ASSERT_NE(give, nullptr);
         ASSERT_FALSE(give->aboveCardLists.empty());
         Card* over = give->aboveCardLists.front().get();
         setWaste(1, over->m_point % 13 + 1);
         ASSERT_TRUE(tapCard(over));
         run(1.0);
       },
       [&] { return faceUp(Give); }},
      {30, "ice card", none, none, [&] { return faceUp(Ice); }},
      {50, "wild card", none, none, [&] { return faceUp(Wild); }},
      {70, "colour card", none, none, [&] { return faceUp(Black); }},
      {90, "coloured wild card", none, none, [&] { return faceUp(Red_Wild); }},
      {3, "undo tip", none,
       [this] {
         ASSERT_TRUE(draw());
         settle();
       },
       [this] { return game().undoBtn; }},
      {3, "+5 tip", [] { data().freeUndo = true; },
       [this] {
         while (top()) {
           ASSERT_TRUE(draw());
           settle();
         }
       },
       [this] { return game().add5Btn; }},
  };
  const struct { int w, h; } screens[] = {{720, 1280}, {1080, 2340}, {1080, 2520}, {1536, 2048}};
  for (const auto& screen : screens)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.level) + " " + c.step + " on " + std::to_string(screen.w) + "x" +
                   std::to_string(screen.h));
      relaunch();
      setup.screenWidth = screen.w;
      setup.screenHeight = screen.h;
      c.before();
      openShipped(c.level);
      c.reach();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(tipShown());
      const engine::Node* target = c.target();
      ASSERT_NE(target, nullptr);
      const Box aim = boxOf(target);

      // The soft window is centred on the target and holds all of it.
      const Box window = boxOf(tip()->maskObject);
      EXPECT_NEAR((window.x0 + window.x1) / 2, (aim.x0 + aim.x1) / 2, 2);
      EXPECT_NEAR((window.y0 + window.y1) / 2, (aim.y0 + aim.y1) / 2, 2);
      EXPECT_TRUE(window.x0 <= aim.x0 && aim.x1 <= window.x1 && window.y0 <= aim.y0 && aim.y1 <= window.y1);

      // The arrow's point is on the target, not on the card or button beside it.
      EXPECT_EQ(tip()->jiantou->activeInHierarchy(), c.arrow);
      if (c.arrow) {
        EXPECT_TRUE(seenAt(target, tip()->jiantou->worldPosition().xy()));
      }

      // The text box is on the screen, whole, and off the target.
      const float halfWidth = std::min(360.0f, 640.0f * static_cast<float>(screen.w) / static_cast<float>(screen.h));
      const Box text = boxOf(tip()->textBg);
      EXPECT_TRUE(text.x0 >= -halfWidth && text.x1 <= halfWidth && text.y0 >= -640 && text.y1 <= 640);
      EXPECT_FALSE(text.overlaps(aim));
      // The first level's steps talk about the board's cards as well: they cover none of them.
      if (c.level == 1)
        for (auto& ref : game().gameCards)
          if (Card* card = ref.get()) {
            EXPECT_FALSE(text.overlaps(boxOf(&card->node()))) << "covers a board card";
          }

      // A tapped step shows its hint on the screen, clear of every card on the table.
      const engine::Node* hint = tip()->node().find("continue");
      ASSERT_NE(hint, nullptr);
      EXPECT_EQ(hint->activeInHierarchy(), tipTappable());
      if (tipTappable()) {
        const Box h = boxOf(hint);
        EXPECT_TRUE(h.y0 >= -640 && h.x0 >= -halfWidth && h.x1 <= halfWidth);
        engine::Node* table = game().gameNode;
        for (int i = 0; i < table->childCount(); ++i)
          if (const engine::Node* n = table->child(i); n->activeInHierarchy() && n->getComponent<Card>()) {
            EXPECT_FALSE(h.overlaps(boxOf(n))) << n->name();
          }
      }
      settle();
    }
}

}  // namespace
}  // namespace roundtest
