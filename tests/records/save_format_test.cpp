// The four save files byte for byte, laid out by hand record by record, and their round
// trips with extreme values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/GameData.h"
#include "game/records/RecordsConfig.h"
#include "game/records/TimeInfo.h"
#include "records/ByteBuilder.h"

using namespace tarnvale;
using test::ByteBuilder;

namespace {

// Held as a std::string so that the list tests can join it with + into the generic type name.
const std::string kLib(kRecordsLibraryName);

// Header with root 1, then the game's library as id 2: how every save file opens.
ByteBuilder opening() {
  ByteBuilder b;
  // The root object has id 1 and the library id 2, so the next objects and strings in the expected
  // bytes are numbered from 3.
  b.header(1).library(2, kLib);
  return b;
}

}  // namespace

// Fields not set here are expected at their defaults: 1 for tool_add3, tool_remove3,
// tool_bringWild and spin_trick, 10 for level_chest, false for freeUndo and freeAdd5. Changing a
// default breaks this test just as changing the layout does.
TEST(SaveFormat, GameDataIsOneClassRecordWithSeventeenPrimitivesThenItsTwoPurchaseTexts) {
  GameData d;
  d.curlevel = 57;
  d.coin = -3;
  d.stars = 19;
  d.life = 5;
  d.tool_back = 2;
  d.tool_wild = 0;
  d.tool_add5 = std::numeric_limits<int32_t>::max();
  d.championLevel = std::numeric_limits<int32_t>::min();
  d.freeWild = true;
  d.removeAds = true;
  d.receipts = "local-1\n";
  d.packsOwed = "44";

  ByteBuilder b = opening();
  // Kind 5 is a class record that carries its member names and types; 19 is 17 primitives plus two
  // strings. The order of the names also fixes the order of the type bytes and of the values, so
  // the three blocks have to change together.
  b.u8(5).i32(1).str("GameData").i32(19);
  for (const char* name : {"curlevel", "coin", "stars", "life", "tool_back", "tool_wild", "tool_add5", "tool_add3",
                           "tool_remove3", "tool_bringWild", "level_chest", "spin_trick", "championLevel", "freeUndo",
                           "freeWild", "freeAdd5", "removeAds", "receipts", "packsOwed"})
    b.str(name);
  for (int i = 0; i < 17; ++i) b.u8(0);  // all primitive
  b.u8(1).u8(1);                         // two strings
  // Primitive members each add a byte saying which primitive they are, while string members add
  // nothing. That gives 13 + 4 = 17 bytes here against 19 member types above.
  for (int i = 0; i < 13; ++i) b.u8(8);  // Int32
  for (int i = 0; i < 4; ++i) b.u8(1);   // Boolean
  b.i32(2);
  for (int32_t v :
       {57, -3, 19, 5, 2, 0, std::numeric_limits<int32_t>::max(), 1, 1, 1, 10, 1, std::numeric_limits<int32_t>::min()})
    b.i32(v);
  b.u8s({0, 1, 0, 1});
  // Strings are objects with ids of their own, 3 and 4 here, written in place as kind 6 records.
  // The newline in the receipts is part of the text and must be stored as it is.
  b.u8(6).i32(3).str("local-1\n").u8(6).i32(4).str("44").end();

  EXPECT_EQ(encodeGameData(d), b.bytes);
  const auto back = decodeGameData(b.bytes);
  ASSERT_TRUE(back.record) << back.problem;
  EXPECT_EQ(*back.record, d);
}

namespace {

// Stops after the library id, where the class description ends. The caller appends the 25 values
// in the order of the names, then any array the values refer to, then the end record.
ByteBuilder timeInfoClassRecord() {
  ByteBuilder b = opening();
  b.u8(5).i32(1).str("TimeInfo").i32(25);
  for (const char* name : {"harvestTime", "taskDay",         "completeMissionNum", "packetLv",      "changeCount",
                           "lockPaster",  "pasterStartDate", "pasterReward",       "bigReward",     "recoveryStar",
                           "gradePaster", "gradeTask",       "mapIndex",           "adsDay",        "packTime1",
                           "packId",      "firstVideo",      "firstPurchase",      "winStreakTime", "winCount",
                           "welcomeDay",  "showpacktime",    "harvestSpeedDay",    "isRate",        "clubId"})
    b.str(name);
  // Index 7 is pasterReward, a primitive array (7), and index 24 is clubId, a string (1); the
  // other 23 members are plain primitives (0).
  for (int i = 0; i < 25; ++i) b.u8(i == 7 ? 7 : i == 24 ? 1 : 0);
  // One byte for each of the 23 primitives plus the element type of pasterReward makes 24; clubId
  // has none. The eighth byte, 1, is that element type (Boolean), and the 13 before it is the
  // date.
  b.u8s({9, 8, 8, 8, 8, 1, 13, 1, 1, 8, 1, 1, 8, 8, 9, 8, 1, 1, 9, 8, 8, 8, 8, 1});
  b.i32(2);
  return b;
}

}  // namespace

