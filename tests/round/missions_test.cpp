// Mission counting from the round (colours of ordinary cards, the tools, full meters), the
// album lock that stops it, and the held list's file and pool.
#include "RoundFixture.h"

#include <limits>

#include "support/TempDir.h"

namespace roundtest {
namespace {

using namespace tarnvale::CardSpecial;
using tarnvale::TaskManager;

class Missions : public Round {
 protected:
  void holdEveryRoundKind() {
    for (int kind : {1, 2, 3, 4, 5, 11, 12, 13}) TaskManager::AddTaskList(kind, 0, 0, 50, 0);
  }
  int count(int kind) {
    for (const auto& t : TaskManager::curTaskLists)
      if (t.id == kind) return t.completeNum;
    return -1;
  }
};

TEST_F(Missions, RoundEventsCountTowardTheirKinds) {
  holdEveryRoundKind();
  data().coin = 100000;
  data().freeUndo = data().freeWild = data().freeAdd5 = true;
  // A 2 of Hearts, a Red 3 (a colour card, suit 1), a 4 of Hearts, a 5 of Spades, a 6 of Clubs.
  GameControl& g = open(12, level({{2, 3}, {3, 1, Red}, {4, 3}, {5, 4}, {6, 2}, C(7, 1, Ice, {}, 300, -250)}, 0));
  g.setHitType(0);
  setWaste(4, 1);
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(tap(k));
    settle();
  }
  EXPECT_EQ(count(3), 2);
  EXPECT_EQ(count(4), 1);
  EXPECT_EQ(count(2), 1);
  EXPECT_EQ(count(1), 0);  // the Red colour card counts toward no colour
  EXPECT_EQ(count(11), 1);
  ASSERT_TRUE(g.onAdd5CardClick());
  settle();
  EXPECT_EQ(count(13), 1);
  ASSERT_TRUE(clickThroughCover(top()));  // after +5 another card's image covers all of the top card
  settle();
  ASSERT_TRUE(g.onUndoClick());
  settle();
  EXPECT_EQ(count(12), 1);
  ASSERT_TRUE(g.onWildClick());
  settle();
  EXPECT_EQ(count(5), 1);
  EXPECT_FLOAT_EQ(TaskManager::curTaskLists[2].percent, 2.0f / 50);  // kind 3
}

TEST_F(Missions, NothingCountsWhileTheAlbumIsLocked) {
  holdEveryRoundKind();
  time().lockPaster = true;
  GameControl& g = open(12, level({{2, 2}, {3, 3}, C(7, 1, Ice, {}, 300, -250)}, 0));
  setWaste(4, 1);
  ASSERT_TRUE(tap(0));
  settle();
  ASSERT_TRUE(tap(1));
  settle();
  for (const auto& t : TaskManager::curTaskLists) EXPECT_EQ(t.completeNum, 0);
  (void)g;
}

// The mission list on its own: a fresh launch, no engine.
class TaskCounting : public test::GameTest {};
class TaskFile : public test::GameTest {};

TEST_F(TaskCounting, PercentIsNotCappedAndUnheldKindsAreIgnored) {
  TaskManager::AddTaskList(10, 0, 0, 500, 0);
  TaskManager::AddTaskList(10, 1, 0, 100, 50);
  EXPECT_FLOAT_EQ(TaskManager::curTaskLists[1].percent, 0.5f);
  EXPECT_TRUE(TaskManager::curTaskLists[1].withoutLosing);
  TaskManager::DOTask(10, 0, 600);
  TaskManager::DOTask(3, 1, 5);
  EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 600);
  EXPECT_FLOAT_EQ(TaskManager::curTaskLists[0].percent, 1.2f);
  EXPECT_EQ(TaskManager::curTaskLists[1].completeNum, 650);  // both rows of one kind advance
  // A count at the end of what a saved count may hold stays there.
  TaskManager::curTaskLists[0].completeNum = 1'000'000'000;
  TaskManager::DOTask(10, 0, std::numeric_limits<int>::max());
  EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 1'000'000'000);
}

TEST_F(TaskFile, HeldListComesBackAndLeavesThePool) {
  recordsOnDisk();
  TaskManager::SaveTaskList();  // an empty list is never written
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "task_data.fun"));
  EXPECT_FALSE(TaskManager::GetTaskList());
  TaskManager::AddTaskList(3, 0, 0, 30, 4);
  TaskManager::AddTaskList(8, 0, 0, 3, 1);
  TaskManager::AddTaskList(3, 0, 0, 30, 0);
  TaskManager::SaveTaskList();
  TaskManager::resetForTests();  // a restart on the same day
  ASSERT_TRUE(TaskManager::GetTaskList());
  ASSERT_EQ(TaskManager::curTaskLists.size(), 3u);
  EXPECT_EQ(TaskManager::curTaskLists[0].completeNum, 4);
  EXPECT_EQ(TaskManager::curTaskLists[1].id, 8);
  // One occurrence of each held kind's position leaves the pool: 2 (twice held, once there) and 7.
  EXPECT_EQ(TaskManager::taskNotes, (std::vector<int>{0, 1, 3, 4, 6, 8, 9, 10, 11, 12}));
}

TEST(TaskCatalogue, ShippedCatalogueHasEveryKindInPositionOrder) {
  engine::Resources res(std::string(TARNVALE_SOURCE_DIR) + "/assets");
  auto text = res.text("taskConfig");
  ASSERT_TRUE(text);
  std::string error;
  auto config = tarnvale::parseTaskConfig(*text, &error);
  ASSERT_TRUE(config) << error;
  ASSERT_EQ(config->task.size(), 13u);
  for (size_t k = 0; k < 13; ++k) {
    EXPECT_EQ(config->task[k].id, static_cast<int>(k) + 1);
    EXPECT_GT(config->task[k].normal, 0);
  }
  EXPECT_FALSE(tarnvale::parseTaskConfig("{\"task\": 3}"));
  EXPECT_FALSE(tarnvale::parseTaskConfig("{\"task\": [{\"id\": \"one\"}]}"));
  // Numbers that are no whole 32-bit number are errors, not conversions (found by fuzzing).
  for (const char* number : {"8.9e108", "2147483648", "-2147483649", "1.5", "18446744073709551615"}) {
    EXPECT_FALSE(
        tarnvale::parseTaskConfig(std::string("{\"task\": [{\"id\": 1, \"normal\": ") + number + "}]}", &error));
    EXPECT_EQ(error, "task entry 0: \"normal\" is not a whole number from -2147483648 to 2147483647") << number;
  }
  // A catalogue nested thousands deep is refused before it is parsed.
  EXPECT_FALSE(
      tarnvale::parseTaskConfig("{\"task\": " + std::string(30000, '[') + std::string(30000, ']') + "}", &error));
  EXPECT_EQ(error, "nested deeper than 128 levels at byte 136");
}

}  // namespace
}  // namespace roundtest
