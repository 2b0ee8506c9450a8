// The reward popup on the home screen: what it credits and when it is saved, how its items
// stand, the coin flight counting the counters up with the top bar's slide, the other
// rewards hopping away, and the callback: once, at its time, and never for a popup the
// player left. Records are read back from the data folder as the next launch reads them.
#include "home/HomeFixture.h"

#include "engine/tween/TweenManager.h"
#include "game/rewards/MyReward.h"
#include "support/TempDir.h"

namespace hometest {
namespace {

using tarnvale::MyReward;
using tarnvale::RewardList;

class Popup : public Home {
 protected:
  void SetUp() override {
    Home::SetUp();
    recordsOnDisk();
  }
  /// The next case of a table: a new launch on an empty data folder.
  void restart() {
    relaunch();
    called = 0;
  }

  /// The records as the next launch reads them.
  tarnvale::GameData saved() {
    tarnvale::GameData d;
    const auto file = tarnvale::loadGameDataFile(dataDir() / "game_data.fun");
    if (file.record) d = *file.record;
    return d;
  }

  /// A popup with `list` and a callback that counts its calls.
  MyReward* give(const RewardList& list) {
    MyReward* r = MyReward::give(list, [this] { ++called; });
    EXPECT_NE(r, nullptr);
    return r;
  }

  std::string coinText() const { return textOf(home()->coinText); }
  engine::Node* popupNode() const { return driver->find("MainScene/reward"); }