TEST(SaveFormat, TimeInfoCarriesItsDateArrayAndStringAsTheLayoutSays) {
  TimeInfo t;
  t.harvestTime = std::numeric_limits<int64_t>::min();
  t.taskDay = 366;
  t.lockPaster = true;
  t.pasterStartDate = {engine::toTicks({2026, 12, 31, 0, 0, 0, 0}), 2};
  t.pasterReward = std::array<bool, 5>{true, false, false, true, false};
  t.packTime1 = std::numeric_limits<int64_t>::max();
  t.winCount = -1;
  t.isRate = true;
  t.clubId = "club-7";

  const int64_t dateTicks = engine::toTicks({2026, 12, 31, 0, 0, 0, 0});
  ByteBuilder b = timeInfoClassRecord();
  b.i64(std::numeric_limits<int64_t>::min()).i32(366).i32(0).i32(0).i32(0).u8(1);
  // A date is one 64-bit word, with the ticks in the low 62 bits and the kind in the upper two, so
  // kind 2 sets bit 63.
  b.le(static_cast<uint64_t>(dateTicks) | (2ULL << 62), 8);  // kind 2 in the top bits
  // The value slot holds just a reference to id 3. The id is given out when the member is reached,
  // which is why clubId gets 4 although its text stands in the file before the array.
  b.u8(9).i32(3);                                            // the array, written after the class
  b.u8(0).i32(0).u8(0).u8(0).i32(0).i32(0);
  b.i64(std::numeric_limits<int64_t>::max()).i32(0).u8(1).u8(1).i64(-1).i32(-1).i32(0).i32(0).i32(0).u8(1);
  b.u8(6).i32(4).str("club-7");
  // Kind 15 is a one-dimensional primitive array: id 3, length 5, element type Boolean, then one
  // byte for each flag.
  b.u8(15).i32(3).i32(5).u8(1).u8s({1, 0, 0, 1, 0});
  b.end();

  EXPECT_EQ(encodeTimeInfo(t), b.bytes);
  const auto back = decodeTimeInfo(b.bytes);
  ASSERT_TRUE(back.record) << back.problem;
  EXPECT_EQ(*back.record, t);
  EXPECT_EQ(back.record->pasterStartDate.kind, 2);
  EXPECT_EQ(back.record->pasterStartDate.ticks, dateTicks);
}

TEST(SaveFormat, TimeInfoWithoutArrayOrTextWritesNullsAndTheStringTakesIdThree) {
  struct Case {
    records::BoolArray5 reward;
    std::optional<std::string> club;
  };
  for (const Case& c : {Case{std::nullopt, std::string()}, Case{std::nullopt, std::nullopt}}) {
    TimeInfo t;
    t.pasterReward = c.reward;
    t.clubId = c.club;
    ByteBuilder b = timeInfoClassRecord();
    b.i64(0).i32(0).i32(0).i32(0).i32(0).u8(0).i64(0);
    // Kind 10 is a null and uses up no object id, so a club text that follows takes 3 instead of
    // 4.
    b.u8(10);  // no array
    b.u8(0).i32(0).u8(0).u8(0).i32(0).i32(0).i64(-1).i32(0).u8(1).u8(1).i64(-1).i32(-1).i32(0).i32(0).i32(0).u8(0);
    if (c.club) b.u8(6).i32(3).str(*c.club);
    else b.u8(10);
    b.end();
    EXPECT_EQ(encodeTimeInfo(t), b.bytes);
    const auto back = decodeTimeInfo(b.bytes);
    ASSERT_TRUE(back.record) << back.problem;
    EXPECT_FALSE(back.record->pasterReward.has_value());
    // The empty club id comes back as empty text, not as a missing value.
    EXPECT_EQ(back.record->clubId, c.club);
  }
}

