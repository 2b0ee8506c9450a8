// The home screen's paged view: where its pages lie, where a drag snaps to, and the bottom
// bar and top bar following the page.
#include "home/HomeFixture.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/ScrollView.h"

namespace hometest {
namespace {

using tarnvale::PageView;

TEST(PageViewSnap, FourPagesAndTheirSnapping) {
  const std::vector<float> pos = PageView::buildPosList(4, 720, 2880);
  ASSERT_EQ(pos.size(), 4u);
  EXPECT_FLOAT_EQ(pos[0], 0);
  EXPECT_FLOAT_EQ(pos[1], 1.0f / 3);
  EXPECT_FLOAT_EQ(pos[2], 2.0f / 3);
  EXPECT_FLOAT_EQ(pos[3], 1);

  struct Case {
    float start, released, sensitivity;
    int page;
  };
  const Case cases[] = {
      {1.0f / 3, 0.40f, 1, 1},  // m = 0.067: lands at 0.467, back to page 1
      {1.0f / 3, 0.40f, 3, 2},  // m = 0.2 passes half a page: 0.40 + 1/6 lands on page 2
      {1.0f / 3, 0.28f, 3, 0},  // the same the other way
      {0, -0.05f, 3, 0},        // pulled past the first page: clamped
      {1, 0.98f, 1, 3},         // a small pull from the last page stays
      {0, 1.0f / 6, 0, 0},      // exactly between two pages: the lower index wins
  };
  for (const Case& c : cases)
    EXPECT_EQ(PageView::snapPage(pos, c.start, c.released, c.sensitivity), c.page)
        << "from " << c.start << " released at " << c.released << " sensitivity " << c.sensitivity;
}

TEST_F(Home, DraggingTheMainPageLeftSnapsToTheAlbumPage) {
  data().curlevel = 5;
  texts["data/lv_da_1_20"] = pageJson(20);
  openHome();
  PageView* view = pages();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->currentPageIndex, 1);
  EXPECT_NEAR(view->rect->normalizedPosition(), 1.0f / 3, 1e-4);
  EXPECT_TRUE(driver->find("MainScene/bottomBg/select1")->activeSelf());

  // 300 points of drag over the background carries on to the next page.
  driver->drag({150, 450}, {-150, 450}, 0.2f);
  driver->advance(0.5f);
  EXPECT_EQ(view->currentPageIndex, 2);
  EXPECT_NEAR(view->rect->normalizedPosition(), 2.0f / 3, 1e-4);
  EXPECT_TRUE(driver->find("MainScene/bottomBg/select2")->activeSelf());
  EXPECT_FALSE(driver->find("MainScene/bottomBg/normal2")->activeSelf());
  EXPECT_TRUE(driver->find("MainScene/bottomBg/normal1")->activeSelf());
  EXPECT_FLOAT_EQ(home()->topBg->localPosition().y, 760);

  // The map tab brings it back, with the top bar.
  ASSERT_TRUE(driver->tap("MainScene/bottomBg/normal1"));
  driver->advance(0.5f);
  EXPECT_NEAR(view->rect->normalizedPosition(), 1.0f / 3, 1e-4);
  EXPECT_TRUE(driver->find("MainScene/bottomBg/select1")->activeSelf());
  EXPECT_FLOAT_EQ(home()->topBg->localPosition().y, 640);

  view->pageTo(7);
  EXPECT_EQ(log.countWith({"页码不存在"}), 1);
  EXPECT_NEAR(view->rect->normalizedPosition(), 1.0f / 3, 1e-4);
}

}  // namespace
}  // namespace hometest
