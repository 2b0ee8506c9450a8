// Won rounds from start to the home screen: the first level straight back home, a win
// window paying into the map's level reward, the page's chest opening the next page, and
// the champion mode after the last chest.
#include "flows/FlowFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/table/GameConfig.h"

namespace flowtest {
namespace {

/// Which level button the map's marker stands on (-1: none).
int markerIndex(const tarnvale::LevelScroll& m) {
  engine::Node* tip = m.lvTip.get();
  for (int i = 0; tip && i < static_cast<int>(m.btnLists.size()); ++i)
    if (tip->parent() == m.button(i)) return i;
  return -1;
}

TEST_F(Flow, FirstLevelWonGoesHomeWithoutAWinWindowAndTheMarkerMovesOn) {
  launch(1, "");  // the shipped first level, its guide included
  GameControl& g = roundReady();
  EXPECT_EQ(g.curLevel, 1);
  clearBoard();
  // No win window on the first level: the logo, then home.
  ASSERT_TRUE(runUntil([&] { return scene() == "MainScene"; }, 8, "the way home"));
  EXPECT_EQ(driver->find("GameScene/winLayer"), nullptr);
  driver->frame();
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(markerIndex(*map()), 0) << "the marker starts on the level just won";
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "1");

  driver->advance(0.5f + 0.3f + 0.6f + 0.1f);  // the sequence, no star flight, the hop
  EXPECT_EQ(markerIndex(*map()), 1);
  driver->advance(2);
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "2");
  EXPECT_TRUE(home()->panel->activeSelf()) << "the guide's coin gift holds the screen";
  EXPECT_EQ(data().stars, 0) << "no star flies for the first level";

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.curlevel, 2);
  EXPECT_EQ(saved.game.coin, 20000) << "the first level pays nothing but the guide's gift";
  EXPECT_EQ(saved.game.life, 0) << "the first round is opened by the start screen, for free";
}

TEST_F(Flow, PlayerWithTwoLivesAndCoinsWinsThroughTheWinWindowAndTheNextWinReachesTheMapsLevelReward) {
  data().life = 2;
  data().coin = 1000;
  info().gradePaster = true;  // the home guide's sticker steps on level 13 are not this test's
  launch(12);
  toHome();
  GameControl& g = startRound();
  EXPECT_EQ(data().life, 1) << "the round took a life";
  clearBoard();
  continueFromWin();
  const int stars = g.starNum == 0 ? 1 : g.starNum;
  const int total = g.totalMatchNum + 50 * stars + 850;  // the clear bonus of level 12
  EXPECT_EQ(text("GameScene/winLayer/bg/totalRow/Text"), tarnvale::Utils::FormatMoney(total));
  EXPECT_EQ(data().coin, 1000 + total);

  homeAfterWin();
  ASSERT_NE(map(), nullptr);
  EXPECT_EQ(markerIndex(*map()), 12);
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "13");
  EXPECT_EQ(data().stars, stars) << "each star flew into the chest";
  EXPECT_EQ(data().coin, 1000 + total) << "level 13 carries no reward";
  EXPECT_FALSE(home()->panel->activeSelf());

  // The next round, won the same way: the marker reaches level 14 and its 200 coins.
  GameControl& next = startRound();
  EXPECT_EQ(data().life, 0);
  clearBoard();
  continueFromWin();
  const int stars2 = next.starNum == 0 ? 1 : next.starNum;
  const int total2 = next.totalMatchNum + 50 * stars2 + 850;
  homeAfterWin();
  EXPECT_EQ(markerIndex(*map()), 13);
  EXPECT_EQ(map()->button(13)->childNamed("jiangli"), nullptr) << "the reward icon has flown off";

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.curlevel, 14);
  EXPECT_EQ(saved.game.coin, 1000 + total + total2 + 200);
  EXPECT_EQ(saved.game.stars, stars + stars2);
  EXPECT_EQ(saved.game.life, 0);
}

