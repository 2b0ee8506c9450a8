// The save inspector's JSON: the four files dumped and written back byte for byte, and
// malformed JSON named by its field.
#include <gtest/gtest.h>

#include <limits>

#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/GameData.h"
#include "game/records/TimeInfo.h"
#include "records/ByteBuilder.h"
#include "tools/records/RecordsJson.h"

using namespace tarnvale;

// Takes encoded save records to JSON and back and compares the bytes, then looks at single fields
// of the JSON for their names and forms. The opposite direction is tried with partial and
// malformed JSON, where a missing member takes its default but a wrong one stops the conversion
// with a line naming its path. The last test feeds in bytes that are no known record or are cut
// short, and expects a problem text instead of JSON.
TEST(RecordsJson, EachFileDumpsByMemberNameAndWritesBackIdentically) {
  GameData d;
  d.coin = -12;
  TimeInfo t;
  t.pasterStartDate = {638'000'000'000'000'000LL, 2};
  // Both members can hold nothing at all, which has to appear as null and come back as nothing
  // rather than as a default value.
  t.pasterReward = std::nullopt;
  t.clubId = std::nullopt;
  // The first task is past its goal, 41 of 40, so its share is above 1. The second has a share
  // that is not a number, which JSON cannot express as a number and which is therefore written as
  // the text NaN.
  const std::vector<Task> tasks = {{3, false, 0, 40, 41, 41.0f / 40.0f, true},
                                   {9, false, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), false}};
  PasterAlbum album = makeFreshAlbum();
  album[1][2].num = 6;

  for (const auto& file : {encodeGameData(d), encodeTimeInfo(t), encodeTaskList(tasks), encodePasterAlbum(album)}) {
    const RecordsJson j = saveFileToJson(file);
    ASSERT_TRUE(j.json) << j.problem;
    const RecordsBytes back = saveFileFromJson(*j.json);
    ASSERT_TRUE(back.bytes) << back.problem;
    // Bytes are compared, not records, because NaN is unequal to itself and would fail a
    // comparison of floats even after a perfect round trip.
    EXPECT_EQ(*back.bytes, file) << j.json->dump();
  }

  const Json game = *saveFileToJson(encodeGameData(d)).json;
  // The class has to come first, and a map sorted by key would start with championLevel, so the
  // JSON type must keep the order of insertion.
  EXPECT_EQ(game.begin().key(), "class");
  EXPECT_EQ(game["class"], "GameData");
  EXPECT_EQ(game["coin"], -12);
  EXPECT_EQ(game.size(), 20u);  // the class and its 19 members
  const Json time = *saveFileToJson(encodeTimeInfo(t)).json;
  EXPECT_EQ(time["pasterStartDate"], (Json{{"ticks", 638'000'000'000'000'000LL}, {"kind", 2}}));
  EXPECT_TRUE(time["pasterReward"].is_null());
  EXPECT_TRUE(time["clubId"].is_null());
  const Json list = *saveFileToJson(encodeTaskList(tasks)).json;
  EXPECT_EQ(list["class"], "List<Task>");
  EXPECT_EQ(list["tasks"][0]["completeNum"], 41);
  EXPECT_EQ(list["tasks"][0]["percent"], 1.025);  // the float's shortest form, not 1.0249999761...
  EXPECT_EQ(list["tasks"][1]["percent"], "NaN");
  const Json pages = *saveFileToJson(encodePasterAlbum(album)).json;
  EXPECT_EQ(pages["class"], "Paster[,]");
  EXPECT_EQ(pages["album"].size(), 5u);
  EXPECT_EQ(pages["album"][1][2], (Json{{"kind", 2}, {"id", 2}, {"level", 1}, {"num", 6}}));
}

TEST(RecordsJson, MissingMembersKeepDefaultsAndMalformedOnesAreNamed) {
  const RecordsBytes partial = saveFileFromJson(Json::parse(R"({"class":"GameData","coin":5})"));
  ASSERT_TRUE(partial.bytes) << partial.problem;
  GameData expected;
  expected.coin = 5;
  EXPECT_EQ(decodeGameData(*partial.bytes).record, expected);

  struct Case {
    const char* json;
    const char* problem;
  };
  // The texts are valid JSON, so parsing succeeds and the refusal comes from the record's rules.
  // 2147483648 is one more than a signed 32-bit integer holds, and 18446744073709551615 is beyond
  // signed 64 bits. Paths count from 0: tasks[1] is the second task, and the first, with only an
  // id, passes because missing members are allowed.
  const Case cases[] = {
      {R"([1,2])", "JSON field \"(root)\": expected an object"},
      {R"({"coin":1})", "JSON field \"class\": expected the record's class name"},
      {R"({"class":"Wallet"})",
       "JSON field \"class\": \"Wallet\" is none of GameData, TimeInfo, List<Task>, Paster[,]"},
      {R"({"class":"GameData","coin":"many"})", "JSON field \"coin\": expected an integer"},
      {R"({"class":"GameData","coin":2147483648})", "JSON field \"coin\": out of range"},
      {R"({"class":"GameData","coins":3})", "JSON field \"coins\": not a member of this record"},
      {R"({"class":"GameData","removeAds":1})", "JSON field \"removeAds\": expected true or false"},
      {R"({"class":"TimeInfo","pasterStartDate":{"ticks":-1,"kind":2}})",
       "JSON field \"pasterStartDate.ticks\": out of range"},
      {R"({"class":"TimeInfo","pasterReward":[true,false]})",
       "JSON field \"pasterReward\": expected an array of 5 booleans or null"},
      {R"({"class":"TimeInfo","harvestTime":18446744073709551615})", "JSON field \"harvestTime\": out of range"},
      {R"({"class":"List<Task>","tasks":[{"id":1},{"percent":"lots"}]})",
       "JSON field \"tasks[1].percent\": expected a number"},
      {R"({"class":"Paster[,]","album":[[],[],[],[]]})", "JSON field \"album\": expected an array of 5 pages"},
  };
  for (const Case& c : cases) {
    const RecordsBytes r = saveFileFromJson(Json::parse(c.json));
    EXPECT_FALSE(r.bytes) << c.json;
    EXPECT_EQ(r.problem, c.problem) << c.json;
  }
}

TEST(RecordsJson, AFileOfAnotherClassOrBrokenBytesIsAProblemLine) {
  test::ByteBuilder other;
  // A complete stream with header, library, one class record without members and the end, so only
  // the class name can be the reason for the refusal.
  other.header(1).library(2, "X").u8(5).i32(1).str("Wallet").i32(0).i32(2).end();
  EXPECT_EQ(saveFileToJson(other.bytes).problem, "the file holds a Wallet, which is none of the four save records");
  const auto cut = encodeGameData({});
  // The header takes 1 + 4 * 4 = 17 bytes, so the library record starts at byte 17. Its kind and
  // id reach up to byte 22, where the name begins, and a cut at 30 falls inside that name. The
  // message gives the start of the record, not the place of the cut.
  EXPECT_EQ(saveFileToJson(std::span<const uint8_t>(cut.data(), 30)).problem,
            "byte 17, record kind 12: the file ends inside a library name");
}
