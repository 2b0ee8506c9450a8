// The range each saved number may hold, applied when a save file is loaded: values no game
// writes come back as the nearest safe value with a log line naming the field; files of
// other versions, at ordinary values, load unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/table/GameConfig.h"
#include "support/GameHarness.h"

using namespace tarnvale;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

class ValueRanges : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    recordsOnDisk();
  }

  fs::path file(std::string_view name) { return dataDir() / std::string(name); }
  std::vector<std::string> rangeLines() {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
      if (l.find("is out of range") != std::string::npos) out.push_back(l);
    return out;
  }
};

}  // namespace

TEST_F(ValueRanges, ASaveOfExtremeValuesComesBackSafeAndEachFieldIsNamed) {
  GameData g;
  g.curlevel = kMax32;
  g.coin = kMin32;
  g.stars = -5;
  g.life = kMax32;
  g.tool_add5 = kMin32;
  g.tool_add3 = kMin32;  // stored only: any value is its own
  g.championLevel = kMin32;
  ASSERT_TRUE(engine::writeFileAtomic(file(kGameDataFile), encodeGameData(g)));
  const GameData& d = DataManager::GetGameData();
  EXPECT_EQ(d.curlevel, 100'000);
  EXPECT_EQ(d.coin, -1'000'000'000);
  EXPECT_EQ(d.stars, 0);
  EXPECT_EQ(d.life, 1'000'000'000);
  EXPECT_EQ(d.tool_add5, 0);
  EXPECT_EQ(d.tool_add3, kMin32);
  EXPECT_EQ(d.championLevel, 1);
  EXPECT_EQ(
      rangeLines(),
      (std::vector<std::string>{
          "records: game_data.fun: curlevel 2147483647 is out of range (1 to 100000); using 100000",
          "records: game_data.fun: coin -2147483648 is out of range (-1000000000 to 1000000000); using -1000000000",
          "records: game_data.fun: stars -5 is out of range (0 to 1000000000); using 0",
          "records: game_data.fun: life 2147483647 is out of range (0 to 1000000000); using 1000000000",
          "records: game_data.fun: tool_add5 -2147483648 is out of range (0 to 1000000000); using 0",
          "records: game_data.fun: championLevel -2147483648 is out of range (1 to 100000); using 1",
      }));
  // What the game then does with them stays in range: the price of the level, a reward.
  EXPECT_GT(GameConfig::getCostByLv(d.curlevel), 0);

  TimeInfo t;
  t.harvestTime = kMin64;
  t.packTime1 = kMax64;
  t.winStreakTime = -7;
  t.winCount = kMin32;
  t.mapIndex = kMax32;
  t.packetLv = 9;
  t.recoveryStar = -1;
  t.taskDay = kMin32;
  t.packId = kMax32;  // an unknown offer shows none: any value is safe
  ASSERT_TRUE(engine::writeFileAtomic(file(kTimeInfoFile), encodeTimeInfo(t)));
  log.clear();
  const TimeInfo& i = TimeManger::GetTimeInfo();
  EXPECT_EQ(i.harvestTime, -315'537'897'599);
  EXPECT_EQ(i.packTime1, 315'537'897'599);
  EXPECT_EQ(i.winStreakTime, -1);
  EXPECT_EQ(i.winCount, -1);
  EXPECT_EQ(i.mapIndex, 15);  // past the last page: the champion mode
  EXPECT_EQ(i.packetLv, 3);
  EXPECT_EQ(i.recoveryStar, 0);
  EXPECT_EQ(i.taskDay, 0);
  EXPECT_EQ(i.packId, kMax32);
  EXPECT_EQ(rangeLines().size(), 8u);

  // The mission list and the album: each entry is named.
  const std::vector<Task> tasks = {{kMin32, false, 0, 5, kMax32, 0.5f, false}, {3, false, kMax32, -4, 2, 0.1f, false}};
  ASSERT_TRUE(engine::writeFileAtomic(file(kTaskDataFile), encodeTaskList(tasks)));
  log.clear();
  const auto loadedTasks = loadTaskList(file(kTaskDataFile));
  ASSERT_TRUE(loadedTasks.record);
  EXPECT_EQ((*loadedTasks.record)[0], (Task{1, false, 0, 5, 1'000'000'000, 0.5f, false}));
  EXPECT_EQ((*loadedTasks.record)[1], (Task{3, false, 1'000'000'000, 0, 2, 0.1f, false}));
  EXPECT_EQ(rangeLines().size(), 4u);
  EXPECT_EQ(rangeLines()[0], "records: task_data.fun entry 0: id -2147483648 is out of range (1 to 13); using 1");

  PasterAlbum album = makeFreshAlbum();
  album[4][11] = {kMax32, kMin32, 0, -3};
  ASSERT_TRUE(engine::writeFileAtomic(file(kPasterDataFile), encodePasterAlbum(album)));
  log.clear();
  const auto loadedAlbum = loadPasterAlbum(file(kPasterDataFile));
  ASSERT_TRUE(loadedAlbum.record);
  EXPECT_EQ((*loadedAlbum.record)[4][11], (Paster{5, 0, 1, 0}));
  EXPECT_EQ(rangeLines().size(), 4u);
  EXPECT_NE(rangeLines()[0].find("paster_data.fun sticker 4,11: kind 2147483647"), std::string::npos)
      << rangeLines()[0];
}

TEST_F(ValueRanges, EverythingTheGameWritesLoadsUnchanged) {
  // A played record at ordinary values, including the coin balance of an older version
  // that let it go negative, and every timer running.
  GameData g;
  g.curlevel = 1001;
  g.coin = -250;
  g.stars = 19;
  g.life = 5;
  g.championLevel = 40;
  ASSERT_TRUE(saveGameDataFile(file(kGameDataFile), g));
  TimeInfo t;
  t.harvestTime = 63'900'000'000LL;
  t.packTime1 = 63'870'000'000LL;
  t.winCount = 0;
  t.mapIndex = 14;
  t.taskDay = 366;
  t.recoveryStar = 39;
  t.packetLv = 3;
  ASSERT_TRUE(saveTimeInfoFile(file(kTimeInfoFile), t));
  const std::vector<Task> tasks = {{13, true, 0, 500, 600, 1.2f, true}, {1, false, 0, 0, 0, 0.0f, false}};
  ASSERT_TRUE(saveTaskList(file(kTaskDataFile), tasks));
  ASSERT_TRUE(savePasterAlbum(file(kPasterDataFile), makeFreshAlbum()));

  EXPECT_EQ(loadGameDataFile(file(kGameDataFile)).record, g);
  EXPECT_EQ(loadTimeInfoFile(file(kTimeInfoFile)).record, t);
  EXPECT_EQ(loadTaskList(file(kTaskDataFile)).record, tasks);
  EXPECT_EQ(loadPasterAlbum(file(kPasterDataFile)).record, makeFreshAlbum());
  EXPECT_TRUE(rangeLines().empty());
}