  int called = 0;
};

TEST_F(Popup, CreditsAndSavesTheWholeListTheMomentItIsGiven) {
  struct Case {
    const char* name;
    RewardList list;
    int coin, life, wild, back, add5;
    int items;
  };
  const Case cases[] = {
      {"coins", {{0, 125}}, 125, 0, 0, 0, 0, 1},
      {"lives", {{1, 20}}, 0, 20, 0, 0, 0, 1},
      {"an offer's bundle", {{0, 30000}, {2, 2}, {3, 2}, {4, 2}}, 30000, 0, 2, 2, 2, 4},
      {"every kind", {{4, 5}, {3, 10}, {2, 5}, {1, 5}, {0, 500000}}, 500000, 5, 5, 10, 5, 5},
      // What no caller should pass is left out, never taken from the player.
      {"unknown kind, nothing, a debt, a repeat", {{7, 50}, {1, 0}, {0, -300}, {2, 1}, {2, 9}}, 0, 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    openHome();
    MyReward* r = give(c.list);
    ASSERT_NE(r, nullptr);
    // Credited and saved in the same step, before the popup has drawn a frame.
    for (const tarnvale::GameData& d : {data(), saved()}) {
      EXPECT_EQ(d.coin, c.coin);
      EXPECT_EQ(d.life, c.life);
      EXPECT_EQ(d.tool_wild, c.wild);
      EXPECT_EQ(d.tool_back, c.back);
      EXPECT_EQ(d.tool_add5, c.add5);
    }
    EXPECT_EQ(r->count, c.items);
    EXPECT_EQ(r->rewardLists.size(), static_cast<size_t>(c.items));
    driver->frame();
    EXPECT_FALSE(r->rewardItem->activeSelf()) << "the item template hides once the popup shows";
  }
}

TEST_F(Popup, SecondListAndHugeAmountsNeverPayTwiceNorWrapTheBalance) {
  data().coin = 999'000'000;
  openHome();
  MyReward* r = give({{0, 5'000'000}});
  r->SetReward({{0, 1000}, {1, 3}});
  EXPECT_EQ(saved().coin, 1'000'000'000) << "held at the largest balance a save may hold";
  EXPECT_EQ(saved().life, 0) << "the second list is not paid";
  EXPECT_EQ(log.countWith({"second reward list"}), 1);
}

TEST_F(Popup, ItemsStandInRowsByHowManyThereAre) {
  using engine::Vec3;
  const std::vector<std::vector<Vec3>> expected = {
      {{0, 60, 0}},
      {{-100, 60, 0}, {100, 60, 0}},
      {{-200, 60, 0}, {0, 60, 0}, {200, 60, 0}},
      {{-100, 180, 0}, {100, 180, 0}, {-100, -80, 0}, {100, -80, 0}},
      {{-200, 180, 0}, {0, 180, 0}, {200, 180, 0}, {-100, -80, 0}, {100, -80, 0}},
      {{0, 60, 0}, {0, 60, 0}, {0, 60, 0}, {0, 60, 0}, {0, 60, 0}, {0, 60, 0}},
  };
  for (size_t n = 1; n <= expected.size(); ++n)
    for (size_t i = 0; i < n; ++i) {
      const Vec3 p = MyReward::itemPosition(static_cast<int>(n), static_cast<int>(i));
      EXPECT_EQ(p.x, expected[n - 1][i].x) << n << " items, item " << i;
      EXPECT_EQ(p.y, expected[n - 1][i].y) << n << " items, item " << i;
    }
  // The popup lays its items out so: four as two rows of two.
  openHome();
  MyReward* r = give({{0, 1}, {2, 1}, {3, 1}, {4, 1}});
  ASSERT_EQ(r->rewardLists.size(), 4u);
  EXPECT_EQ(r->rewardLists[2].get()->localPosition().y, -80);
  EXPECT_EQ(textOf(r->rewardLists[0].get()->find("num")), "+1");
  EXPECT_EQ(spriteOf(r->rewardLists[3].get()->find("icon")), "ui/reward/add5");
}

TEST_F(Popup, CoinsFlyInTenStepsThatEndAtTheSavedBalance) {
  data().coin = 1000;
  openHome();
  const int barIndex = home()->topBg->siblingIndex();
  MyReward* r = give({{0, 125}});
  EXPECT_EQ(textOf(r->rewardLists[0].get()->find("num")), "+125");
  EXPECT_EQ(coinText(), "1,000") << "the counter waits for the coins";
  driver->advance(0.6f);  // the button pops in
  ASSERT_TRUE(driver->tap("MainScene/reward/claimBtn"));
  engine::Node* bar = home()->topBg;
  EXPECT_GT(bar->siblingIndex(), popupNode()->siblingIndex()) << "drawn above the screen and the popup";

  // Coin j's timeline ends at j x 0.1 + 1.0 s after the press: 12 a coin, the last 17.
  std::vector<std::string> seen;
  for (int step = 0; step < 240 && r && seen.size() < 10; ++step) {
    driver->frame();
    const std::string t = coinText();
    if (seen.empty() ? t != "1,000" : t != seen.back()) seen.push_back(t);
    if (step == 20) {
      EXPECT_NEAR(bar->localPosition().y, 640, 0.5f) << "the bar slid down";
    }
  }
  const std::vector<std::string> counted = {"1,012", "1,024", "1,036", "1,048", "1,060",
                                            "1,072", "1,084", "1,096", "1,108", "1,125"};
  EXPECT_EQ(seen, counted);
  EXPECT_EQ(called, 0) << "the bar slides back first";
  driver->advance(0.5f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(popupNode(), nullptr);
  EXPECT_EQ(bar->siblingIndex(), barIndex) << "back in its place";
  EXPECT_NEAR(bar->localPosition().y, 640, 0.01f);
  EXPECT_EQ(saved().coin, 1125);
  driver->advance(3);
  EXPECT_EQ(called, 1);
}

TEST_F(Popup, LivesHopAwayAndTheCallbackComesOneSecondAfterTheClaim) {
  openHome();
  MyReward* r = give({{1, 20}});
  EXPECT_EQ(data().life, 20);
  EXPECT_EQ(textOf(home()->lifeText), "0") << "the counter is redrawn on the claim";
  driver->advance(0.5f);
  r->close();
  EXPECT_EQ(textOf(home()->lifeText), "20");
  r->close();  // a second press does nothing
  driver->advance(0.95f);
  EXPECT_EQ(called, 0);
  EXPECT_LT(r->rewardLists[0].get()->localScale().x, 0.5f) << "the item shrank on its way up";
  driver->advance(0.1f);
  EXPECT_EQ(called, 1);
  driver->frame();
  EXPECT_EQ(popupNode(), nullptr);
}

TEST_F(Popup, ClosedAtTheEarliestMomentItStillPaysOnceAndCallsBackOnce) {
  openHome();
  MyReward* r = give({{0, 300}, {2, 1}});
  r->close();  // in the step that made it
  r->close();
  EXPECT_EQ(saved().coin, 300);
  EXPECT_EQ(saved().tool_wild, 1);
  driver->advance(4);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(popupNode(), nullptr);
  EXPECT_EQ(coinText(), "300");
  EXPECT_EQ(saved().coin, 300);
}

TEST_F(Popup, LeavingTheScreenMidFlightLosesOnlyTheAnimation) {
  struct Case {
    const char* name;
    bool sceneChange;  // else the whole game goes (the engine torn down)
  };
  for (const Case& c : {Case{"scene change", true}, Case{"game closed", false}}) {
    SCOPED_TRACE(c.name);
    restart();
    data().coin = 50;
    openHome();
    MyReward* r = give({{0, 1000}, {1, 2}});
    driver->advance(0.4f);
    r->close();
    driver->advance(1.3f);  // a few coins have landed
    EXPECT_NE(coinText(), "50");
    if (c.sceneChange) {
      eng->scenes().load("GameScene");
      driver->advance(1.5f);
      EXPECT_EQ(called, 0) << "nobody waits for the popup of a screen that is gone";
    } else {
      driver.reset();
      eng.reset();
    }
    EXPECT_EQ(saved().coin, 1050);
    EXPECT_EQ(saved().life, 2);
    EXPECT_EQ(called, 0);
  }
}

TEST_F(Popup, WithoutAScreenTheRewardIsStillPaidAndTheCallerGoesOn) {
  openHome();
  engine::Node* elsewhere = eng->world().createNode("elsewhere");
  eng->resources().putText(MyReward::kTemplate, R"({"name": "reward"})");  // a template without its controller
  EXPECT_EQ(MyReward::give(
                {{0, 40}, {3, 1}}, [this] { ++called; }, elsewhere),
            nullptr);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(saved().coin, 40);
  EXPECT_EQ(saved().tool_back, 1);
  EXPECT_EQ(coinText(), "40");
}

}  // namespace
}  // namespace hometest
