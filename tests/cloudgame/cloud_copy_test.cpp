// The cloud copy of the records on the embedded service (the real one, over cloud.db in the
// data folder): the download rule as a table, the first sign-in's upload, the sign-out, and a
// remembered sign-in downloading at the next start.
#include <sys/stat.h>

#include "CloudGameFixture.h"
#include "game/services/CloudRecords.h"

namespace cloudtest {
namespace {

using tarnvale::CloudSdk;
using tarnvale::GameData;
using tarnvale::TimeInfo;

// Follows the cloud copy from first upload to later download, using records set in memory before
// startCloud(), because a first sign-in uploads them. The checks then compare the live records,
// the files a relaunch would load, and the user's node in the cloud. Requests are answered later,
// so their results are read after a settle(), which signInAs(), putCloud() and cloudAt() already
// run.
TEST_F(CloudGame, TheCloudCopyIsTakenOnlyWhenItIsWholeInRangeAndAhead) {
  GameData cloudGame;
  cloudGame.curlevel = 9;
  cloudGame.coin = 4321;
  cloudGame.removeAds = true;
  TimeInfo cloudTime;
  cloudTime.winCount = 2;
  cloudTime.clubId = "lakeside";
  const json game = tarnvale::gameDataToCloud(cloudGame);
  const json time = tarnvale::timeInfoToCloud(cloudTime);
  // Takes the record by value, so each row alters its own copy and `game` and `time` stay valid
  // for the next row.
  auto with = [](json j, const std::string& key, const json& value) {
    j[key] = value;
    return j;
  };

  struct Case {
    const char* name;
    json cloud;      // what "users/<id>" holds
    int takenLevel;  // the local level afterwards; 5 = kept
    // Separate from takenLevel: a copy without timeInfo still brings level 9 while the local time
    // record stays.
    bool timeTaken;
    const char* logLine;
  };
  // Against local level 5, cloud levels 9, 5 and 3 cover above, equal and below. One bad field
  // refuses both records: packetLv 7 in timeInfo also holds back a gameData of level 9 that is
  // taken in the first row.
  const Case cases[] = {
      {"greater level", {{"gameData", game}, {"timeInfo", time}}, 9, true, "cloud copy: level 9 taken from the cloud"},
      {"equal level", {{"gameData", with(game, "curlevel", 5)}, {"timeInfo", time}}, 5, false, "is not above level 5"},
      {"lower level", {{"gameData", with(game, "curlevel", 3)}, {"timeInfo", time}}, 5, false, "is not above level 5"},
      {"no timeInfo", {{"gameData", game}}, 9, false, "cloud copy: level 9 taken from the cloud"},
      {"gameData not an object",
       {{"gameData", "level nine"}, {"timeInfo", time}},
       5,
       false,
       "cloud copy refused: gameData the record is not a JSON object"},
      {"a count of the wrong type",
       {{"gameData", with(game, "life", "many")}},
       5,
       false,
       "cloud copy refused: gameData life is not a whole number"},
      {"coins out of range",
       {{"gameData", with(game, "coin", 2'000'000'000)}},
       5,
       false,
       "cloud copy refused: gameData coin 2000000000 is out of range"},
      {"level out of range",
       {{"gameData", with(game, "curlevel", 0)}},
       5,
       false,
       "cloud copy refused: gameData curlevel 0 is out of range"},
      {"level past the game",
       {{"gameData", with(game, "curlevel", 100'001)}},
       5,
       false,
       "cloud copy refused: gameData curlevel 100001 is out of range"},
      {"timeInfo out of range",
       {{"gameData", game}, {"timeInfo", with(time, "packetLv", 7)}},
       5,
       false,
       "cloud copy refused: timeInfo packetLv 7 is out of range"},
      {"no gameData", {{"timeInfo", time}}, 5, false, "cloud copy: read users/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    relaunch();
    data().curlevel = 5;
    data().coin = 70;
    ASSERT_TRUE(tarnvale::DataManager::SetGameData());
    ASSERT_TRUE(tarnvale::TimeManger::SetTimeInfo());
    startCloud();
    signInAs("Mara");  // a fresh cloud: this first sign-in uploads level 5
    // Replaces the whole user node, so what the sign-in uploaded can't fill in for a record the
    // row leaves out.
    putCloud("users/" + uid(), c.cloud);
    // The sign-in writes log lines too; only those of the read below may satisfy logLine.
    log.clear();

    CloudSdk::readUserData(uid());
    settle();

    EXPECT_TRUE(log.has(c.logLine)) << c.logLine;
    const bool taken = c.takenLevel != 5;
    EXPECT_EQ(data().curlevel, c.takenLevel);
    EXPECT_EQ(gameOnDisk().curlevel, c.takenLevel) << "what a relaunch reads";
    // Coin shows the record moves as a whole: level 9 comes with 4321, level 5 keeps 70.
    EXPECT_EQ(gameOnDisk().coin, taken ? 4321 : 70);
    EXPECT_EQ(timeInfo().winCount, c.timeTaken ? 2 : -1);
    // Both arms become an optional string, so a kept record must hold an empty string rather than
    // no value.
    EXPECT_EQ(timeOnDisk().clubId, c.timeTaken ? std::optional<std::string>("lakeside") : std::string());
    EXPECT_EQ(cloudAt("users/" + uid()), c.cloud) << "a download never uploads";
  }
}

TEST_F(CloudGame, AFirstSignInUploadsBothRecordsAndASignOutKeepsThem) {
  data().curlevel = 14;
  data().coin = 950;
  timeInfo().recoveryStar = 12;
  timeInfo().pasterStartDate = {638'000'000'000'000'000LL, 2};
  ASSERT_TRUE(tarnvale::DataManager::SetGameData());
  startCloud();
  signInAs("Ferris");

  // The line a sign-in leaves when the cloud holds nothing for the user, the case that leads to
  // the upload.
  EXPECT_TRUE(log.has("数据为空"));
  const json stored = cloudAt("users/" + uid());
  EXPECT_EQ(stored["gameData"], tarnvale::gameDataToCloud(data()));
  EXPECT_EQ(stored["timeInfo"], tarnvale::timeInfoToCloud(timeInfo()));
  // Pins the stored shape by hand: the comparison above uses the same converter on both sides and
  // would pass for any shape. The tick count needs 64 bits.
  EXPECT_EQ(stored["timeInfo"]["pasterStartDate"], (json{{"ticks", 638'000'000'000'000'000LL}, {"kind", 2}}));

  // The sign-in is kept for the next start, owner-only, and never in the log.
  const auto session = dataDir() / tarnvale::ServiceCloudPlatform::kSessionFile;
  struct stat st {};
  ASSERT_EQ(::stat(session.c_str(), &st), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string token = social().currentAccessToken()->text;
  ASSERT_FALSE(token.empty());
  EXPECT_FALSE(log.has(token)) << "a token was written to the log";

  CloudSdk::SignOut();
  social().logOut();
  EXPECT_FALSE(CloudSdk::m_auth->currentUser());
  EXPECT_FALSE(std::filesystem::exists(session));
  EXPECT_EQ(data().curlevel, 14);
  EXPECT_EQ(gameOnDisk().coin, 950) << "signing out keeps the records on this device";
  // The refusal is logged within the call, so no settle() comes before the check.
  CloudSdk::updateUserData();  // signed out: nothing goes up
  EXPECT_TRUE(log.has("cloud copy: no signed-in user"));
}

TEST_F(CloudGame, ARememberedSignInDownloadsAtTheNextStart) {
  data().curlevel = 4;
  startCloud();
  signInAs("Oona");
  const std::string id = uid();
  // Another device of the same player got further and uploaded.
  GameData ahead;
  ahead.curlevel = 31;
  putCloud("users/" + id + "/gameData", tarnvale::gameDataToCloud(ahead));

  // No signInAs() follows, so level 31 can only arrive through the remembered sign-in.
  restartApp();
  EXPECT_EQ(CloudSdk::m_auth->currentUser(), id) << "the cloud keeps its user between launches";
  EXPECT_TRUE(social().isLoggedIn());
  EXPECT_EQ(data().curlevel, 31);
  EXPECT_EQ(gameOnDisk().curlevel, 31);
}

TEST_F(CloudGame, AQuitUploadsTheProgressOfTheSignedInPlayer) {
  data().curlevel = 3;
  startCloud();
  signInAs("Tamsin");
  data().curlevel = 8;
  data().coin = 222;
  ASSERT_TRUE(tarnvale::DataManager::SetGameData());
  // Deliberately no settle() here, so the upload can still be waiting when restartApp() shuts the
  // client down.
  CloudSdk::updateUserData();
  // The app quits at once: the uploads still waiting are sent before the client goes.
  const std::string id = uid();
  restartApp();
  // The first sign-in uploaded level 3, and a download never uploads, so a lost quit upload would
  // still show 3 here.
  const json stored = cloudAt("users/" + id + "/gameData");
  EXPECT_EQ(stored["curlevel"], 8);
  EXPECT_EQ(stored["coin"], 222);
}

}  // namespace
}  // namespace cloudtest
