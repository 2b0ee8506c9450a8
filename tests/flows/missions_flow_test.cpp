// The daily missions window played from the home screen: a new day deals three missions
// (once after a jump of days, not again after the clock went back, and at midnight with the
// window open), a won round that completes missions opens the window after the round and
// plays the rows one at a time, the paid change at each price and refused without the
// coins, the sticker packs at 4, 10 and 15, the life of the third row, and leaving the game
// in the middle of an animation with nothing lost or paid twice.
#include <algorithm>
#include <set>

#include "flows/FlowFixture.h"
#include "game/album/PasterManager.h"
#include "game/album/PasterReward.h"
#include "game/missions/MissionRules.h"
#include "game/missions/TaskManager.h"
#include "game/records/TimeKeys.h"

namespace flowtest {
namespace {

using tarnvale::Task;
using tarnvale::TaskManager;

constexpr const char* kTaskBtn = "MainScene/PageView/content/page1/taskBtn";
constexpr const char* kPage = "MainScene/page4";
constexpr int kLevel = 20;  // past the home guide's mission step

/// The shipped catalogue with every target `target`: a test stands in for it so that a few
/// counted events complete missions.
std::string catalogueWithTargets(int target) {
  nlohmann::json j;
  j["task"] = nlohmann::json::array();
  for (int k = 1; k <= 13; ++k)
    j["task"].push_back(
        {{"id", k}, {"name", "Mission " + std::to_string(k)}, {"detail", ""}, {"normal", target}, {"without", 0}});
  return j.dump();
}

class Missions : public Flow {
 protected:
  void goHome(int target = 0) {
    launch(kLevel);
    if (target > 0) eng->resources().putText("taskConfig", catalogueWithTargets(target));
    toHome();
  }
  tarnvale::TaskPage* page() const {
    engine::Node* n = driver->find(kPage);
    return n && !n->destroyPending() ? n->getComponent<tarnvale::TaskPage>() : nullptr;
  }
  std::string part(const std::string& p) const { return std::string(kPage) + "/" + p; }
  void openPage() {
    ASSERT_TRUE(driver->tap(kTaskBtn));
    driver->advance(0.6f);
    ASSERT_NE(page(), nullptr);
  }
  /// Until the completions, packs and new sets of this visit have played.
  void settlePage() {
    ASSERT_TRUE(
        runUntil([&] { return page() && !page()->busy() && shown(part("closeBtn")); }, 15, "the page to settle"));
  }
  void closePage() {
    settlePage();
    ASSERT_TRUE(driver->tap(part("closeBtn")));
    driver->frame();
    EXPECT_EQ(page(), nullptr);
  }
  /// Closes the sticker pack windows that opened, as a player does.
  int closePacks() {
    int n = 0;
    auto waiting = [&] {
      for (engine::Node* child : home()->node().children())
        if (auto* p = child->getComponent<tarnvale::PasterReward>(); p && !p->isTouch && !child->destroyPending())
          return true;
      return false;
    };
    while (waiting() && n < 3) {
      runUntil([&] { return shown("MainScene/pasterReward/sheet/okBtn"); }, 8, "the pack's OK button");
      driver->advance(0.4f);  // it fades in
      EXPECT_TRUE(driver->tap("MainScene/pasterReward/sheet/okBtn"));
      runUntil([&] { return driver->find("MainScene/pasterReward") == nullptr; }, 5, "the pack window to go");
      ++n;
    }
    return n;
  }
  /// The round's counting brings every open held mission to its target (what rounds do).
  void countEveryMission() {
    for (const Task& t : std::vector<Task>(TaskManager::curTaskLists))
      if (!t.finish) TaskManager::DOTask(t.id, 1, t.targetNum);
    TaskManager::SaveTaskList();
  }
  std::vector<int> heldKinds() const {
    std::vector<int> k;
    for (const Task& t : TaskManager::curTaskLists) k.push_back(t.id);
    return k;
  }
  std::vector<Task> savedTasks() const { return TaskManager::LoadData().value_or(std::vector<Task>{}); }
  /// The game quits (engine and globals gone) and starts again on the same data folder.
  void quitAndRelaunch(int target = 0) {
    shutdown();
    tarnvale::resetGameGlobals();
    recordsOnDisk();
    tarnvale::ConstValue::hasInitSdk = false;
    tarnvale::Utils::isLoadAding = false;
    goHome(target);
  }
  int stickersHeld() {
    int n = 0;
    for (int i = 0; i < tarnvale::PasterManager::kAlbumSize; ++i) n += tarnvale::PasterManager::at(i).num;
    return n;
  }
};

TEST_F(Missions, ANewDayDealsThreeMissionsOnceAndTheClockSetBackDealsNone) {
  goHome();
  openPage();
  const std::vector<int> first = heldKinds();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3u) << "three different kinds";
  EXPECT_EQ(std::count(first.begin(), first.end(), 6), 0) << "kind 6 is never dealt";
  EXPECT_EQ(info().taskDay, tarnvale::dayKey(clock));
  EXPECT_EQ(savedTasks().size(), 3u) << "saved as dealt";
  for (int i = 1; i <= 3; ++i) {
    const std::string row = part("View/miss" + std::to_string(i));
    EXPECT_TRUE(shown(row));
    EXPECT_EQ(text(row + "/btn/num"), "750");
    EXPECT_NE(text(row + "/Text"), "Mission") << "the title comes from the catalogue";
  }
  EXPECT_EQ(text(part("time/Text")), "12h 00m") << "noon: twelve hours to the next day";
  closePage();
  openPage();
  EXPECT_EQ(heldKinds(), first) << "the same day keeps its missions";
  closePage();

