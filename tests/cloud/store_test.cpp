// The JSON tree on every database: the same table of operations, the same answers.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cloud/CloudDatabases.h"
#include "cloud/store/JsonStore.h"

namespace {

using nlohmann::json;
using tarnvale::cloud::JsonStore;
using tarnvale::cloud::Path;
using test::CloudDb;

// Runs the same reads and writes through JsonStore on each database and compares the answers as
// parsed JSON, so the order of members does not matter. P() turns the slash-separated paths of the
// tables into the key lists the store takes. Most cases are data: a Scenario is a list of Steps
// that build on each other, and OperationsTable plays each one on a database of its own. The other
// tests cover refused writes, reopening, databases that cannot be opened and which keys are valid.
Path P(const std::string& s) {
  Path p;
  std::size_t start = 0;
  // An empty string gives an empty path, not one empty key. Otherwise empty parts are kept: "a/"
  // gives "a" and "", because start may equal the size once more.
  while (start <= s.size() && !s.empty()) {
    std::size_t slash = s.find('/', start);
    // The last part runs to the end of the string, which puts start one past the size and ends the
    // loop. For "a/b" start goes 0, 2, 4.
    if (slash == std::string::npos) slash = s.size();
    p.push_back(s.substr(start, slash - start));
    start = slash + 1;
  }
  return p;
}

// Which fields count depends on op: Remove ignores value, and only First reads n.
struct Step {
  enum Op { Put, Patch, Remove, Get, First } op;
  std::string path;
  std::string value;  // the body (Put, Patch), the expected answer (Get, First)
  std::size_t n = 0;  // First
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

// The keys are chosen for their order. In ASCII '0' comes right after '/', so "a0" is the nearest
// neighbour of whatever lies below "a/"; removing "a" must leave it and "ab" alone. Children come
// by byte value, so "B" precedes "c1", and "members" precedes "name" inside c3. The limit counts
// direct children, each returned with its whole subtree. PATCH replaces a member completely: flags
// goes from a and b to c alone.
const Scenario kScenarios[] = {
    {"round trip of a record and its parts",
     {{Step::Put, "users/u1/gameData",
       R"({"curlevel":12,"coin":3400,"name":"Ève","tools":[1,2,3],"flags":{"a":true}})"},
      {Step::Get, "users/u1/gameData",
       R"({"curlevel":12,"coin":3400,"name":"Ève","tools":[1,2,3],"flags":{"a":true}})"},
      {Step::Get, "users/u1/gameData/curlevel", "12"},
      {Step::Get, "users/u1/gameData/flags", R"({"a":true})"},
      {Step::Get, "users/u1",
       R"({"gameData":{"curlevel":12,"coin":3400,"name":"Ève","tools":[1,2,3],"flags":{"a":true}}})"},
      {Step::Get, "users/u1/timeInfo", "null"},
      {Step::Get, "users/u2", "null"}}},
    {"put replaces the whole subtree",
     {{Step::Put, "users/u1/gameData", R"({"curlevel":1,"coin":5})"},
      {Step::Put, "users/u1/gameData", R"({"curlevel":2})"},
      {Step::Get, "users/u1/gameData", R"({"curlevel":2})"}}},
    {"a value below a leaf replaces the leaf, a leaf replaces a subtree",
     {{Step::Put, "users/u1/gameData", "7"},
      {Step::Put, "users/u1/gameData/curlevel", "3"},
      {Step::Get, "users/u1/gameData", R"({"curlevel":3})"},
      {Step::Put, "users/u1", R"("flat")"},
      {Step::Get, "users/u1", R"("flat")"},
      {Step::Get, "users/u1/gameData", "null"}}},
    {"null and empty objects remove",
     {{Step::Put, "users/u1/gameData", R"({"a":1,"b":{}})"},
      {Step::Get, "users/u1/gameData", R"({"a":1})"},
      {Step::Put, "users/u1/gameData", "null"},
      {Step::Get, "users/u1", "null"}}},
    {"patch merges one level and null members remove",
     {{Step::Put, "users/u1/gameData", R"({"curlevel":1,"coin":5,"flags":{"a":1,"b":2}})"},
      {Step::Patch, "users/u1/gameData", R"({"coin":9,"flags":{"c":3},"gone":null,"new":"x"})"},
      {Step::Get, "users/u1/gameData", R"({"curlevel":1,"coin":9,"flags":{"c":3},"new":"x"})"},
      {Step::Patch, "users/u1/gameData", R"({"curlevel":null})"},
      {Step::Get, "users/u1/gameData", R"({"coin":9,"flags":{"c":3},"new":"x"})"}}},
    {"neighbouring keys that share a prefix stay apart",
     {{Step::Put, "users/u1/a", "1"},
      {Step::Put, "users/u1/ab", "2"},
      {Step::Put, "users/u1/a0", "3"},
      {Step::Put, "users/u10/a", "4"},
      {Step::Remove, "users/u1/a", ""},
      {Step::Get, "users/u1", R"({"ab":2,"a0":3})"},
      {Step::Get, "users/u10", R"({"a":4})"},
      {Step::Remove, "users/u1", ""},
      {Step::Get, "users/u1", "null"},
      {Step::Get, "users/u10/a", "4"}}},
    {"first children by key, across records and inside one",
     {{Step::Put, "Clubs/c3", R"({"name":"three","members":{"u1":true}})"},
      {Step::Put, "Clubs/c1", R"({"name":"one"})"},
      {Step::Put, "Clubs/B", R"({"name":"upper"})"},
      {Step::Put, "Clubs/c2", R"("two")"},
      {Step::First, "Clubs", R"({"B":{"name":"upper"},"c1":{"name":"one"}})", 2},
      {Step::First, "Clubs",
       R"({"B":{"name":"upper"},"c1":{"name":"one"},"c2":"two","c3":{"name":"three","members":{"u1":true}}})", 10},
      {Step::First, "Clubs/c3", R"({"members":{"u1":true}})", 1},
      {Step::First, "Clubs/none", "null", 3},
      {Step::First, "Nothing", "null", 3}}},
};

class StoreTest : public ::testing::TestWithParam<CloudDb> {};

// The database is made inside the loop, so no scenario sees the data of another. A skip from the
// macro leaves the whole test, not just one scenario.
TEST_P(StoreTest, OperationsTable) {
  for (const Scenario& sc : kScenarios) {
    SCOPED_TRACE(sc.name);
    test::ScratchDb db(GetParam());
    TARNVALE_REQUIRE_DB(db);
    std::string error;
    // The store is declared after db and so is closed before db drops its schema or directory.
    auto store = JsonStore::open(db.url(), 2, &error);
    ASSERT_TRUE(store) << error;
    int i = 0;
    for (const Step& s : sc.steps) {
      SCOPED_TRACE("step " + std::to_string(i++) + " " + s.path);
      switch (s.op) {
        case Step::Put: store->put(P(s.path), json::parse(s.value)); break;
        case Step::Patch: store->patch(P(s.path), json::parse(s.value)); break;
        case Step::Remove: store->remove(P(s.path)); break;
        case Step::Get: EXPECT_EQ(store->get(P(s.path)), json::parse(s.value)); break;
        // A path with no children answers null, not an empty object.
        case Step::First: EXPECT_EQ(store->firstChildren(P(s.path), s.n), json::parse(s.value)); break;
      }
    }
  }
}

TEST_P(StoreTest, AWriteWithABadKeyChangesNothing) {
  test::ScratchDb db(GetParam());
  TARNVALE_REQUIRE_DB(db);
  std::string error;
  auto store = JsonStore::open(db.url(), 2, &error);
  ASSERT_TRUE(store) << error;
  store->put(P("users/u1/gameData"), json::parse(R"({"curlevel":4})"));
  // The first body pairs a valid key with a bad one, so a store that wrote members before checking
  // them all would leave "a" behind. The second hides its empty key one level down, and the third
  // has a dot.
  for (const char* bad : {R"({"a":1,"x/y":2})", R"({"a":{"":1}})", R"({"a.b":1})"}) {
    SCOPED_TRACE(bad);
    // The same bodies go through put and patch because both must check the keys before changing
    // anything; a put that cleared the old record first would lose curlevel 4.
    EXPECT_THROW(store->put(P("users/u1/gameData"), json::parse(bad)), std::invalid_argument);
    EXPECT_THROW(store->patch(P("users/u1/gameData"), json::parse(bad)), std::invalid_argument);
  }
  EXPECT_EQ(store->get(P("users/u1/gameData")), json::parse(R"({"curlevel":4})"));
}

TEST_P(StoreTest, WritesAreThereAfterReopening) {
  if (GetParam() == CloudDb::SqliteMemory) GTEST_SKIP() << "memory is gone with the store";
  test::ScratchDb db(GetParam());
  TARNVALE_REQUIRE_DB(db);
  std::string error;
  {
    // The inner block closes the first store before the second opens, so the value has to come
    // from the database and not from an object still in memory.
    auto store = JsonStore::open(db.url(), 1, &error);
    ASSERT_TRUE(store) << error;
    store->put(P("users/u1/gameData"), json::parse(R"({"curlevel":40})"));
  }
  auto again = JsonStore::open(db.url(), 1, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->get(P("users/u1/gameData/curlevel")), json(40));
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, test::allCloudDbs(),
                         [](const auto& p) { return std::string(test::cloudDbName(p.param)); });

// Each refusal must return no store and put a reason in error.
TEST(StoreOpen, UnknownOrUnreachableDatabasesAreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(JsonStore::open("mysql://x", 1, &error));
  EXPECT_NE(error.find("unknown database"), std::string::npos);
  // Cleared so that the message of the previous attempt cannot satisfy the next check.
  error.clear();
  EXPECT_FALSE(JsonStore::open("sqlite:/nonexistent-dir/x/cloud.db", 1, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  error.clear();
  // A host that starts with a slash is a socket directory to PostgreSQL's client library, so this
  // fails on the missing directory without using the network.
  EXPECT_FALSE(JsonStore::open("postgresql://nobody@/nodb?host=/nonexistent-dir", 1, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// The game links only SQLite: a PostgreSQL address there is refused with a reason, not a crash.
TEST(StoreOpen, PostgresAddressesNeedThePostgresStoreLinkedIn) {
  // The opener is shared by the whole test program, so it is taken out only for the one open()
  // call and put back before the checks. Left out, it would make later PostgreSQL tests in the
  // same run fail.
  JsonStore::setPostgresOpener(nullptr);
  std::string error;
  const auto store = JsonStore::open("postgresql://nobody@/nodb?host=/nonexistent-dir", 1, &error);
  tarnvale::cloud::usePostgres();
  EXPECT_FALSE(store);
  EXPECT_NE(error.find("without PostgreSQL"), std::string::npos) << error;
}

TEST(StoreKeys, ValidKeysTable) {
  struct Case {
    std::string key;
    bool ok;
  };
  // Besides the separators and control characters, the table covers broken UTF-8: \xc3 lacks its
  // second byte, \xc0\xaf is an overlong form of '/', and \xed\xa0\x80 encodes a surrogate. The
  // three bytes of the euro sign are valid. The length limit sits between 128, accepted, and 129,
  // refused.
  const Case cases[] = {{"gameData", true},
                        {"u-1_x", true},
                        {"Ève", true},
                        {"\xe2\x82\xac", true},
                        {"", false},
                        {"a/b", false},
                        {"a.b", false},
                        {"a$", false},
                        {"#", false},
                        {"[0]", false},
                        {"tab\t", false},
                        {"\x7f", false},
                        {"\xc3", false},
                        {"\xc0\xaf", false},
                        {"\xed\xa0\x80", false},
                        {std::string(129, 'k'), false},
                        {std::string(128, 'k'), true}};
  for (const Case& c : cases) EXPECT_EQ(tarnvale::cloud::validKey(c.key), c.ok) << c.key;
}

}  // namespace
