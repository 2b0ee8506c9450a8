// What keeps a player's progress when something went wrong on disk: one game per data
// folder, the last good copy of each save file, links to saves, bytes after a save's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/DataFolderLock.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "support/GameHarness.h"

using namespace tarnvale;
namespace fs = std::filesystem;

namespace {

// Puts save files into a data folder on disk, damages, links or extends them, and checks what the
// next load returns, what stays in the folder and what is logged. A save keeps the file's former
// content beside it as the last good copy, and a load falls back to that copy before it gives up.
// Files that cannot be used are renamed, not deleted, and the fixture counts them by name. The
// clock is set before the records are pointed at the disk.
class LastGood : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    clock.set({2026, 5, 2, 18, 0, 0, 0});
    recordsOnDisk();
  }

  fs::path file(std::string_view name) { return dataDir() / std::string(name); }
  // rfind from position 0 matches only at the start of the name, so this is a prefix test. A
  // set-aside last good copy starts with the name plus .last-good and is therefore not counted for
  // the plain name.
  int keptAside(std::string_view name) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dataDir()))
      n += e.path().filename().string().rfind(std::string(name) + ".unreadable-", 0) == 0 ? 1 : 0;
    return n;
  }
};

// A save file opens with a stream header of kind 0, so 0x42 is refused at the first byte.
const std::vector<uint8_t> kBroken = {0x42, 0x42, 0x42};

}  // namespace