  // The clock set back a day: no new missions; and forwards again to the same day: none.
  clock.advanceSeconds(-86'400.0);
  openPage();
  EXPECT_EQ(heldKinds(), first);
  EXPECT_GE(log.countWith("the clock is behind the day of the last deal"), 1);
  closePage();
  clock.advanceSeconds(86'400.0);
  openPage();
  EXPECT_EQ(heldKinds(), first);
  closePage();

  // Three days jumped: one new deal, and not another on the next opening.
  clock.advanceSeconds(3 * 86'400.0);
  openPage();
  const std::vector<int> later = heldKinds();
  EXPECT_EQ(info().taskDay, tarnvale::dayKey(clock));
  closePage();
  openPage();
  EXPECT_EQ(heldKinds(), later);

  // Midnight with the window open: the countdown runs out, the day's counters go back to 0.
  info().changeCount = 2;
  clock.advanceSeconds(12 * 3600.0 - 2);
  driver->advance(1.05f);
  EXPECT_EQ(text(part("time/Text")), "00m 02s");
  clock.advanceSeconds(2);
  driver->advance(1.05f);
  EXPECT_EQ(info().taskDay, tarnvale::dayKey(clock));
  EXPECT_EQ(info().changeCount, 0);
  EXPECT_EQ(text(part("View/miss1/btn/num")), "750");
  EXPECT_EQ(savedTasks().size(), 3u);
}

TEST_F(Missions, AWonRoundThatCompletesMissionsOpensTheWindowAndPlaysTheRowsOneByOne) {
  goHome(1);
  openPage();
  closePage();
  earnRoundPrice();
  startRound();
  clearBoard();
  continueFromWin();
  ASSERT_TRUE(runUntil([&] { return page() != nullptr; }, 10, "the missions after the round"));
  std::vector<int> completing;
  for (int i = 0; i < 3; ++i)
    if (TaskManager::curTaskLists[static_cast<size_t>(i)].finish ||
        TaskManager::curTaskLists[static_cast<size_t>(i)].percent >= 1)
      completing.push_back(i);
  ASSERT_FALSE(completing.empty()) << "the round completed a mission";
  EXPECT_FALSE(shown(part("closeBtn"))) << "the close button waits for the rows";
  // The first completing row is recorded and saved as its animation starts; the others wait.
  const int first = completing.front();
  EXPECT_TRUE(TaskManager::curTaskLists[static_cast<size_t>(first)].finish);
  EXPECT_EQ(info().completeMissionNum, 1);
  EXPECT_EQ(relaunchRecords().time.completeMissionNum, 1) << "saved before the animation";
}

TEST_F(Missions, TheCompletionAnimationShowsTheCheckMarkAndTheNextRowFollows) {
  goHome(1);
  openPage();
  closePage();
  TaskManager::DOTask(TaskManager::curTaskLists[0].id, 1, 1);
  TaskManager::DOTask(TaskManager::curTaskLists[1].id, 1, 1);
  openPage();
  const std::string row = part("View/miss1"), done = part("View/complete1");
  EXPECT_TRUE(shown(row));
  EXPECT_EQ(driver->find(done + "/gou")->localScale().x, 3.0f) << "the check mark waits, large and clear";
  EXPECT_EQ(info().completeMissionNum, 1) << "row 0 first";
  driver->advance(0.15f);  // 0.75 s in
  EXPECT_GT(driver->find(row)->localScale().x, 1.0f) << "the row swells";
  driver->advance(0.85f);  // 1.6 s in
  EXPECT_FALSE(shown(row));
  EXPECT_TRUE(shown(done));
  EXPECT_EQ(info().completeMissionNum, 1) << "row 1 waits for row 0's animation";
  settlePage();
  EXPECT_EQ(info().completeMissionNum, 2);
  EXPECT_TRUE(shown(part("View/complete2")));
  EXPECT_TRUE(shown(part("View/miss3")));
  EXPECT_EQ(driver->find(done + "/gou")->localScale().x, 1.0f);
}

TEST_F(Missions, PaidChangesWithCoinsGivenCostEachPriceAndAreRefusedWithTooFew) {
  goHome();
  openPage();
  const int prices[] = {750, 1500, 2250, 3000, 3750, 3750};
  data().coin = 750 + 1500 + 2250 + 3000 + 3750 + 3750 + 100;
  int coin = data().coin;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const int replaced = TaskManager::curTaskLists[0].id;
    EXPECT_EQ(text(part("View/miss1/btn/num")), std::to_string(prices[k]));
    ASSERT_TRUE(driver->tap(part("View/miss1/btn")));
    coin -= prices[k];
    EXPECT_EQ(data().coin, coin);
    EXPECT_NE(TaskManager::curTaskLists[0].id, replaced) << "a change never deals the kind it replaces";
    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.game.coin, coin) << "paid and saved";
    EXPECT_EQ(saved.time.changeCount, std::min(k + 1, 4));
    EXPECT_EQ(savedTasks()[0].id, TaskManager::curTaskLists[0].id);
    boot();
    tarnvale::bootGame(*eng);
    driver->frame();
    toHome();
    openPage();
  }
  // 100 coins left: the change is refused, the shop page shows and the window goes.
  const std::vector<int> kinds = heldKinds();
  ASSERT_TRUE(driver->tap(part("View/miss2/btn")));
  driver->frame();
  EXPECT_EQ(page(), nullptr);
  EXPECT_EQ(data().coin, 100);
  EXPECT_EQ(heldKinds(), kinds);
  driver->advance(1);
  EXPECT_EQ(tarnvale::ConstValue::pageView->targethorizontal, 0.0f) << "the shop page";
}

TEST_F(Missions, StickerPacksAtFourTenAndFifteenThenTheDayIsClear) {
  goHome(1);
  openPage();
  closePage();
  const int stickers = stickersHeld();
  std::vector<int> packsAt;
  for (int visit = 0; visit < 12 && info().packetLv < 3; ++visit) {
    countEveryMission();
    const int packsBefore = info().packetLv;
    openPage();
    settlePage();
    if (info().packetLv > packsBefore) packsAt.push_back(info().completeMissionNum);
    EXPECT_LE(info().packetLv - packsBefore, 1) << "one pack a visit";
    EXPECT_EQ(closePacks(), info().packetLv - packsBefore) << "its window opens in front";
    closePage();
  }
  EXPECT_EQ(packsAt, (std::vector<int>{4, 10, 15}));
  EXPECT_GT(stickersHeld(), stickers) << "the packs' stickers are the player's";
  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.time.packetLv, 3);
  EXPECT_EQ(saved.time.completeMissionNum, 15);
  int events = 0;
  for (const auto& line : analytics())
    for (int n = 1; n <= 3; ++n) events += line["event"] == "Task_package_" + std::to_string(n);
  EXPECT_EQ(events, 3);
  boot();
  tarnvale::bootGame(*eng);
  driver->frame();
  toHome();
  openPage();
  EXPECT_TRUE(shown(part("View/clear"))) << "no more missions today";
  EXPECT_FALSE(shown(part("View/miss1")));
}

TEST_F(Missions, TheThirdRowGivesALifeOnceEvenWhenTheGameIsLeftMidAnimation) {
  goHome(1);
  openPage();
  closePage();
  const int lives = data().life;
  TaskManager::DOTask(TaskManager::curTaskLists[0].id, 1, 1);
  TaskManager::DOTask(TaskManager::curTaskLists[2].id, 1, 1);
  TaskManager::SaveTaskList();
  openPage();
  settlePage();
  EXPECT_EQ(info().completeMissionNum, 2) << "rows 0 and 2, one after the other";
  EXPECT_EQ(data().life, lives + 1) << "one life, for row 2 only";
  EXPECT_EQ(text("MainScene/topBg/lifeBtn/Text"), std::to_string(lives + 1));
  closePage();

  // Row 1 too now: the set is done, a new one comes with its third row's life shown.
  TaskManager::DOTask(TaskManager::curTaskLists[1].id, 1, 1);
  TaskManager::SaveTaskList();
  openPage();
  settlePage();
  EXPECT_EQ(data().life, lives + 1) << "row 1 gives no life";
  EXPECT_TRUE(shown(part("View/miss3/reward")));

  // The new set's third row completes and the game is left in the middle of its flight.
  TaskManager::DOTask(TaskManager::curTaskLists[2].id, 1, 1);
  TaskManager::SaveTaskList();
  closePage();
  openPage();
  driver->advance(0.3f);
  EXPECT_TRUE(page()->busy());
  quitAndRelaunch(1);
  EXPECT_EQ(data().life, lives + 2) << "saved before the flight";
  EXPECT_TRUE(TaskManager::curTaskLists.empty() || TaskManager::GetTaskList());
  openPage();
  settlePage();
  EXPECT_EQ(data().life, lives + 2) << "not paid twice";
  EXPECT_EQ(info().completeMissionNum, 4);
}

TEST_F(Missions, APackWhoseBoxWasTurningWhenTheGameWasLeftIsGivenOnTheNextVisit) {
  goHome(1);
  openPage();
  closePage();
  for (int visit = 0; visit < 3 && info().completeMissionNum < 3; ++visit) {
    countEveryMission();
    openPage();
    closePage();
  }
  ASSERT_EQ(info().completeMissionNum, 3);
  countEveryMission();
  openPage();
  // The fourth completion's row animation is done and the pack's box turns.
  ASSERT_TRUE(runUntil(
      [&] { return info().completeMissionNum == 4 && driver->find(part("Progress/kabao1"))->localEuler().y > 0; }, 5,
      "the box to turn"));
  EXPECT_EQ(info().packetLv, 0) << "the pack is counted as it opens";
  quitAndRelaunch(1);
  EXPECT_EQ(info().packetLv, 0);
  const int stickers = stickersHeld();
  openPage();
  settlePage();
  EXPECT_EQ(info().packetLv, 1) << "the owed pack, once";
  EXPECT_EQ(closePacks(), 1);
  closePage();
  openPage();
  settlePage();
  EXPECT_EQ(info().packetLv, 1);
  EXPECT_EQ(closePacks(), 0) << "not again";
  EXPECT_GT(stickersHeld(), stickers);
}

TEST_F(Missions, RecordValuesOutOfRangeAreLoggedAndTheWindowStaysSafe) {
  info().taskDay = 999;
  info().completeMissionNum = -7;
  info().packetLv = 12;
  info().changeCount = -3;
  goHome();
  openPage();
  EXPECT_EQ(log.countWith("is no day of the year"), 1);
  EXPECT_EQ(info().taskDay, tarnvale::dayKey(clock)) << "a new day dealt";
  EXPECT_EQ(info().packetLv, 0);
  EXPECT_EQ(info().completeMissionNum, 0);
  EXPECT_EQ(heldKinds().size(), 3u);
  EXPECT_EQ(text(part("View/miss1/btn/num")), "750");
}

TEST_F(Missions, BelowLevelThirteenOnlyTheFrameShows) {
  launch(12);
  toHome();
  home()->TaskBtnClick();
  driver->advance(0.6f);
  ASSERT_NE(page(), nullptr);
  EXPECT_FALSE(shown(part("View")));
  EXPECT_FALSE(shown(part("Progress")));
  EXPECT_TRUE(TaskManager::curTaskLists.empty());
  EXPECT_TRUE(savedTasks().empty());
  closePage();
}

}  // namespace
}  // namespace flowtest
