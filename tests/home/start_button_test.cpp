// The start button: a life, or the level's price in coins when no life is left, then the
// round; too few coins spend nothing and show the shop page.
#include "home/HomeFixture.h"

#include "engine/ui/ScrollView.h"
#include "game/table/GameConfig.h"

namespace hometest {
namespace {

TEST_F(Home, StartButtonSpendsALifeOrTheLevelsPrice) {
  const int cost = tarnvale::GameConfig::getCostByLv(25);
  struct Case {
    int life, coin;
    int lifeAfter, coinAfter;
    bool entersRound;
  };
  const Case cases[] = {
      {1, 0, 0, 0, true},              // the last life; the button then shows the price
      {0, cost, 0, 0, true},           // exactly the price
      {0, cost - 1, 0, cost - 1, false},  // one coin short: nothing spent, the shop page
  };
  for (const Case& c : cases) {
    SetUp();
    data().curlevel = 25;
    data().life = c.life;
    data().coin = c.coin;
    texts["data/lv_da_21_50"] = pageJson(31);
    texts["Maps/map25"] = kLevel;
    openHome();
    SCOPED_TRACE("life " + std::to_string(c.life) + ", coins " + std::to_string(c.coin));
    ASSERT_TRUE(driver->tap("MainScene/PageView/content/page1/mainUi/startBtn"));
    EXPECT_EQ(data().life, c.lifeAfter);
    EXPECT_EQ(data().coin, c.coinAfter);
    EXPECT_TRUE(home()->startBtn->find("costNode")->activeSelf());
    EXPECT_EQ(textOf(home()->startBtn->find("costNode/cost")), std::to_string(cost));
    // A second tap while the cover fades in pays nothing more.
    driver->tap("MainScene/PageView/content/page1/mainUi/startBtn");
    EXPECT_EQ(data().coin, c.coinAfter);
    driver->advance(1.0f);
    EXPECT_EQ(eng->scenes().current(), c.entersRound ? "GameScene" : "MainScene");
    if (!c.entersRound) {
      EXPECT_NEAR(pages()->rect->normalizedPosition(), 0, 1e-4);
      EXPECT_TRUE(driver->find("MainScene/bottomBg/select0")->activeSelf());
    }
    TearDown();
  }
}

TEST_F(Home, ButtonsOfWindowsNotInTheGameYetOnlySaySo) {
  data().curlevel = 25;
  texts["data/lv_da_21_50"] = pageJson(31);
  openHome();
  const std::pair<const char*, const char*> buttons[] = {
      {"MainScene/PageView/content/page1/harvestBtn", "\"Prefabs/harvest\""},
      {"MainScene/PageView/content/page1/starCheckBtn", "\"Prefabs/starReward\""},
      {"MainScene/PageView/content/page1/taskBtn", "\"Prefabs/page4\""},
      {"MainScene/topBg/lifeBtn", "\"package/freeplay\""},
  };
  for (const auto& [button, window] : buttons) {
    ASSERT_TRUE(driver->tap(button)) << button;
    EXPECT_EQ(log.count({window, "nothing opens"}), 1) << button;
  }
  driver->advance(0.5f);
  EXPECT_EQ(home()->node().childCount(), 7);  // no window was added to the screen
  EXPECT_EQ(eng->scenes().current(), "MainScene");
}

}  // namespace
}  // namespace hometest
