// The shared records and their files on disk: first start, one shared object, unreadable
// files kept aside, interrupted and failed saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"
#include "game/records/StorageUtil.h"
#include "game/records/TimeManger.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

using namespace tarnvale;
namespace fs = std::filesystem;

namespace {

// Exercises the shared records through their managers and the plain load and save functions, with
// a data folder on disk and a clock set to a known time. The managers hold one object per record,
// read the file on first use and are reset to play a restart, so what a test finds afterwards came
// from the disk. Other tests put garbage, directories or simulated write failures in the way and
// check the files, the result and the log. The write options are set back to their defaults before
// a test goes on to its final checks.
class SaveFiles : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The time becomes part of the set-aside file's name: this one gives the suffix
    // 20260314-092653.
    clock.set({2026, 3, 14, 9, 26, 53, 0});
    recordsOnDisk();
  }

  fs::path file(std::string_view name) { return dataDir() / std::string(name); }
  // The folder is listed in no particular order, so callers can rely on the number of paths but
  // not on which comes first.
  std::vector<fs::path> keptAside(std::string_view name) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dataDir()))
      if (e.path().filename().string().rfind(std::string(name) + ".unreadable-", 0) == 0) found.push_back(e.path());
    return found;
  }
  bool logged(std::string_view part) const {
    for (const auto& l : log.lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(SaveFiles, FirstStartGivesDefaultsAndWritesThePlayerRecordAtOnce) {
  const GameData& d = DataManager::GetGameData();
  EXPECT_EQ(d, GameData{});
  EXPECT_EQ(d.curlevel, 1);
  EXPECT_EQ(d.level_chest, 10);
  EXPECT_EQ(d.championLevel, 1);
  EXPECT_TRUE(fs::exists(file(kGameDataFile)));
  // The file is decoded directly, because asking the manager again would only return the object it
  // already holds.
  EXPECT_EQ(decodeGameData(engine::readFileBytes(file(kGameDataFile)).value()).record, GameData{});
  EXPECT_TRUE(logged("no Exists  " + dataDir().string()));

  const TimeInfo& t = TimeManger::GetTimeInfo();
  EXPECT_EQ(t.packTime1, -1);
  EXPECT_EQ(t.winStreakTime, -1);
  EXPECT_EQ(t.winCount, -1);
  EXPECT_TRUE(t.firstVideo && t.firstPurchase);
  // The default is a present array of five false values, not an empty optional.
  EXPECT_EQ(t.pasterReward, (std::array<bool, 5>{}));
  EXPECT_EQ(t.clubId, "");
  EXPECT_FALSE(fs::exists(file(kTimeInfoFile))) << "the time record is first written by a save";
  ASSERT_TRUE(TimeManger::SetTimeInfo());
  EXPECT_TRUE(fs::exists(file(kTimeInfoFile)));
}

TEST_F(SaveFiles, TheSharedRecordIsOneObjectAndOnlySavedChangesSurviveARestart) {
  GameData& a = DataManager::GetGameData();
  GameData& b = DataManager::GetGameData();
  EXPECT_EQ(&a, &b);
  a.coin = 250;
  EXPECT_EQ(b.coin, 250);

  DataManager::resetForTests();  // restart without saving
  // The 250 was never saved, so the restart reads the defaults that the first access wrote.
  EXPECT_EQ(DataManager::GetGameData().coin, 0);

  DataManager::GetGameData().coin = -40;
  ASSERT_TRUE(DataManager::SetGameData());
  DataManager::resetForTests();
  EXPECT_EQ(DataManager::GetGameData().coin, -40);

  TimeInfo& t = TimeManger::GetTimeInfo();
  // Comparing addresses shows that a second call hands out the same object, not an equal copy.
  EXPECT_EQ(&t, &TimeManger::GetTimeInfo());
  t.winCount = 2;
  t.pasterReward = std::array<bool, 5>{true, true, false, false, true};
  t.bigReward = true;
  ASSERT_TRUE(TimeManger::SetTimeInfo());
  TimeManger::ResetData();  // clears the album rewards of the held record, unsaved
  EXPECT_EQ(t.pasterReward, (std::array<bool, 5>{}));
  EXPECT_FALSE(t.bigReward);
  TimeManger::resetForTests();
  EXPECT_EQ(TimeManger::GetTimeInfo().winCount, 2);
  // The reset above changed only the held object. The file still has the true from the save before
  // it, and the restart brings that back.
  EXPECT_TRUE(TimeManger::GetTimeInfo().bigReward);
}

TEST_F(SaveFiles, ReplacingTheRecordKeepsEarlierReferencesValidAndSavesAtOnce) {
  GameData& held = DataManager::GetGameData();
  GameData cloud;
  cloud.curlevel = 321;
  cloud.removeAds = true;
  // The new values are copied into the shared object, which keeps its address, so references taken
  // earlier go on working.
  ASSERT_TRUE(DataManager::SetGameData(cloud));
  EXPECT_EQ(held.curlevel, 321);  // the screen holding the record sees the restored values
  // Changing the record through the old reference and saving without an argument shows that it is
  // still the object the manager writes.
  held.coin = 9;
  ASSERT_TRUE(DataManager::SetGameData());
  DataManager::resetForTests();
  EXPECT_EQ(DataManager::GetGameData().curlevel, 321);
  EXPECT_EQ(DataManager::GetGameData().coin, 9);

  TimeInfo info;
  info.clubId = "c-1";
  ASSERT_TRUE(TimeManger::SetTimeInfo(info));
  TimeManger::resetForTests();
  EXPECT_EQ(TimeManger::GetTimeInfo().clubId, "c-1");
}

TEST_F(SaveFiles, AnUnreadablePlayerRecordIsKeptAsideAndAFreshOneWritten) {
  // The first 17 bytes are a complete stream header, so decoding gets past it and fails at byte 17
  // on record kind 99, just as the log line below says.
  const std::vector<uint8_t> garbage = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 99};
  // Another class in the file is as unusable as broken bytes.
  for (const auto& content : {garbage, encodeTimeInfo({})}) {
    ASSERT_TRUE(engine::writeFileAtomic(file(kGameDataFile), content));
    // Without the reset the manager would go on with the record it holds and never read the new
    // content.
    DataManager::resetForTests();
    EXPECT_EQ(DataManager::GetGameData(), GameData{});
    EXPECT_EQ(decodeGameData(engine::readFileBytes(file(kGameDataFile)).value()).record, GameData{});
  }
  const auto kept = keptAside(kGameDataFile);
  ASSERT_EQ(kept.size(), 2u) << "a second unreadable file in the same second must not replace the first";
  const fs::path first = file(std::string(kGameDataFile) + ".unreadable-20260314-092653");
  EXPECT_EQ(engine::readFileBytes(first).value(), garbage);
  // Both files were set aside at the same clock time, so the second gets a counter after the time.
  EXPECT_TRUE(fs::exists(first.string() + "-1"));
  EXPECT_TRUE(logged("kept as " + first.string()));
  EXPECT_TRUE(logged("byte 17, record kind 99: unknown record kind"));
  EXPECT_TRUE(logged("the file holds a TimeInfo, not a GameData"));
}

TEST_F(SaveFiles, EveryRecordFileThatCannotBeReadIsSetAsideAndReported) {
  // 0x42 is 66 in decimal, the record kind named in the expected problem.
  const std::vector<uint8_t> broken = {0x42, 0x42};
  const auto check = [&](std::string_view name, auto load) {
    ASSERT_TRUE(engine::writeFileAtomic(file(name), broken));
    const auto loaded = load(file(name));
    EXPECT_EQ(loaded.state, records::FileState::Unreadable) << name;
    EXPECT_FALSE(loaded.record) << name;
    EXPECT_EQ(loaded.problem, "byte 0, record kind 66: not a save file: it does not open with a stream header");
    EXPECT_EQ(engine::readFileBytes(loaded.keptAs).value(), broken) << name;
    // A plain load moves the bad file away but writes no replacement; putting a fresh player
    // record in place is the manager's work.
    EXPECT_FALSE(fs::exists(file(name))) << name;
  };
  check(kTimeInfoFile, loadTimeInfoFile);
  check(kTaskDataFile, loadTaskList);
  check(kPasterDataFile, loadPasterAlbum);

  // Missing files are the normal first start: no record, nothing kept aside.
  EXPECT_EQ(loadTaskList(taskDataPath()).state, records::FileState::Missing);
  EXPECT_EQ(loadPasterAlbum(pasterDataPath()).state, records::FileState::Missing);

  // The time record falls back to defaults and is not written until saved.
  ASSERT_TRUE(engine::writeFileAtomic(file(kTimeInfoFile), broken));
  EXPECT_EQ(TimeManger::GetTimeInfo(), TimeInfo{});
  EXPECT_FALSE(fs::exists(file(kTimeInfoFile)));
}

TEST_F(SaveFiles, ADirectoryInPlaceOfTheFileIsMovedAsideNotDeleted) {
  fs::create_directories(file(kGameDataFile) / "inner");
  EXPECT_EQ(DataManager::GetGameData(), GameData{});
  const auto kept = keptAside(kGameDataFile);
  ASSERT_EQ(kept.size(), 1u);
  // The directory is renamed as a whole, so what was inside is still there under the new name.
  EXPECT_TRUE(fs::is_directory(kept[0] / "inner"));
  EXPECT_TRUE(fs::is_regular_file(file(kGameDataFile)));
}

TEST_F(SaveFiles, ASaveInterruptedBeforeTheRenameLeavesThePreviousFile) {
  GameData& d = DataManager::GetGameData();
  d.coin = 100;
  ASSERT_TRUE(DataManager::SetGameData());
  // Plays a crash after the temporary file is written but before it takes the real name.
  RecordsContext::setWriteOptions({.sync = true, .stopBeforeRename = true});
  d.coin = 999;
  DataManager::SetGameData();
  const std::vector<Task> tasks = {Task{1, false, 0, 5, 1, 0.2f, false}};
  // The simulated stop still reports success here, so only a look at the files after the restart
  // can show what was kept.
  ASSERT_TRUE(saveTaskList(taskDataPath(), tasks));
  RecordsContext::setWriteOptions({});
  DataManager::resetForTests();
  EXPECT_EQ(DataManager::GetGameData().coin, 100);
  // There was no earlier task file, so the interrupted save must leave none, and its temporary
  // file must not be taken for one.
  EXPECT_EQ(loadTaskList(taskDataPath()).state, records::FileState::Missing);
}

TEST_F(SaveFiles, AFailedWriteIsLoggedKeepsTheOldFileAndTheNextSaveTriesAgain) {
  GameData& d = DataManager::GetGameData();
  d.stars = 7;
  ASSERT_TRUE(DataManager::SetGameData());
  // A full disk.
  RecordsContext::setWriteOptions({.simulateErrno = ENOSPC});
  d.stars = 8;
  EXPECT_FALSE(DataManager::SetGameData());
  EXPECT_TRUE(logged("saving failed"));
  EXPECT_TRUE(logged("No space left on device"));
  // The record in memory already has 8 stars, while the file must still have the 7 of the last
  // save that worked.
  EXPECT_EQ(decodeGameData(engine::readFileBytes(file(kGameDataFile)).value()).record->stars, 7);
  RecordsContext::setWriteOptions({});
  // Nothing is changed before this call: the failed save left the 8 in the held record, and trying
  // again is enough to write it.
  EXPECT_TRUE(DataManager::SetGameData());
  EXPECT_EQ(decodeGameData(engine::readFileBytes(file(kGameDataFile)).value()).record->stars, 8);
}

TEST_F(SaveFiles, SavesNeverShareATemporaryFileAndLeaveNoneBehind) {
  // The fixed name every save once went through, held by something else, blocks nothing.
  fs::create_directory(file(std::string(kGameDataFile) + ".tmp"));
  GameData& d = DataManager::GetGameData();
  // Several saves in a row, so that a temporary file left by any of them would show up in the
  // listing.
  for (int i = 1; i <= 3; ++i) {
    d.coin = i;
    ASSERT_TRUE(DataManager::SetGameData());
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dataDir())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The last name is the directory made above, not something a save left. The list must match
  // exactly, so any further file fails the test.
  EXPECT_EQ(names, (std::vector<std::string>{"game_data.fun", "game_data.fun.last-good", "game_data.fun.tmp"}));
}

TEST_F(SaveFiles, WithoutADataFolderTheRecordsLiveInMemory) {
  // An empty path turns the disk off. Saving then returns false, but the record in memory keeps
  // its changes.
  RecordsContext::setDataFolder({});
  GameData& d = DataManager::GetGameData();
  d.coin = 5;
  EXPECT_FALSE(DataManager::SetGameData());
  EXPECT_EQ(DataManager::GetGameData().coin, 5);
  EXPECT_EQ(TimeManger::GetTimeInfo(), TimeInfo{});
  EXPECT_TRUE(fs::is_empty(dataDir()));
}

TEST_F(SaveFiles, AMissingDataFolderIsMadeByTheFirstSave) {
  RecordsContext::setDataFolder(dataDir() / "fresh" / "device");
  // Just asking for the record is enough: a first start writes the defaults, and that write has to
  // create both missing folder levels.
  DataManager::GetGameData();
  EXPECT_TRUE(fs::is_regular_file(dataDir() / "fresh" / "device" / std::string(kGameDataFile)));
}

TEST_F(SaveFiles, TaskListAndAlbumRoundTripThroughTheirFiles) {
  // The shares are compared exactly, so a float such as 2 / 6 must come back bit for bit. The
  // second task is past its goal, 600 of 500, and its 1.2 must not be cut down to 1.
  const std::vector<Task> tasks = {
      {7, false, 0, 6, 2, 2.0f / 6.0f, false}, {10, false, 0, 500, 600, 1.2f, true}, {12, true, 0, 2, 0, 0.0f, false}};
  ASSERT_TRUE(saveTaskList(taskDataPath(), tasks));
  const auto loadedTasks = loadTaskList(taskDataPath());
  ASSERT_EQ(loadedTasks.state, records::FileState::Loaded);
  EXPECT_EQ(*loadedTasks.record, tasks);

  PasterAlbum album = makeFreshAlbum();
  album[3][7].num = 4;
  ASSERT_TRUE(savePasterAlbum(pasterDataPath(), album));
  const auto loadedAlbum = loadPasterAlbum(pasterDataPath());
  ASSERT_EQ(loadedAlbum.state, records::FileState::Loaded);
  EXPECT_EQ(*loadedAlbum.record, album);
}

TEST_F(SaveFiles, WithoutOverridesTheRecordsUseTheRunningEnginesFolderAndClock) {
  // Drops the folder and clock the fixture has set, so that the lookups below go to the engine.
  RecordsContext::reset();
  test::TempDir engineDir;
  engine::ManualLocalClock engineClock({2027, 7, 1, 0, 0, 5, 0});
  engine::EngineConfig config;
  config.dataFolder = engineDir.path();
  // The config takes a pointer, so the clock has to outlive the engine. It is declared first and
  // therefore destroyed after it.
  config.localClock = &engineClock;
  engine::Engine engine(config);
  EXPECT_EQ(RecordsContext::filePath(kGameDataFile), engineDir.path() / std::string(kGameDataFile));
  // The key is the day of the year: the first six months of 2027 have 31 + 28 + 31 + 30 + 31 + 30
  // = 181 days, so 1 July is day 182. The fixture's date in March would give another number.
  EXPECT_EQ(dayKey(), 182);
  DataManager::GetGameData();
  EXPECT_TRUE(fs::exists(engineDir.path() / std::string(kGameDataFile)));
}