TEST_F(Flow, PagesChestOnLevelTwentyPaysOnceAsItOpensThenOpensTheNextPage) {
  launch(19);
  toHome();
  ASSERT_EQ(map()->levelCount, 20);
  earnRoundPrice();  // exactly the price of level 19
  GameControl& g = startRound();
  clearBoard();
  continueFromWin();
  const int total = g.totalMatchNum + 50 * (g.starNum == 0 ? 1 : g.starNum) + 850;
  homeAfterWin(8);

  // The marker reached the chest on level 20: its box window has paid as it opened and
  // saved at once; the page waits for the window to close.
  ASSERT_NE(driver->find("MainScene/boxReward"), nullptr);
  EXPECT_EQ(text("MainScene/boxReward/sheet/rewards/item0/num"), "x500");
  EXPECT_EQ(data().coin, total + 500);
  {
    // What a relaunch would read now: paid, and the next page open, so that a player who
    // leaves with the box still up is never offered (nor paid) the chest again.
    const auto game = tarnvale::loadGameDataFile(dataDir() / "game_data.fun");
    ASSERT_TRUE(game.record);
    EXPECT_EQ(game.record->coin, total + 500);
    EXPECT_EQ(game.record->tool_wild, tarnvale::GameData{}.tool_wild + 1);
    EXPECT_EQ(tarnvale::TimeManger::LoadData().mapIndex, 1);
  }
  EXPECT_EQ(map()->startLv, 0) << "the strip still shows page 0 while the box is up";
  // Closed at the first moment its button takes a tap.
  bool tapped = false;
  for (int f = 0; f < 300 && !tapped; ++f) {
    tapped = driver->tap("MainScene/boxReward/sheet/okBtn");
    if (!tapped) driver->frame();
  }
  ASSERT_TRUE(tapped);
  driver->advance(1.0f + 1.5f);  // the window shrinks away, then the page opens
  EXPECT_EQ(driver->find("MainScene/boxReward"), nullptr);

  // The strip now shows page 1, which begins with level 20.
  EXPECT_EQ(info().mapIndex, 1);
  EXPECT_EQ(map()->startLv, 19);
  EXPECT_EQ(map()->levelCount, 31);
  EXPECT_EQ(map()->btnLists.size(), 31u);
  EXPECT_EQ(markerIndex(*map()), 0);
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "20");
  auto* bg = home()->mainBg->getComponent<engine::Image>();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->sprite(), "bg/table_1") << "the home background follows the page";

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.time.mapIndex, 1);
  EXPECT_EQ(saved.game.curlevel, 20);
  EXPECT_EQ(saved.game.coin, total + 500);
  EXPECT_EQ(saved.game.life, 1) << "the chest's life";
  EXPECT_EQ(saved.game.coin, total + 500) << "the chest paid once";
  EXPECT_EQ(saved.game.tool_wild, tarnvale::GameData{}.tool_wild + 1);
}

TEST_F(Flow, LastChestTurnsTheMapIntoTheChampionModeWhoseWinsCountOn) {
  data().championLevel = 4;
  info().mapIndex = 14;
  launch(999);
  // Champion rounds replay a random level from 50 on.
  for (int lv = 50; lv <= 997; ++lv) eng->resources().putText("Maps/map" + std::to_string(lv), chainLevel());
  toHome();
  earnRoundPrice();
  startRound();
  clearBoard();
  continueFromWin();
  homeAfterWin(8);
  settleHome();  // the streak running above level 31 holds the sequence, then the last chest's box

  EXPECT_EQ(info().mapIndex, 15);
  EXPECT_TRUE(tarnvale::ConstValue::isChamption);
  ASSERT_NE(map(), nullptr);
  EXPECT_TRUE(map()->btnLists.empty());
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "4");
  EXPECT_EQ(data().curlevel, 1000);

  // A champion round: its win counts the champion level on, not the level.
  earnRoundPrice();
  GameControl& g = startRound();
  EXPECT_GE(g.mapLevel(), 50);
  EXPECT_LE(g.mapLevel(), 997);
  clearBoard();
  continueFromWin();
  homeAfterWin();
  EXPECT_EQ(text("MainScene/PageView/content/page1/mainUi/startBtn/lvText"), "5");

  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.curlevel, 1000);
  EXPECT_EQ(saved.game.championLevel, 5);
  EXPECT_EQ(saved.time.mapIndex, 15);
}

}  // namespace
}  // namespace flowtest