TEST(SaveFormat, TaskListOfThreeIsAGenericListWithCapacityFourAndANullLastSlot) {
  const std::vector<Task> tasks = {
      {10, false, 0, 500, 600, 1.2f, true},
      {1, true, 0, 30, -5, -5.0f / 30.0f, false},
      {13, false, 7, 3, 0, 0.0f, false},
  };
  ByteBuilder b = opening();
  // Kind 4 describes a system class and names no library of its own; the game's library shows up
  // inside the type name, for the element type Task.
  b.u8(4).i32(1).str("System.Collections.Generic.List`1[[Task, " + kLib + "]]").i32(3);
  b.str("_items").str("_size").str("_version");
  // The class type of _items needs a type name and library id, while _size and _version need just
  // the Int32 code 8.
  b.u8s({4, 0, 0}).str("Task[]").i32(2).u8(8).u8(8);
  b.u8(9).i32(3).i32(3).i32(3);
  // Kind 7 is the general array record: id 3, shape 0 (single), rank 1, length 4. The length is
  // the capacity, not the count, so three references are followed by one null.
  b.u8(7).i32(3).u8(0).i32(1).i32(4).u8(4).str("Task").i32(2);
  b.u8(9).i32(4).u8(9).i32(5).u8(9).i32(6).u8(10);
  auto values = [&](const Task& t) {
    b.i32(t.id).u8(t.withoutLosing).i32(t.gold).i32(t.targetNum).i32(t.completeNum);
    // The float is compared through its bits, so percent has to be stored without any rounding or
    // conversion.
    b.le(std::bit_cast<uint32_t>(t.percent), 4).u8(t.finish);
  };
  b.u8(5).i32(4).str("Task").i32(7);
  for (const char* name : {"id", "withoutLosing", "gold", "targetNum", "completeNum", "percent", "finish"}) b.str(name);
  b.u8s({0, 0, 0, 0, 0, 0, 0}).u8s({8, 1, 8, 8, 8, 11, 1}).i32(2);
  values(tasks[0]);
  // The first task carried the full class description under id 4. Later ones are kind 1 records:
  // their own id, then 4 as the object whose class they share, then just the values.
  b.u8(1).i32(5).i32(4);
  values(tasks[1]);
  b.u8(1).i32(6).i32(4);
  values(tasks[2]);
  b.end();

  EXPECT_EQ(encodeTaskList(tasks), b.bytes);
  const auto back = decodeTaskList(b.bytes);
  ASSERT_TRUE(back.record) << back.problem;
  EXPECT_EQ(*back.record, tasks);
}

TEST(SaveFormat, TaskListCapacityGrowsAsTheRuntimeListDoes) {
  EXPECT_EQ(taskListCapacity(0), 0);
  EXPECT_EQ(taskListCapacity(1), 4);
  EXPECT_EQ(taskListCapacity(4), 4);
  EXPECT_EQ(taskListCapacity(5), 8);
  EXPECT_EQ(taskListCapacity(17), 32);
  // An empty list has capacity 0 and so no slots at all; five tasks sit in eight slots, and the
  // three nulls at the end must not come back as tasks.
  for (size_t n : {size_t{0}, size_t{5}}) {
    const std::vector<Task> tasks(n, Task{2, false, 0, 10, 3, 0.3f, false});
    const auto back = decodeTaskList(encodeTaskList(tasks));
    ASSERT_TRUE(back.record) << back.problem;
    EXPECT_EQ(*back.record, tasks);
  }
}

TEST(SaveFormat, AlbumIsARectangularFiveByTwelveArrayOfSixtyStickers) {
  PasterAlbum album = makeFreshAlbum();
  album[0][0].num = 3;
  album[4][11].num = -1;
  album[2][5].level = 5;

  ByteBuilder b = opening();
  // Shape 2 is rectangular with rank 2, so both lengths, 5 and 12, are written before the element
  // type.
  b.u8(7).i32(1).u8(2).i32(2).i32(5).i32(12).u8(4).str("Paster").i32(2);
  // All 60 references come first, as ids 3 to 62, and the stickers follow in the same order.
  for (int i = 0; i < 60; ++i) b.u8(9).i32(3 + i);
  for (int i = 0; i < 60; ++i) {
    if (i == 0) {
      b.u8(5).i32(3).str("Paster").i32(4).str("kind").str("id").str("level").str("num");
      b.u8s({0, 0, 0, 0}).u8s({8, 8, 8, 8}).i32(2);
    } else {
      b.u8(1).i32(3 + i).i32(3);
    }
    // Pages run one after another: album[2][5] is i = 2 * 12 + 5 = 29 and has id 32, and
    // album[4][11] is the last, with id 62.
    const Paster& p = album[static_cast<size_t>(i / 12)][static_cast<size_t>(i % 12)];
    b.i32(p.kind).i32(p.id).i32(p.level).i32(p.num);
  }
  b.end();

  EXPECT_EQ(encodePasterAlbum(album), b.bytes);
  const auto back = decodePasterAlbum(b.bytes);
  ASSERT_TRUE(back.record) << back.problem;
  EXPECT_EQ(*back.record, album);
}