TEST_F(LastGood, OneGamePerDataFolderAndItsStartClearsWhatACutShortSaveLeft) {
  // Leftovers are a save file's name, or its last good copy's, followed by .tmp alone or by .tmp-
  // and a suffix. The kept list probes the edges of that rule: notes.tmp belongs to no save file,
  // and game_data.fun.tmpfile goes on after .tmp without a dash.
  const std::vector<std::string> stale = {"game_data.fun.tmp", "game_data.fun.tmp-a1B2c3", "task_data.fun.tmp-zzzzzz",
                                          "paster_data.fun.last-good.tmp-q9q9q9"};
  const std::vector<std::string> kept = {"game_data.fun", "game_data.fun.unreadable-20260502-170000", "notes.tmp",
                                         "game_data.fun.tmpfile"};
  for (const auto& name : stale) ASSERT_TRUE(engine::writeFileAtomic(file(name), std::string_view("x")));
  for (const auto& name : kept) ASSERT_TRUE(engine::writeFileAtomic(file(name), std::string_view("y")));
  EXPECT_FALSE(records::DataFolderLock::isHeld(dataDir()));

  std::string why;
  {
    // Taking the lock is also what clears the leftovers. The lock is held as long as this object
    // lives, so the end of the block stands for the end of the game.
    auto first = records::DataFolderLock::acquire(dataDir(), why);
    ASSERT_TRUE(first) << why;
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(file(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(file(name))) << name;
    EXPECT_EQ(log.countWith("left by a save that was cut short"), 4);
    EXPECT_TRUE(records::DataFolderLock::isHeld(dataDir()));

    // A second game on the same folder is refused and told why.
    ASSERT_TRUE(engine::writeFileAtomic(file("game_data.fun.tmp-later1"), std::string_view("x")));
    // Tells a folder in use by another game apart from other reasons for getting no lock.
    bool busy = false;
    auto second = records::DataFolderLock::acquire(dataDir(), why, &busy);
    EXPECT_FALSE(second);
    EXPECT_TRUE(busy);
    EXPECT_NE(why.find("another game is already running on the data folder " + dataDir().string()), std::string::npos)
        << why;
    // The file was put there after the first lock was taken, like a save under way in the running
    // game. Clearing before the lock is won would delete it.
    EXPECT_TRUE(fs::exists(file("game_data.fun.tmp-later1")))
        << "the refused game must not touch the running one's files";
  }
  // The game ended: the folder is free again.
  EXPECT_FALSE(records::DataFolderLock::isHeld(dataDir()));
  EXPECT_TRUE(records::DataFolderLock::acquire(dataDir(), why)) << why;
}

TEST_F(LastGood, EachSaveFileFallsBackToItsLastGoodCopy) {
  GameData g1, g2;
  g1.curlevel = 41;
  g2.curlevel = 42;
  TimeInfo t1, t2;
  t1.winCount = 3;
  t2.winCount = 4;
  const std::vector<Task> k1 = {{2, false, 0, 10, 4, 0.4f, false}}, k2 = {{2, false, 0, 10, 5, 0.5f, false}};
  PasterAlbum p1 = makeFreshAlbum(), p2 = makeFreshAlbum();
  p1[1][2].num = 1;
  p2[1][2].num = 2;

  // Two saves each: the file holds the second, its last good copy the first.
  const auto check = [&](std::string_view name, auto save, auto load, const auto& older, const auto& newer) {
    SCOPED_TRACE(std::string(name));
    // The first save writes the older record, and the second moves it to the last good copy while
    // the newer one takes its place. With game data, the file then holds level 42 and the copy
    // level 41.
    ASSERT_TRUE(save(file(name), older));
    ASSERT_TRUE(save(file(name), newer));
    EXPECT_EQ(load(file(name)).record, newer);
    // Only the main file is damaged, so the load must come back with the older record and say
    // Restored, not Loaded.
    ASSERT_TRUE(engine::writeFileAtomic(file(name), kBroken));
    const auto loaded = load(file(name));
    EXPECT_EQ(loaded.state, records::FileState::Restored);
    EXPECT_EQ(loaded.record, older);
    EXPECT_EQ(engine::readFileBytes(loaded.keptAs).value(), kBroken) << "the unreadable file is kept";
    EXPECT_EQ(log.countWith("records: " + file(name).string() + " could not be used"), 1);
    EXPECT_EQ(log.countWith("the last good copy " + file(name).string() + ".last-good is used instead"), 1);

    // Both unreadable: only now a fresh start, and both files are kept.
    ASSERT_TRUE(engine::writeFileAtomic(file(name), kBroken));
    // Now the copy is damaged as well, which leaves nothing to fall back on.
    ASSERT_TRUE(engine::writeFileAtomic(records::lastGoodPath(file(name)), kBroken));
    const auto none = load(file(name));
    EXPECT_EQ(none.state, records::FileState::Unreadable);
    EXPECT_FALSE(none.record);
    // One file was set aside in each round, though the test does not move the clock between them,
    // so the second must get a name of its own. The last good copy was damaged in the second round
    // only, hence one.
    EXPECT_EQ(keptAside(name), 2);
    EXPECT_EQ(keptAside(std::string(name) + ".last-good"), 1);
    EXPECT_EQ(log.countWith(file(name).string() + " has no readable last good copy; going on with a fresh record"), 1);
  };
  // The lambda takes its functions and records as auto, so the same steps run for four record
  // types, each with its own save and load.
  check(kGameDataFile, saveGameDataFile, loadGameDataFile, g1, g2);
  check(kTimeInfoFile, saveTimeInfoFile, loadTimeInfoFile, t1, t2);
  check(kTaskDataFile, saveTaskList, loadTaskList, k1, k2);
  check(kPasterDataFile, savePasterAlbum, loadPasterAlbum, p1, p2);
  // The names come in the order of the checks, once each: the second round, which ended without a
  // record, adds nothing. Taking the list also empties it.
  EXPECT_EQ(records::takeRestoredNotice(),
            (std::vector<std::string>{"game_data.fun", "time_info_data.fun", "task_data.fun", "paster_data.fun"}));
  EXPECT_TRUE(records::takeRestoredNotice().empty()) << "the player is told once";
}

TEST_F(LastGood, ARestoredPlayerRecordIsInPlaceAgainAtOnce) {
  GameData& d = DataManager::GetGameData();
  d.coin = 300;
  ASSERT_TRUE(DataManager::SetGameData());
  // The first access already wrote the defaults, so the saves put 0, 300 and 310 on disk in turn.
  // The last good copy then holds 300, and the change to 310 is lost with the broken file.
  d.coin = 310;
  ASSERT_TRUE(DataManager::SetGameData());
  ASSERT_TRUE(engine::writeFileAtomic(file(kGameDataFile), kBroken));

  DataManager::resetForTests();  // the next start
  EXPECT_EQ(DataManager::GetGameData().coin, 300);
  // Reading the file directly must give Loaded. Restored would mean that the record had been
  // recovered in memory only and the main file was still missing.
  const auto onDisk = loadGameDataFile(file(kGameDataFile));
  ASSERT_EQ(onDisk.state, records::FileState::Loaded);
  EXPECT_EQ(onDisk.record->coin, 300);
  EXPECT_EQ(records::takeRestoredNotice(), (std::vector<std::string>{"game_data.fun"}));
}

TEST_F(LastGood, ALinkToASaveIsFollowedAndWrittenThrough) {
  const fs::path elsewhere = dataDir() / "synced";
  fs::create_directory(elsewhere);
  GameData saved;
  saved.curlevel = 77;
  ASSERT_TRUE(saveGameDataFile(elsewhere / "game_data.fun", saved));
  // The save's usual name is now only a link, and the real file lies in the other folder.
  fs::create_symlink(elsewhere / "game_data.fun", file(kGameDataFile));

  EXPECT_EQ(DataManager::GetGameData().curlevel, 77);
  EXPECT_EQ(keptAside(kGameDataFile), 0);
  DataManager::GetGameData().curlevel = 78;
  ASSERT_TRUE(DataManager::SetGameData());
  EXPECT_TRUE(fs::is_symlink(file(kGameDataFile)));
  EXPECT_EQ(loadGameDataFile(elsewhere / "game_data.fun").record->curlevel, 78);
  // The last good copy is made beside the link's target, not beside the link, and holds the 77
  // that was there before the save.
  EXPECT_EQ(loadGameDataFile(elsewhere / "game_data.fun.last-good").record->curlevel, 77);

  // A link to nothing is set aside like any other odd entry, not followed into a write.
  fs::remove(file(kGameDataFile));
  fs::create_symlink(dataDir() / "nowhere", file(kGameDataFile));
  DataManager::resetForTests();
  EXPECT_EQ(DataManager::GetGameData(), GameData{});
  EXPECT_EQ(keptAside(kGameDataFile), 1);
  // The fresh player record is written at once, so a link still in place would have made this file
  // appear.
  EXPECT_FALSE(fs::exists(dataDir() / "nowhere"));
}

TEST_F(LastGood, BytesAfterTheEndRecordAreLoggedAndTheRecordStillLoads) {
  GameData saved;
  saved.stars = 12;
  std::vector<uint8_t> bytes = encodeGameData(saved);
  // Five extra bytes, the number the log line has to give. Decoding stops at the end record, so
  // their content does not matter.
  bytes.insert(bytes.end(), {0, 0, 0, 7, 7});
  ASSERT_TRUE(engine::writeFileAtomic(file(kGameDataFile), bytes));
  EXPECT_EQ(DataManager::GetGameData().stars, 12);
  EXPECT_EQ(log.countWith(file(kGameDataFile).string() + ": 5 bytes after the end record are ignored"), 1);
  EXPECT_EQ(log.countWith("unreadable"), 0);
}
