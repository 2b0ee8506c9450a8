// The level map on its own: which page shows a level, and the strip coming back to the
// current level after the player has dragged it away.
#include "home/HomeFixture.h"

#include "engine/ui/ScrollView.h"
#include "game/map/LevelPages.h"

namespace hometest {
namespace {

TEST(LevelPages, ALevelShowsOnTheFirstOpenPageThatReachesPastIt) {
  struct Case {
    int curLevel, mapIndex, page;
  };
  const Case cases[] = {
      {0, 0, 0},      // level 1
      {19, 0, 0},     // level 20 ends page 0 while its chest is closed
      {19, 1, 1},     // and starts page 1 once it is open
      {20, 0, 1},     // level 21 is only on page 1
      {999, 14, 14},  // level 1000 on the last page
      {1000, 14, -1}  // past the last page with its chest still closed: none
  };
  for (const Case& c : cases)
    EXPECT_EQ(tarnvale::pageForLevel(c.curLevel, c.mapIndex), c.page)
        << "level index " << c.curLevel << ", page " << c.mapIndex;
  int items = 0;
  for (const auto& p : tarnvale::kMapPages) items += p.levelCount() - 1;
  EXPECT_EQ(items + 1, 1000);  // every level once, the shared ends counted once
}

TEST_F(Home, DraggedStripGlidesBackAfterFiveIdleSeconds) {
  data().curlevel = 5;
  texts["data/lv_da_1_20"] = pageJson(20, {}, {4});
  openHome();
  tarnvale::LevelScroll* strip = map();
  const float home = strip->targethorizontal;
  EXPECT_NEAR(home, 4 / (20 - 5.8f) - 0.02f, 1e-5);
  EXPECT_NEAR(strip->scroll->normalizedPosition(), home, 1e-4);
  EXPECT_EQ(spriteOf(this->home()->startBtn), "map/start_hard");  // level 5 is a hard one

  driver->advance(1.5f);  // the first glide has settled
  driver->drag({150, -130}, {-150, -130}, 0.2f);
  driver->advance(3.0f);
  const float away = strip->scroll->normalizedPosition();
  EXPECT_GT(away, home + 0.1f);
  EXPECT_TRUE(strip->isAudo);
  driver->advance(1.5f);
  EXPECT_NEAR(strip->scroll->normalizedPosition(), away, 0.01f);  // still idling
  driver->advance(2.5f);
  EXPECT_NEAR(strip->scroll->normalizedPosition(), home, 0.01f);
  EXPECT_FALSE(strip->isAudo);
}

// Regression: every visit in the champion mode runs the after-win step, and a visit without
// a win used to leave the input-blocking panel up for good.
TEST_F(Home, ChampionVisitWithoutAWinLeavesTheScreenUsable) {
  info().mapIndex = 15;
  data().championLevel = 7;
  data().life = 1;
  openHome();
  EXPECT_TRUE(tarnvale::ConstValue::isChamption);
  EXPECT_EQ(textOf(home()->lvText), "7");
  EXPECT_EQ(spriteOf(home()->startBtn), "map/start_champ");
  driver->advance(1.0f);
  EXPECT_FALSE(home()->panel->activeSelf());
  EXPECT_EQ(textOf(home()->lvText), "7");
  EXPECT_TRUE(driver->tap("MainScene/PageView/content/page1/mainUi/startBtn"));
  EXPECT_EQ(data().life, 0);
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

struct Box {
  float l, b, r, t;
};
Box boxOf(const engine::Node* n) {
  float l, b, r, t;
  n->localRect(l, b, r, t);
  const engine::Vec2 p0 = n->localToWorld({l, b}), p1 = n->localToWorld({r, t});
  return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}

// The screen shapes the map is checked at: 9:16, 9:19.5, 9:21 and the tablet's 3:4.
struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{720, 1280}, {1080, 2340}, {1080, 2520}, {1536, 2048}};

// The band reads as a map at every shape: a button the band's end cuts has faded away
// instead of showing as half a disc, a button well inside is whole, and no reward bubble
// sits on a level number.
TEST_F(Home, TheBandsEndsFadeItsButtonsAndNoRewardCoversALevelNumber) {
  for (const Shape& shape : kShapes) {
    for (int level : {12, 14, 3}) {
      SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " level " + std::to_string(level));
      relaunchAt(shape.w, shape.h);
      data().curlevel = level;
      openHome();
      driver->advance(1.5f);  // the strip has glided to the level
      const Box view = boxOf(&map()->node());
      int cut = 0, bubbles = 0;
      for (int i = 0; i < static_cast<int>(map()->btnLists.size()); ++i) {
        engine::Node* btn = map()->button(i);
        ASSERT_NE(btn, nullptr);
        const Box b = boxOf(btn);
        const bool outside = b.r <= view.l || b.l >= view.r;
        const bool halfShown = !outside && (b.l < view.l || b.r > view.r);
        const float step = (b.r - b.l) / 54 * 10;  // 10 button points inside
        const bool wellInside = b.l >= view.l + step && b.r <= view.r - step;
        if (halfShown) {
          ++cut;
          EXPECT_LT(btn->color().a, 0.5f) << "button " << i << " is cut by the band's end";
        }
        if (wellInside) {
          EXPECT_FLOAT_EQ(btn->color().a, 1) << "button " << i;
        }
        engine::Node* icon = btn->childNamed("jiangli");
        engine::Node* label = btn->childNamed("Text");
        if (!icon || !label || !wellInside) continue;
        ++bubbles;
        const auto* text = label->getComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        // The number's glyphs stand about half the font size above the label's centre.
        const float k = (b.r - b.l) / 54;
        const float numberTop = label->worldPosition().y + 0.5f * static_cast<float>(text->fontSize()) * k;
        EXPECT_GE(boxOf(icon).b, numberTop - 0.5f) << "the reward bubble of button " << i << " covers its number";
      }
      EXPECT_GT(cut + bubbles, 0) << "the case shows neither an end nor a bubble";
    }
  }
}

// The settings corner folds out in a row under the top bar: none of its buttons lies on
// the missions button, at any screen shape.
TEST_F(Home, TheSettingsFoldOutLeavesTheMissionsButtonClear) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    relaunchAt(shape.w, shape.h);
    data().curlevel = 12;
    openHome();
    ASSERT_TRUE(driver->tap("MainScene/topBg/setting/setBtn"));
    driver->advance(0.5f);
    engine::Node* missions = driver->find("MainScene/PageView/content/page1/taskBtn");
    ASSERT_NE(missions, nullptr);
    const Box m = boxOf(missions);
    for (const char* name : {"musiceBtn", "soundBtn", "quitBtn"}) {
      engine::Node* b = driver->find(std::string("MainScene/topBg/setting/") + name);
      ASSERT_NE(b, nullptr);
      ASSERT_TRUE(b->activeInHierarchy()) << name;
      const Box r = boxOf(b);
      EXPECT_FALSE(r.l < m.r && m.l < r.r && r.b < m.t && m.b < r.t) << name << " covers the missions button";
      const float halfW = 640.0f * static_cast<float>(shape.w) / static_cast<float>(shape.h);
      EXPECT_TRUE(r.l >= -halfW && r.r <= halfW) << name << " is off the screen";
    }
  }
}

// The map page's backdrop grows to a tall screen's height and so gets wider than its page;
// the shop page to its left is drawn first, so the backdrop must not reach into it (it once
// covered the shop's right edge at 1080x2340). It still covers its own page top to bottom.
TEST_F(Home, TheMapBackdropStaysOffTheShopPageAtEveryShape) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    relaunchAt(shape.w, shape.h);
    openHome();
    driver->advance(0.5f);
    engine::Node* page = driver->find("MainScene/PageView/content/page1");
    engine::Node* bg = driver->find("MainScene/PageView/content/page1/bg");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(bg, nullptr);
    const Box p = boxOf(page), b = boxOf(bg);
    EXPECT_GE(b.l, p.l - 0.5f) << "the backdrop reaches into the shop page";
    EXPECT_LE(b.b, p.b + 0.5f);
    EXPECT_GE(b.t, p.t - 0.5f);
  }
}

}  // namespace
}  // namespace hometest
