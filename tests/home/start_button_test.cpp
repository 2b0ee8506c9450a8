// The start button: a life, or the level's price in coins when no life is left, then the
// round; too few coins spend nothing and show the shop page.
#include "home/HomeFixture.h"

#include <cerrno>
#include <utility>

#include "engine/core/Files.h"
#include "engine/ui/ScrollView.h"
#include "game/missions/TaskPage.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeKeys.h"
#include "game/table/GameConfig.h"
#include "offers/OfferPack.h"
#include "support/TempDir.h"
#include "uikit/WindowFrame.h"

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
      {1, 0, 0, 0, true},                 // the last life; the button then shows the price
      {0, cost, 0, 0, true},              // exactly the price
      {0, cost - 1, 0, cost - 1, false},  // one coin short: nothing spent, the shop page
  };
  for (const Case& c : cases) {
    SetUp();
    data().curlevel = 25;
    data().life = c.life;
    data().coin = c.coin;
    texts["data/lv_da_21_50"] = pageJson(31);
    texts["Maps/map25"] = test::kTwoCardLevel;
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

TEST_F(Home, LifeAndPackButtonsOpenTheirOfferWindowsWhichPayNothingUntilBought) {
  data().curlevel = 25;
  data().coin = 1000;
  // The luxury offer runs, so its button shows.
  info().packTime1 = tarnvale::secondStamp(clock);
  info().packId = 3;
  texts["data/lv_da_21_50"] = pageJson(31);
  openHome();
  auto owned = [&] {
    return std::vector<int>{data().coin,      data().life,      data().stars,
                            data().tool_add5, data().tool_back, data().tool_wild};
  };
  const std::vector<int> before = owned();
  const int children = home()->node().childCount();
  struct Case {
    const char* button;
    const char* window;
  };
  const Case cases[] = {
      {"MainScene/topBg/lifeBtn", "freeplay"},
      {"MainScene/PageView/content/page1/packBtn", "luxury"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(driver->tap(c.button));
    driver->advance(0.5f);
    engine::Node* window = driver->find(std::string("MainScene/") + c.window);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getComponent<tarnvale::OfferPack>(), nullptr);
    EXPECT_EQ(window->getComponent<tarnvale::OfferPack>()->offer(), c.window);
    EXPECT_EQ(home()->node().childCount(), children + 1) << "the window opens nothing more";
    ASSERT_TRUE(driver->tap(std::string("MainScene/") + c.window + "/bg/closeBtn"));
    driver->frame();
    EXPECT_EQ(driver->find(std::string("MainScene/") + c.window), nullptr);
  }
  EXPECT_EQ(owned(), before) << "an offer window pays or spends nothing until bought";
  EXPECT_EQ(eng->scenes().current(), "MainScene");
}

TEST_F(Home, WelcomeBackGiftComesOnceADayAndLeadsToTheMissions) {
  // The windows that opened by themselves (the gift's own window, or the missions page),
  // in draw order.
  auto frames = [&] {
    std::vector<std::string> names;
    for (engine::Node* child : home()->node().children())
      if ((child->getComponent<tarnvale::WindowFrame>() || child->getComponent<tarnvale::TaskPage>() ||
           child->name() == "welcomeBack") &&
          !child->destroyPending())
        names.push_back(child->name());
    return names;
  };
  using Names = std::vector<std::string>;
  struct Case {
    int level;
    bool lockPaster, giftToday, missionsToday;
    Names frames;
  };
  const Case cases[] = {
      {14, false, false, false, {"welcomeBack"}},  // the gift's window first, the missions when it closes
      {14, false, true, false, {"page4"}},         // the gift was given earlier today: the missions at once
      {14, false, true, true, {}},
      {13, false, false, false, {}},  // too early for either
      {14, true, false, false, {}},   // the album's closing days
  };
  for (const Case& c : cases) {
    SetUp();
    const int today = tarnvale::dayKey(clock);
    data().curlevel = c.level;
    info().gradePaster = true;
    info().lockPaster = c.lockPaster;
    info().welcomeDay = c.giftToday ? today : today - 1;
    info().taskDay = c.missionsToday ? today : today - 1;
    texts["data/lv_da_1_20"] = pageJson(20);
    openHome();
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.lockPaster ? ", album locked" : "")
                                    << (c.giftToday ? ", gift given today" : "")
                                    << (c.missionsToday ? ", missions seen today" : ""));
    EXPECT_EQ(frames(), c.frames);
    const bool gift = c.frames == Names{"welcomeBack"};
    EXPECT_EQ(info().welcomeDay, gift ? today : info().welcomeDay);
    EXPECT_EQ(data().coin, gift ? tarnvale::GameConfig::getWildByLv(c.level) : 0);
    EXPECT_EQ(data().life, gift ? 2 : 0);
    if (gift) {
      driver->advance(0.5f + 0.8f + 0.4f);  // the chest opens, then its button pops in
      ASSERT_TRUE(driver->tap("MainScene/welcomeBack/sheet/okBtn"));
      driver->advance(1.05f);
      EXPECT_EQ(frames(), Names{"page4"}) << "the missions follow the gift";
    }
    TearDown();
  }
}

