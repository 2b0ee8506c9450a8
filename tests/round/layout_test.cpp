// The round laid out on the screen shapes players hold, from 9:21 to 3:4, on shipped levels:
// everything on screen, the board inside its area and clear of the bars and the stock row,
// the bars on the screen edges, the classic places at 9:16, and cards at least as large as
// the plain shrink-to-width fit gave them (larger where the board leaves room).
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "RoundFixture.h"
#include "game/table/RoundLayout.h"
#include "game/table/TableGeometry.h"
#include "game/table/TableRules.h"

namespace tarnvale {
std::ostream& operator<<(std::ostream& os, const LayoutRect& r) {
  return os << "[" << r.l << ", " << r.b << " .. " << r.r << ", " << r.t << "]";
}
}  // namespace tarnvale

namespace roundtest {
namespace {

using tarnvale::LayoutRect;

struct Shape {
  const char* name;
  int w, h;
};

LayoutRect boxOf(const engine::Node* n) {
  float l, b, r, t;
  n->localRect(l, b, r, t);
  LayoutRect box{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 c : {engine::Vec2{l, b}, engine::Vec2{r, b}, engine::Vec2{r, t}, engine::Vec2{l, t}}) {
    const engine::Vec2 p = n->localToWorld(c);
    box = {std::min(box.l, p.x), std::min(box.b, p.y), std::max(box.r, p.x), std::max(box.t, p.y)};
  }
  return box;
}

LayoutRect shrunk(LayoutRect r, float by) { return {r.l + by, r.b + by, r.r - by, r.t - by}; }

class Layout : public Round {
 protected:
  GameControl& openShipped(int lv, const Shape& shape) {
    setup.screenWidth = shape.w;
    setup.screenHeight = shape.h;
    data().curlevel = lv;
    makeEngine();
    eng->scenes().load("GameScene");
    step(1.0f / 60);
    settle();
    step(0.5f);  // the wild button's slide-in
    return game();
  }
  /// The width a board card is drawn at, in canvas points.
  float cardWidth() {
    for (auto& ref : game().gameCards)
      if (Card* c = ref.get()) return tarnvale::kCardWidth * c->node().localScale().x * game().gameNode->localScale().x;
    return 0;
  }
};

const Shape kShapes[] = {{"9:21", 1080, 2520}, {"9:19.5", 1080, 2340}, {"9:16", 720, 1280}, {"3:4", 1536, 2048}};

TEST_F(Layout, EveryShapeKeepsBoardStockBarsAndToolsOnScreenAndApart) {
  for (int lv : {1, 30, 355}) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(shape.name) + " level " + std::to_string(lv));
      GameControl& g = openShipped(lv, shape);
      const float w = 1280.0f * static_cast<float>(shape.w) / static_cast<float>(shape.h);
      const LayoutRect screen{-w / 2, -640, w / 2, 640};
      const LayoutRect top = boxOf(g.node().find("topBg"));
      const LayoutRect bottom = boxOf(g.bottomBg());

      // The bars sit on the screen's edges and reach both sides.
      EXPECT_NEAR(bottom.b, -640, 0.5f);
      EXPECT_NEAR(bottom.l, -w / 2, 0.5f);
      EXPECT_NEAR(bottom.r, w / 2, 0.5f);
      if (lv != 1) {
        EXPECT_NEAR(top.t, 640, 0.5f) << "sky above the top bar";
        EXPECT_NEAR(top.l, -w / 2, 0.5f);
        EXPECT_NEAR(top.r, w / 2, 0.5f);
        for (const char* part :
             {"topBg/coin", "topBg/star1", "topBg/star3", "topBg/dotBg", "topBg/dotBg/hitReward", "topBg/setting"})
          EXPECT_TRUE(screen.contains(boxOf(g.node().find(part)))) << part << " " << boxOf(g.node().find(part));
      }