TEST(SaveFormat, FreshAlbumHoldsTheRarityTableAndNoCopies) {
  const PasterAlbum album = makeFreshAlbum();
  // Six counters let the level serve as index directly, with slot 0 unused. The ASSERTs on the
  // level stop the test before a value outside 1 to 5 could index past the array.
  int perRarity[6] = {};
  for (size_t k = 0; k < 5; ++k) {
    for (size_t p = 0; p < 12; ++p) {
      const Paster& s = album[k][p];
      EXPECT_EQ(s.kind, static_cast<int>(k) + 1);
      EXPECT_EQ(s.id, static_cast<int>(p));
      EXPECT_EQ(s.num, 0);
      ASSERT_GE(s.level, 1);
      ASSERT_LE(s.level, 5);
      ++perRarity[s.level];
    }
  }
  // The five counts add up to 17 + 14 + 12 + 10 + 7 = 60, the whole album.
  EXPECT_EQ(perRarity[1], 17);
  EXPECT_EQ(perRarity[2], 14);
  EXPECT_EQ(perRarity[3], 12);
  EXPECT_EQ(perRarity[4], 10);
  EXPECT_EQ(perRarity[5], 7);
}

TEST(SaveFormat, ExtremeValuesSurviveARoundTrip) {
  GameData d;
  d.curlevel = -1;
  d.coin = std::numeric_limits<int32_t>::min();
  d.life = std::numeric_limits<int32_t>::max();
  d.freeUndo = d.freeWild = d.freeAdd5 = d.removeAds = true;
  // Comparing the optional with the value also fails when decoding gave no record, so no separate
  // check is needed.
  EXPECT_EQ(decodeGameData(encodeGameData(d)).record, d);

  TimeInfo t;
  t.harvestTime = std::numeric_limits<int64_t>::max();
  t.packTime1 = std::numeric_limits<int64_t>::min();
  t.winStreakTime = 63'900'000'000LL;  // a second stamp of this century
  t.winCount = std::numeric_limits<int32_t>::min();
  // The ticks fill all 62 bits below the kind, so a mask one bit too narrow or a kind leaking into
  // the ticks would show.
  t.pasterStartDate = {0x3FFF'FFFF'FFFF'FFFFLL, 2};  // every tick bit set, kind local
  t.pasterReward = std::nullopt;
  t.clubId = "Ölkännchen ☕ クラブ";
  t.firstVideo = false;
  EXPECT_EQ(decodeTimeInfo(encodeTimeInfo(t)).record, t);

  // A percent of 0 / 0 and of n / 0, as a mission with a zero target gives.
  const std::vector<Task> tasks = {{5, false, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), false},
                                   {5, false, 0, 0, 3, std::numeric_limits<float>::infinity(), true}};
  const auto back = decodeTaskList(encodeTaskList(tasks));
  ASSERT_TRUE(back.record) << back.problem;
  ASSERT_EQ(back.record->size(), 2u);
  // NaN is unequal to itself, so the first task cannot be compared as a whole; infinity can.
  EXPECT_TRUE(std::isnan((*back.record)[0].percent));
  EXPECT_EQ((*back.record)[1], tasks[1]);
}

// The input is always a well-formed file of another record, so the refusal has to come from the
// type of the root object and not from damaged bytes.
TEST(SaveFormat, EachDecoderRefusesAnotherRecordsFile) {
  const auto game = encodeGameData({});
  const auto time = encodeTimeInfo({});
  const auto tasks = encodeTaskList({Task{}});
  const auto album = encodePasterAlbum(makeFreshAlbum());
  EXPECT_EQ(decodeGameData(time).problem, "the file holds a TimeInfo, not a GameData");
  EXPECT_EQ(decodeTimeInfo(album).problem, "the file holds an array of Paster, not a TimeInfo");
  EXPECT_EQ(decodeTaskList(game).problem, "the file holds a GameData, not a list of Task");
  EXPECT_EQ(decodePasterAlbum(tasks).problem,
            "the file holds a System.Collections.Generic.List`1[[Task, " + kLib + "]], not an album of Paster");
}