// Toasts on the home screen's canvas, and the text of the first.
std::pair<int, std::string> toastsOn(engine::HeadlessDriver& driver) {
  engine::Node* canvas = driver.find("Canvas");
  int n = 0;
  std::string text;
  for (engine::Node* c : canvas ? canvas->children() : std::vector<engine::Node*>{})
    if (c->name() == "noadtxt" && !c->destroyPending() && n++ == 0) text = textOf(c->find("Text"));
  return {n, text};
}

TEST_F(Home, ALifeWhoseSpendingCannotBeSavedStartsNoRoundAndThePlayerIsToldOnce) {
  test::TempDir dir;
  tarnvale::RecordsContext::setDataFolder(dir.path());
  data().curlevel = 3;
  data().life = 1;
  ASSERT_TRUE(tarnvale::DataManager::SetGameData());
  texts["data/lv_da_1_20"] = pageJson(20);
  texts["Maps/map3"] = test::kTwoCardLevel;
  openHome();
  const char* start = "MainScene/PageView/content/page1/mainUi/startBtn";
  tarnvale::RecordsContext::setWriteOptions({.simulateErrno = ENOSPC});  // the disk is full
  ASSERT_TRUE(driver->tap(start));
  driver->frame();
  EXPECT_EQ(data().life, 1) << "the life the round could not pay for stays with the player";
  EXPECT_EQ(toastsOn(*driver),
            std::make_pair(
                1, std::string("Your progress cannot be saved right now. Free some storage space and try again.")));
  driver->advance(3.0f);
  EXPECT_EQ(eng->scenes().current(), "MainScene");
  EXPECT_EQ(toastsOn(*driver).first, 0);
  ASSERT_TRUE(driver->tap(start));  // again: still no round, and no second toast
  driver->frame();
  EXPECT_EQ(toastsOn(*driver).first, 0);
  EXPECT_EQ(data().life, 1);
  EXPECT_EQ(tarnvale::loadGameDataFile(dir.path() / "game_data.fun").record->life, 1);

  // Space again: the tap starts the round and the life spent is on disk.
  tarnvale::RecordsContext::setWriteOptions({});
  ASSERT_TRUE(driver->tap(start));
  driver->advance(1.0f);
  EXPECT_EQ(eng->scenes().current(), "GameScene");
  EXPECT_EQ(tarnvale::loadGameDataFile(dir.path() / "game_data.fun").record->life, 0);
}

TEST_F(Home, AStartFromTheLastGoodSaveIsToldOnceOnTheHomeScreen) {
  test::TempDir dir;
  tarnvale::RecordsContext::setDataFolder(dir.path());
  data().curlevel = 4;
  ASSERT_TRUE(tarnvale::DataManager::SetGameData());
  data().curlevel = 5;
  ASSERT_TRUE(tarnvale::DataManager::SetGameData());
  ASSERT_TRUE(engine::writeFileAtomic(dir.path() / "game_data.fun", std::string_view("torn")));
  tarnvale::DataManager::resetForTests();  // the next start
  texts["data/lv_da_1_20"] = pageJson(20);
  openHome();
  EXPECT_EQ(data().curlevel, 4);
  EXPECT_EQ(
      toastsOn(*driver),
      std::make_pair(1, std::string("A save could not be read. Your progress was restored from the copy before it.")));
  driver->advance(3.0f);
  driver.reset();
  eng.reset();
  openHome();  // back on the home screen: told already
  EXPECT_EQ(toastsOn(*driver).first, 0);
}

}  // namespace
}  // namespace hometest