      std::vector<LayoutRect> row;
      for (auto& ref : g.drawCards)
        if (Card* c = ref.get()) row.push_back(boxOf(&c->node()));
      if (Card* c = g.curCard.get()) row.push_back(boxOf(&c->node()));
      ASSERT_FALSE(row.empty());
      for (const LayoutRect& r : row) {
        EXPECT_TRUE(screen.contains(r)) << "stock row card " << r;
        EXPECT_FALSE(shrunk(r, 0.5f).overlaps(bottom)) << "stock row card " << r << " in the bottom bar";
      }
      for (auto& ref : g.gameCards) {
        Card* c = ref.get();
        if (!c) continue;
        const LayoutRect r = boxOf(&c->node());
        EXPECT_TRUE(g.layout().boardArea.contains(r, 1)) << "board card " << r << " outside its area";
        EXPECT_TRUE(screen.contains(r)) << "board card " << r;
        if (lv != 1) {
          EXPECT_FALSE(r.overlaps(top)) << "board card " << r << " under the top bar " << top;
        }
        for (const LayoutRect& s : row) EXPECT_FALSE(r.overlaps(s)) << "board card " << r << " on the stock row " << s;
      }

      // Every tool at its place in the row, on screen and clear of the waste and the stock.
      for (engine::Node* tool : {g.wildBtn, g.undoBtn}) {
        tool->setActive(true);
        const LayoutRect t = boxOf(tool);
        EXPECT_TRUE(screen.contains(t)) << tool->name() << " " << t;
        for (const LayoutRect& s : row) EXPECT_FALSE(t.overlaps(s)) << tool->name() << " " << t << " on " << s;
        tool->setActive(false);
      }
    }
  }
}

TEST_F(Layout, NineBySixteenKeepsTheClassicPlaces) {
  GameControl& g = openShipped(30, kShapes[2]);
  EXPECT_FLOAT_EQ(g.gameNode->localScale().x, 1);
  EXPECT_FLOAT_EQ(g.gameNode->localPosition().y, 0);
  EXPECT_FLOAT_EQ(g.curPosY, -470);
  EXPECT_FLOAT_EQ(g.curPosX, 50);
  EXPECT_FLOAT_EQ(g.stockTopX(), -105);
  EXPECT_FLOAT_EQ(g.bottomBg()->localPosition().y, -590);
  EXPECT_FLOAT_EQ(g.node().find("topBg")->localPosition().y, 580);
  EXPECT_FLOAT_EQ(g.stockX(20, 0), -300);
}

TEST_F(Layout, CardsAreAtLeastAsLargeAsTheShrinkToWidthFitAndLargerWhereTheBoardLeavesRoom) {
  struct Case {
    int level;
    const Shape& shape;
    bool larger;  // the board leaves room: its cards grow past the old fit
  };
  const Case cases[] = {{1, kShapes[0], true},   {1, kShapes[1], true},    {1, kShapes[3], true},
                        {30, kShapes[1], false}, {355, kShapes[0], false}, {355, kShapes[3], false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape.name) + " level " + std::to_string(c.level));
    openShipped(c.level, c.shape);
    const float a = static_cast<float>(c.shape.w) * 1280.0f / (static_cast<float>(c.shape.h) * 720.0f);
    const float before = tarnvale::kCardWidth * std::min(1.0f, a);  // the old fit: shrink to the width
    const float now = cardWidth();
    if (c.larger) {
      EXPECT_GT(now, before * 1.1f) << now << " vs " << before;
    } else {
      EXPECT_GE(now, before - 0.5f) << now << " vs " << before;
    }
  }
}

TEST(RoundLayoutMath, AStockSqueezedByANarrowScreenStillFansAndKeepsItsTopCardLeftOfTheWaste) {
  const tarnvale::RoundLayout lay = tarnvale::layoutRound(1080, 2520, {-120, -100, 120, 300});
  EXPECT_GE(lay.stockSpan, 60);
  EXPECT_LE(lay.stockSpan, tarnvale::kStockSpan);
  EXPECT_LT(lay.stockTopX + tarnvale::kCardWidth / 2, lay.wasteX);
  EXPECT_GE(lay.stockRow.l, -lay.screenWidth / 2);
  EXPECT_FLOAT_EQ(tarnvale::stockSlotX(20, 19, lay.stockTopX, lay.stockSpan), lay.stockTopX);
  EXPECT_NEAR(tarnvale::stockSlotX(20, 0, lay.stockTopX, lay.stockSpan), lay.stockTopX - lay.stockSpan, 0.01f);
}

}  // namespace
}  // namespace roundtest
