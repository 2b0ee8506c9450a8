// The reader against files of the same shape from another writer, and against broken or
// hostile bytes: every failure names its byte offset and record kind.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "engine/core/Files.h"
#include "game/album/Paster.h"
#include "game/missions/Task.h"
#include "game/records/GameData.h"
#include "game/records/Nrbf.h"
#include "game/records/TimeInfo.h"
#include "records/ByteBuilder.h"
#include "support/TempDir.h"

using namespace tarnvale;
using test::ByteBuilder;

namespace {

const char* kOtherLib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The same bytes loaded from a save file as the game loads them (ranges applied): a file
// of the other runtime at values it writes must come back unchanged.
template <class Load>
auto loadedFromDisk(const std::vector<uint8_t>& bytes, Load load) {
  // The record is loaded before the directory object is destroyed at the end of the function.
  // EXPECT is used because an ASSERT cannot leave a function that returns a value.
  test::TempDir dir;
  const auto path = dir.path() / "save.fun";
  EXPECT_TRUE(engine::writeFileAtomic(path, bytes));
  return load(path).record;
}

}  // namespace

// Members must be matched by name: the file has nine in an order of its own, two of them unknown
// to TimeInfo, under library id 7. Unknown values still have to be read, or the ones after them
// would be taken from the wrong bytes.
TEST(ForeignFiles, TimeInfoWithOtherLibraryOrderExtraAndMissingMembersLoads) {
  const int64_t date = engine::toTicks({2025, 2, 3, 0, 0, 0, 0});
  ByteBuilder b;
  b.header(1).library(7, kOtherLib);
  b.u8(5).i32(1).str("TimeInfo").i32(9);
  for (const char* name : {"nickname", "clubId", "coinsBanked", "packTime1", "pasterReward", "taskDay",
                           "pasterStartDate", "firstVideo", "harvestTime"})
    b.str(name);
  b.u8s({1, 1, 0, 0, 7, 0, 0, 0, 0});
  // Seven bytes for nine members, as the two strings add none: coinsBanked and packTime1 are
  // Int64, the array holds Booleans, then come Int32, date, Boolean and Int64.
  b.u8s({9, 9, 1, 8, 13, 1, 9});
  b.i32(7);
  b.u8(6).i32(20).str("The Peaks");  // an unknown member's text ...
  // Dropping nickname must not drop its string, because id 20 is the only place where the text of
  // clubId is stored.
  b.u8(9).i32(20);                   // ... that clubId refers back to
  b.i64(123456789).i64(63'870'000'000LL);
  // A forward reference: object 30 is written after the class record, so it can be resolved only
  // once the reader has got that far.
  b.u8(9).i32(30);
  b.i32(44).le(static_cast<uint64_t>(date) | (1ULL << 62), 8).u8(0).i64(-7);
  // The page rewards as a general array record instead of the single-primitive form.
  b.u8(7).i32(30).u8(0).i32(1).i32(5).u8(0).u8(1).u8s({0, 1, 1, 0, 1});
  b.end();

  const auto d = decodeTimeInfo(b.bytes);
  ASSERT_TRUE(d.record) << d.problem;
  const TimeInfo& t = *d.record;
  EXPECT_EQ(t.clubId, "The Peaks");
  EXPECT_EQ(t.packTime1, 63'870'000'000LL);
  EXPECT_EQ(t.pasterReward, (std::array<bool, 5>{false, true, true, false, true}));
  EXPECT_EQ(t.taskDay, 44);
  EXPECT_EQ(t.pasterStartDate, (DateValue{date, 1}));
  EXPECT_FALSE(t.firstVideo);
  EXPECT_EQ(t.harvestTime, -7);
  // Members the file does not have keep their defaults.
  EXPECT_EQ(t.winCount, -1);
  EXPECT_EQ(t.winStreakTime, -1);
  EXPECT_TRUE(t.firstPurchase);
  EXPECT_EQ(t.mapIndex, 0);
  // Loading from disk must give the same record as plain decoding, so the range step may not alter
  // these values, among them the negative harvestTime.
  EXPECT_EQ(loadedFromDisk(b.bytes, loadTimeInfoFile), d.record);
}

TEST(ForeignFiles, TaskListWithNullRunsReorderedMembersAndSharedClassLoads) {
  const std::string lib = "Other.Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
  enum class Nulls { OneMultiple256, OneMultiple, Singles };
  // Three spellings of the same five empty slots: kind 13 with a one-byte count, kind 14 with a
  // four-byte count, and five single nulls of kind 10. Each has to give the same list.
  for (Nulls nulls : {Nulls::OneMultiple256, Nulls::OneMultiple, Nulls::Singles}) {
    ByteBuilder b;
    b.header(1).library(3, lib);
    b.u8(4).i32(1).str("System.Collections.Generic.List`1[[Task, " + lib + "]]").i32(3);
    b.str("_size").str("_items").str("_version");
    b.u8s({0, 4, 0}).u8(8).str("Task[]").i32(3).u8(8);
    // _size is 3 while the array has 8 slots (three references and five nulls). The 99 in _version
    // has no effect on the tasks expected below.
    b.i32(3).u8(9).i32(2).i32(99);
    b.u8(7).i32(2).u8(0).i32(1).i32(8).u8(4).str("Task").i32(3);
    b.u8(9).i32(10).u8(9).i32(11).u8(9).i32(12);
    if (nulls == Nulls::OneMultiple256) b.u8(13).u8(5);
    else if (nulls == Nulls::OneMultiple) b.u8(14).i32(5);
    else
      for (int i = 0; i < 5; ++i) b.u8(10);
    // Task members in another order, one unknown ("bonus"), two missing (withoutLosing, gold).
    b.u8(5).i32(10).str("Task").i32(6);
    for (const char* name : {"finish", "targetNum", "id", "completeNum", "bonus", "percent"}) b.str(name);
    b.u8s({0, 0, 0, 0, 0, 0}).u8s({1, 8, 8, 8, 8, 11}).i32(3);
    // Values follow this file's own member order: finish, targetNum 20, id 4, completeNum 25,
    // bonus 99, percent 25 / 20 = 1.25. The bonus must be skipped by its size for percent to be
    // read correctly.
    b.u8(1).i32(20).i32(4).i32(25).i32(99).le(std::bit_cast<uint32_t>(1.25f), 4);
    // Object 11 borrows the class of object 10, and with it the changed member order and the
    // unknown bonus.
    b.u8(1).i32(11).i32(10);
    b.u8(0).i32(30).i32(3).i32(12).i32(0).le(std::bit_cast<uint32_t>(0.4f), 4);
    b.u8(1).i32(12).i32(10);
    b.u8(0).i32(3).i32(8).i32(0).i32(0).le(std::bit_cast<uint32_t>(0.0f), 4);
    b.end();

    const auto d = decodeTaskList(b.bytes);
    ASSERT_TRUE(d.record) << d.problem;
    ASSERT_EQ(d.record->size(), 3u);
    // withoutLosing and gold are not in the file and come back as false and 0.
    EXPECT_EQ((*d.record)[0], (Task{4, false, 0, 20, 25, 1.25f, true}));
    EXPECT_EQ((*d.record)[1], (Task{3, false, 0, 30, 12, 0.4f, false}));
    EXPECT_EQ((*d.record)[2], (Task{8, false, 0, 3, 0, 0.0f, false}));
    EXPECT_EQ(loadedFromDisk(b.bytes, loadTaskList), d.record);
  }
}

TEST(ForeignFiles, AlbumWithNullSlotsAndUntypedGameDataLoad) {
  // Two stickers, then a run of 58 null slots: those come back as fresh stickers.
  ByteBuilder b;
  b.header(1).library(5, kOtherLib);
  b.u8(7).i32(1).u8(2).i32(2).i32(5).i32(12).u8(4).str("Paster").i32(5);
  // The references to objects 3 and 4 plus the run of 58 fill the 5 * 12 = 60 slots exactly.
  b.u8(9).i32(3).u8(9).i32(4).u8(14).i32(58);
  b.u8(5).i32(3).str("Paster").i32(4).str("num").str("level").str("id").str("kind");
  b.u8s({0, 0, 0, 0}).u8s({8, 8, 8, 8}).i32(5);
  // In file order this is num 7, level 2, id 0, kind 1, which is {1, 0, 2, 7} in the order of the
  // struct's fields.
  b.i32(7).i32(2).i32(0).i32(1);
  b.u8(1).i32(4).i32(3).i32(1).i32(1).i32(1).i32(1);
  b.end();
  const auto album = decodePasterAlbum(b.bytes);
  ASSERT_TRUE(album.record) << album.problem;
  // A null slot is expected to hold the fresh sticker of its own position, not a blank one, so
  // just the two stored stickers differ from a fresh album.
  PasterAlbum expected = makeFreshAlbum();
  expected[0][0] = {1, 0, 2, 7};
  expected[0][1] = {1, 1, 1, 1};
  EXPECT_EQ(*album.record, expected);
  EXPECT_EQ(loadedFromDisk(b.bytes, loadPasterAlbum), album.record);

  // A class record without member types: every value is a typed-primitive record, and a
  // 64-bit coin that fits is taken.
  ByteBuilder g;
  g.header(1).library(2, kOtherLib);
  g.u8(3).i32(1).str("GameData").i32(3).str("coin").str("removeAds").str("curlevel").i32(2);
  // Each value brings its own description: kind 8, the primitive type, then the value. The coin is
  // an Int64 (9) of -250, removeAds a Boolean (1) and curlevel an Int32 (8) of 77.
  g.u8(8).u8(9).i64(-250).u8(8).u8(1).u8(1).u8(8).u8(8).i32(77);
  g.end();
  const auto game = decodeGameData(g.bytes);
  ASSERT_TRUE(game.record) << game.problem;
  EXPECT_EQ(game.record->coin, -250);
  EXPECT_TRUE(game.record->removeAds);
  EXPECT_EQ(game.record->curlevel, 77);
  EXPECT_EQ(game.record->level_chest, 10);
  EXPECT_EQ(loadedFromDisk(g.bytes, loadGameDataFile), game.record);
}

TEST(NrbfReader, ReadsStringArraysObjectArraysAndObjectsWrittenInline) {
  ByteBuilder b;
  b.header(1).library(2, kOtherLib);
  // Kind 16 is an array of any objects, so each of its four slots is a complete record of its own:
  // a string array, a typed number, a class object and a null.
  b.u8(16).i32(1).i32(4);
  b.u8(17).i32(2).i32(3).u8(6).i32(3).str("north").u8(9).i32(3).u8(10);    // inline string array
  // The Int16 is stored as FE FF and has to be sign-extended when widened; without that, asInteger
  // would give 65534.
  b.u8(8).u8(7).le(static_cast<uint16_t>(-2), 2);                          // a typed Int16
  b.u8(5).i32(4).str("Point").i32(1).str("x").u8(0).u8(8).i32(2).i32(-9);  // an inline object
  b.u8(10);
  b.end();
  const auto r = nrbf::read(b.bytes);
  ASSERT_TRUE(r) << r.error.describe();
  const nrbf::Graph& g = *r.graph;
  const nrbf::Object& root = *g.root();
  ASSERT_EQ(root.values.size(), 4u);
  // An object written inside a slot is kept in the graph under its id, and the slot holds a
  // reference to it, just as if it had been written separately.
  const nrbf::Object* strings = g.find(root.values[0].referenceId());
  ASSERT_TRUE(strings);
  ASSERT_EQ(strings->values.size(), 3u);
  EXPECT_EQ(strings->values[0], nrbf::Value::string("north"));
  // Strings differ from other objects here: the reference to id 3 is already replaced by the text,
  // so both slots compare equal to the same string value.
  EXPECT_EQ(strings->values[1], nrbf::Value::string("north"));
  EXPECT_TRUE(strings->values[2].isNull());
  EXPECT_EQ(root.values[1].asInteger(), -2);
  const nrbf::Object* point = g.find(root.values[2].referenceId());
  ASSERT_TRUE(point);
  EXPECT_EQ(g.classOf(*point).name, "Point");
  EXPECT_EQ(g.classOf(*point).library, kOtherLib);
  EXPECT_EQ(point->values[0].asInteger(), -9);
  EXPECT_TRUE(root.values[3].isNull());

  // Written back, the same graph reads the same.
  const auto again = nrbf::read(nrbf::write(g));
  ASSERT_TRUE(again) << again.error.describe();
  EXPECT_EQ(again.graph->find(again.graph->root()->values[2].referenceId())->values, point->values);
}

TEST(NrbfReader, ObjectIdsFarFromTheUsualOnesResolve) {
  ByteBuilder b;
  // Ids may be any nonzero 32-bit number, negative ones included, so a lookup cannot assume small
  // numbers counted up from 1.
  b.header(-5).library(2, kOtherLib);
  // The first slot refers forward to an object not yet read, the second back to the array that is
  // still being read.
  b.u8(16).i32(-5).i32(2).u8(9).i32(70'000).u8(9).i32(-5);
  b.u8(15).i32(70'000).i32(2).u8(8).i32(11).i32(-12);
  b.end();
  const auto r = nrbf::read(b.bytes);
  ASSERT_TRUE(r) << r.error.describe();
  const nrbf::Object& root = *r.graph->root();
  EXPECT_EQ(root.id, -5);
  const nrbf::Object* numbers = r.graph->find(root.values[0].referenceId());
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->values[1].asInteger(), -12);
  // The cycle resolves to the very same object, not to a copy, so code that follows references
  // through a graph must expect to return to where it began.
  EXPECT_EQ(r.graph->find(root.values[1].referenceId()), &root);
  EXPECT_EQ(r.graph->find(123'456), nullptr);
}

namespace {

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  // Compared word for word, so rewording a message or changing the offset it reports means
  // changing the case as well.
  std::string expected;  // the whole one-line description
};

// The header takes 1 + 4 * 4 = 17 bytes, which is why the first record after it is reported at
// byte 17.
ByteBuilder afterHeader(int32_t root = 1) {
  ByteBuilder b;
  b.header(root);
  return b;
}

std::vector<BadCase> badCases() {
  std::vector<BadCase> cases;
  // With no byte to read there is no record kind either, so the description gives the offset
  // alone.
  cases.push_back({"empty", {}, "byte 0: the file ends inside a record"});
  cases.push_back({"json text", ByteBuilder().u8s({'{', '}'}).bytes,
                   "byte 0, record kind 123: not a save file: it does not open with a stream header"});
  cases.push_back({"version", ByteBuilder().u8(0).i32(1).i32(-1).i32(2).i32(0).bytes,
                   "byte 0, record kind 0: unsupported format version 2.0"});
  cases.push_back({"unknown kind", afterHeader().u8(99).bytes, "byte 17, record kind 99: unknown record kind"});
  cases.push_back({"method call", afterHeader().u8(21).bytes,
                   "byte 17, record kind 21: this record kind cannot stand outside an object"});
  // Lengths come in groups of seven bits, lowest first: four FF bytes and 07 make 2147483647, a
  // valid number far beyond the file's end. In the next case the fifth byte, 7F, sets bits above
  // the 31 that a length may use.
  cases.push_back({"library name past the end", afterHeader().u8(12).i32(2).u8s({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).bytes,
                   "byte 17, record kind 12: the file ends inside a library name"});
  cases.push_back({"length prefix too long", afterHeader().u8(12).i32(2).u8s({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).bytes,
                   "byte 17, record kind 12: bad length of a library name"});
  cases.push_back({"huge primitive array", afterHeader().u8(15).i32(1).i32(0x7FFFFFFF).u8(9).bytes,
                   "byte 17, record kind 15: more values than any save holds (2147483647 more)"});
  // 1000 Int64 values need 8000 bytes and the file has 8, so the count alone is enough to refuse
  // it.
  cases.push_back({"primitive array past the end", afterHeader().u8(15).i32(1).i32(1000).u8(9).i64(1).bytes,
                   "byte 17, record kind 15: array of 1000 elements is longer than the file"});
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits; the product has to be formed or bounded so
  // that it is still seen as too large.
  cases.push_back({"huge rectangular array", afterHeader().u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536).bytes,
                   "byte 17, record kind 7: array of more elements than any save holds"});
  cases.push_back({"rank of a single array", afterHeader().u8(7).i32(1).u8(0).i32(2).i32(1).i32(1).bytes,
                   "byte 17, record kind 7: array rank 2 does not fit its shape"});
  // The array's own record takes 1 + 4 + 4 = 9 bytes, so the null run starts at 17 + 9 = 26, and
  // that inner record is the one reported.
  cases.push_back({"null run past the array", afterHeader().u8(16).i32(1).i32(4).u8(13).u8(9).bytes,
                   "byte 26, record kind 13: run of 9 nulls where 4 values remain"});
  // The library record is 1 + 4 + 1 + 1 = 7 bytes long, which puts the class record at byte 24.
  cases.push_back({"member count", afterHeader().library(2, "L").u8(5).i32(1).str("X").i32(1'000'000).bytes,
                   "byte 24, record kind 5: member count 1000000 is more than the file can hold"});
  cases.push_back({"negative count", afterHeader().u8(16).i32(1).i32(-1).bytes,
                   "byte 17, record kind 16: negative array length -1"});
  // Forward references are allowed, so a missing target is known only at the end of the file. The
  // error still points at the reference itself, at byte 26, so its position has to be remembered
  // until then.
  cases.push_back({"dangling reference", afterHeader().u8(16).i32(1).i32(1).u8(9).i32(42).end().bytes,
                   "byte 26, record kind 9: reference to object 42, which is not in the file"});
  cases.push_back({"class-with-id without a class", afterHeader().u8(1).i32(1).i32(5).bytes,
                   "byte 17, record kind 1: class-with-id names object 5, which has no class"});
  cases.push_back({"class-with-id naming a far id", afterHeader().u8(1).i32(1).i32(10'813'444).bytes,
                   "byte 17, record kind 1: class-with-id names object 10813444, which has no class"});
  // The first array is complete after 10 bytes, and the error points at the second one, at 27,
  // where the id is repeated.
  cases.push_back({"id used twice", afterHeader().u8(15).i32(1).i32(0).u8(8).u8(15).i32(1).i32(0).u8(8).bytes,
                   "byte 27, record kind 15: object id 1 used twice"});
  cases.push_back({"object id 0", afterHeader(0).u8(15).i32(0).i32(0).u8(8).end().bytes,
                   "byte 17, record kind 15: object id 0 stands for no object"});
  cases.push_back({"unknown library", afterHeader().u8(5).i32(1).str("A").i32(0).i32(9).bytes,
                   "byte 17, record kind 5: unknown library id 9"});
  cases.push_back({"unknown member type", afterHeader().u8(4).i32(1).str("A").i32(1).str("m").u8(8).bytes,
                   "byte 17, record kind 4: unknown member type 8"});
  cases.push_back({"no value form", afterHeader().u8(15).i32(1).i32(1).u8(18).bytes,
                   "byte 17, record kind 15: primitive type 18 has no value form"});
  cases.push_back({"message end inside an object", afterHeader().u8(16).i32(1).i32(2).end().bytes,
                   "byte 26, record kind 11: message end inside an object"});
  cases.push_back(
      {"no message end", afterHeader().u8(15).i32(1).i32(0).u8(8).bytes, "byte 27: the file ends inside a record"});
  // Byte 0 and kind 0 belong to the header, the record that names the missing root.
  cases.push_back({"root not in the file", afterHeader(5).u8(15).i32(1).i32(0).u8(8).end().bytes,
                   "byte 0, record kind 0: the root object 5 is not in the file"});
  ByteBuilder deep = afterHeader();
  // Each one-element array holds the next, and each adds 9 bytes. Sixty-four levels are accepted
  // and the 65th is refused, at byte 17 + 64 * 9 = 593.
  for (int i = 1; i <= 100; ++i) deep.u8(16).i32(i).i32(1);
  cases.push_back({"nested too deep", deep.bytes,
                   "byte " + std::to_string(17 + 64 * 9) + ", record kind 16: objects nested deeper than any save"});
  return cases;
}

}  // namespace

TEST(NrbfReader, BrokenOrHostileInputIsAClearErrorWithOffsetAndKind) {
  for (const BadCase& c : badCases()) {
    const auto r = nrbf::read(c.bytes);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error.describe(), c.expected) << c.name;
  }
}

TEST(NrbfReader, EveryTruncationAndByteFlipOfTheFourFilesIsHandled) {
  TimeInfo t;
  t.clubId = "club";
  // The club text puts a string record into the second file, and two tasks make the third one use
  // a class-with-id record, so the damage below reaches those forms too.
  const std::vector<std::vector<uint8_t>> files = {
      encodeGameData({}), encodeTimeInfo(t), encodeTaskList({Task{}, Task{}}), encodePasterAlbum(makeFreshAlbum())};
  for (const auto& file : files) {
    // Past its first sixty-odd stickers the album only repeats itself: sample it sparsely.
    const auto next = [&](size_t i) { return i < 400 ? i + 1 : i + 97; };
    // Stops short of the full size, as only proper prefixes must be refused: even a file lacking
    // just its last byte has no end record.
    for (size_t n = 0; n < file.size(); n = next(n)) {
      const auto r = nrbf::read(std::span<const uint8_t>(file.data(), n));
      EXPECT_FALSE(r) << "a prefix of " << n << " of " << file.size() << " bytes was accepted";
    }
    // Flipped bytes either read or fail cleanly (the sanitizers watch for the rest).
    for (size_t i = 0; i < file.size(); i = next(i)) {
      auto copy = file;
      // The mask is not zero, so the byte always changes; a fresh copy each time keeps the damage
      // to a single byte.
      copy[i] ^= 0xA5;
      const auto r = nrbf::read(copy);
      // Success is allowed here, since a changed byte inside a number, for example, still makes a
      // well-formed file. A failure must at least carry a message.
      if (!r) {
        EXPECT_FALSE(r.error.message.empty());
      }
    }
  }
}
