// Coming back from a won round: the stars fly into the star chest, the marker hops to the
// next level and pays its reward, the page's chest opens the next page, and past the last
// page the champion mode takes over.
#include "home/HomeFixture.h"

#include <functional>

#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ScrollView.h"
#include "game/table/GameControl.h"
#include "support/TempDir.h"
#include "uikit/HomeWindow.h"

namespace hometest {
namespace {

/// A box window that remembers what the map handed it.
class TestBox : public engine::Component, public tarnvale::HomeWindow {
 public:
  void SetReward(const tarnvale::RewardList& rewards) override { given = rewards; }
  void setCallBack(std::function<void()> cb) override { closed = std::move(cb); }
  static inline tarnvale::RewardList given;
  static inline std::function<void()> closed;
};

class AfterWin : public Home {
 protected:
  /// The home screen as the win screen leaves it: `curlevel` already advanced.
  void comeBackAfterWinning(int wonLevel, int stars) {
    data().curlevel = wonLevel + 1;
    tarnvale::ConstValue::playNext = true;
    tarnvale::ConstValue::starNum = stars;
    openHome();
  }
};

TEST_F(AfterWin, MarkerHopsToTheNextLevelAndPaysItsReward) {
  test::TempDir dir;
  tarnvale::RecordsContext::setDataFolder(dir.path());
  texts["data/lv_da_1_20"] = pageJson(20, {{5, 1}, {6, 3}});
  comeBackAfterWinning(5, 2);

  // The map opens with the marker on the level just won; only later levels show rewards.
  EXPECT_EQ(textOf(home()->lvText), "5");
  EXPECT_EQ(markerIndex(), 4);
  EXPECT_NE(map()->button(5)->childNamed("jiangli"), nullptr);
  EXPECT_NE(map()->button(6)->childNamed("jiangli"), nullptr);
  EXPECT_EQ(spriteOf(map()->button(5)), "map/item_reward_bg");
  EXPECT_EQ(spriteOf(map()->button(4)), "map/item_bg");

  driver->advance(0.55f);  // the sequence starts half a second in
  EXPECT_TRUE(home()->panel->activeSelf());
  EXPECT_FALSE(tarnvale::ConstValue::playNext);
  driver->advance(1.8f);  // two stars: the marker leaves 1.9 s after the start
  EXPECT_EQ(data().stars, 2);
  EXPECT_EQ(textOf(home()->starTxt), "2/20");
  EXPECT_EQ(markerIndex(), 4);
  driver->advance(0.15f);
  EXPECT_EQ(markerIndex(), 5);
  EXPECT_EQ(data().coin, 0);
  driver->advance(0.7f);  // the hop ends and the level's 200 coins are paid
  EXPECT_EQ(data().coin, 200);
  EXPECT_EQ(data().tool_back, 0);
  driver->advance(3.0f);
  EXPECT_EQ(textOf(home()->lvText), "6");
  EXPECT_FALSE(home()->panel->activeSelf());
  EXPECT_EQ(textOf(home()->coinText), "200");
  EXPECT_NE(map()->button(6)->childNamed("jiangli"), nullptr);  // still waiting

  // Both the stars and the reward were saved.
  tarnvale::DataManager::resetForTests();
  EXPECT_EQ(data().coin, 200);
  EXPECT_EQ(data().stars, 2);
}

TEST_F(AfterWin, WinningLevelOneFliesNoStarAndMovesSooner) {
  texts["data/lv_da_1_20"] = pageJson(20);
  comeBackAfterWinning(1, 3);
  EXPECT_EQ(markerIndex(), 0);
  driver->advance(0.75f);
  EXPECT_EQ(markerIndex(), 0);
  driver->advance(0.1f);
  EXPECT_EQ(markerIndex(), 1);
  driver->advance(3.0f);
  EXPECT_EQ(data().stars, 0);
  EXPECT_EQ(textOf(home()->lvText), "2");
}

TEST_F(AfterWin, StarChestFillsToFullAndPulsesOnce) {
  data().stars = 18;
  texts["data/lv_da_1_20"] = pageJson(20);
  comeBackAfterWinning(7, 2);
  EXPECT_FALSE(eng->tweens().isTweening("ChestRepeatTween"));
  driver->advance(5.0f);
  EXPECT_EQ(data().stars, 20);
  EXPECT_EQ(textOf(home()->starTxt), "20/20");
  EXPECT_FLOAT_EQ(home()->starBar->getComponent<engine::Image>()->fillAmount(), 1);
  EXPECT_TRUE(home()->starCheckBtn->find("open")->activeSelf());
  EXPECT_FALSE(home()->starCheckBtn->find("star")->activeSelf());
  EXPECT_TRUE(home()->isStarBoxFinish);

  home()->addStarChest(1);  // 21: still one pulse
  driver->advance(0.1f);
  home()->addStarChest(-20);  // the chest window takes 20
  EXPECT_FALSE(eng->tweens().isTweening("ChestRepeatTween"));
  EXPECT_EQ(textOf(home()->starTxt), "1/20");
  EXPECT_TRUE(home()->starCheckBtn->find("star")->activeSelf());
  home()->addStarChest(19);
  EXPECT_EQ(eng->tweens().kill("ChestRepeatTween"), 1);
}

TEST_F(AfterWin, StreakStartsOnlyOnFridayToSunday) {
  struct Case {
    engine::LocalDateTime day;
    int wonLevel;
    int winCount;
  };
  const Case cases[] = {
      {{2026, 3, 7, 10, 0, 0, 0}, 32, 0},   // Saturday, above level 31: a streak starts
      {{2026, 3, 3, 10, 0, 0, 0}, 32, -1},  // Tuesday: none
      {{2026, 3, 7, 10, 0, 0, 0}, 31, -1},  // curlevel 32 is not above the streak level
  };
  for (const Case& c : cases) {
    SetUp();
    clock.set(c.day);
    texts["data/lv_da_21_50"] = pageJson(31);
    comeBackAfterWinning(c.wonLevel, 1);
    driver->advance(1.0f);
    SCOPED_TRACE("won level " + std::to_string(c.wonLevel));
    EXPECT_EQ(info().winCount, c.winCount);
    EXPECT_EQ(info().winStreakTime != -1, c.winCount == 0);
    // A started streak opens its window (only its frame for now), and the sequence waits
    // for it to close; without one the sequence goes straight on.
    const bool opened = c.winCount == 0;
    EXPECT_EQ(driver->find("MainScene/winstreak") != nullptr, opened);
    driver->advance(3.0f);
    EXPECT_EQ(textOf(home()->lvText), std::to_string(opened ? c.wonLevel : c.wonLevel + 1));
    if (opened) {
      ASSERT_TRUE(driver->tap("MainScene/winstreak/bg/closeBtn"));
      driver->advance(3.5f);
      EXPECT_EQ(textOf(home()->lvText), std::to_string(c.wonLevel + 1));
    }
    TearDown();
  }
}

TEST_F(AfterWin, ChestOnLevelTwentyOpensTheNextPage) {
  texts["data/lv_da_1_20"] = pageJson(20, {{19, 10}});
  texts["data/lv_da_21_50"] = pageJson(31, {{1, 2}});
  comeBackAfterWinning(19, 3);
  EXPECT_EQ(markerIndex(), 18);
  EXPECT_EQ(spriteOf(map()->button(19)->childNamed("jiangli")), "map/chest");

  driver->advance(6.0f);
  // The box window has credited the chest; the page opens once the window has closed.
  ASSERT_NE(driver->find("MainScene/boxReward"), nullptr);
  EXPECT_EQ(data().coin, 500);
  EXPECT_EQ(data().life, 1);
  EXPECT_EQ(data().tool_wild, 1);
  EXPECT_EQ(info().mapIndex, 1) << "saved open with the payment";
  EXPECT_EQ(map()->startLv, 0) << "shown once the box has closed";
  ASSERT_TRUE(driver->tap("MainScene/boxReward/sheet/okBtn"));
  driver->advance(1.0f + 1.1f);  // the window shrinks away, then the page opens
  EXPECT_EQ(driver->find("MainScene/boxReward"), nullptr);
  EXPECT_EQ(info().mapIndex, 1);
  EXPECT_EQ(data().coin, 500) << "paid once";
  EXPECT_EQ(map()->startLv, 19);
  EXPECT_EQ(map()->levelCount, 31);
  ASSERT_EQ(map()->btnLists.size(), 31u);
  EXPECT_EQ(textOf(map()->button(0)->childNamed("Text")), "20");
  EXPECT_EQ(markerIndex(), 0);
  EXPECT_NE(map()->button(1)->childNamed("jiangli"), nullptr);
  EXPECT_EQ(map()->scroll->content()->childCount(), 31);
  EXPECT_EQ(spriteOf(home()->mainBg), "bg/table_1");
  EXPECT_EQ(textOf(home()->lvText), "20");
}

TEST_F(AfterWin, ChestHandsItsRewardsToTheBoxWindowAndWaitsForIt) {
  engine::Templates::registerComponent(
      "TestBox", [](engine::Node& n, const nlohmann::json&, std::string&) { return n.addComponent<TestBox>(); });
  TestBox::given.clear();
  TestBox::closed = nullptr;
  texts["Prefabs/boxReward"] = R"({"name": "boxReward", "components": [{"type": "TestBox"}]})";
  texts["data/lv_da_1_20"] = pageJson(20, {{19, 10}});
  comeBackAfterWinning(19, 0);
  driver->advance(5.0f);
  ASSERT_TRUE(TestBox::closed);
  EXPECT_EQ(TestBox::given, (tarnvale::RewardList{{0, 500}, {1, 1}, {2, 1}}));
  EXPECT_EQ(info().mapIndex, 1);
  EXPECT_EQ(map()->startLv, 0);
  EXPECT_EQ(data().coin, 0);  // the window credits, not the map
  TestBox::closed();
  driver->advance(1.1f);
  EXPECT_EQ(info().mapIndex, 1);
  EXPECT_EQ(map()->btnLists.size(), 31u);
}

TEST_F(AfterWin, LastChestStartsTheChampionModeWithRandomLevels) {
  info().mapIndex = 14;
  data().championLevel = 4;
  data().life = 1;
  texts["data/lv_da_801_1000"] = pageJson(201, {{200, 10}});
  for (int lv = 50; lv <= 997; ++lv) texts["Maps/map" + std::to_string(lv)] = test::kTwoCardLevel;
  comeBackAfterWinning(999, 1);
  EXPECT_EQ(markerIndex(), 199);
  driver->advance(6.0f);
  ASSERT_TRUE(driver->tap("MainScene/boxReward/sheet/okBtn"));
  driver->advance(1.0f + 1.1f);

  EXPECT_EQ(info().mapIndex, 15);
  EXPECT_TRUE(tarnvale::ConstValue::isChamption);
  EXPECT_TRUE(map()->btnLists.empty());
  EXPECT_EQ(map()->scroll->content()->childCount(), 0);
  EXPECT_EQ(textOf(home()->lvText), "4");
  EXPECT_FLOAT_EQ(home()->lvText->localPosition().x, 97);
  EXPECT_EQ(home()->lvText->getComponent<engine::Text>()->fontSize(), 44);
  EXPECT_EQ(spriteOf(home()->startBtn), "map/start_champ");

  // The champion round loads a random level file inside the bounds.
  ASSERT_TRUE(driver->tap("MainScene/PageView/content/page1/mainUi/startBtn"));
  driver->advance(1.0f);
  ASSERT_EQ(eng->scenes().current(), "GameScene");
  engine::Node* round = driver->find("Canvas/GameScene");
  ASSERT_NE(round, nullptr);
  auto* control = round->getComponent<tarnvale::GameControl>();
  ASSERT_NE(control, nullptr);
  EXPECT_GE(control->mapLevel(), 50);
  EXPECT_LE(control->mapLevel(), 997);
  EXPECT_EQ(data().life, 1);  // the chest's life plus the one there was, less the round's
}

}  // namespace
}  // namespace hometest
