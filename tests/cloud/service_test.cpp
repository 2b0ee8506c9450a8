// The cloud service without its transport, on every database: routes, access rules, error
// statuses, token expiry and the rate limit on a virtual clock, child events.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "cloud/CloudDatabases.h"
#include "cloud/server/CloudService.h"
#include "cloud/server/Token.h"

namespace {

using nlohmann::json;
using tarnvale::cloud::CloudConfig;
using tarnvale::cloud::CloudRequest;
using tarnvale::cloud::CloudResponse;
using tarnvale::cloud::CloudService;
using test::CloudDb;

// Drives CloudService inside the test process by filling in CloudRequest objects and checking the
// CloudResponse that comes back. The fixture's open() starts the service on the scratch database
// with a fixed secret and a clock that moves only when a test adds to nowMs, so expiry and rate
// limits are checked to the second without waiting. signIn() and the tests go through call(),
// while event tests also use subscribe() and unsubscribe(). Each ServiceTest body calls open()
// before anything else, because service is null until then.
constexpr const char* kSecret = "a-test-secret-of-some-length";

class ServiceTest : public ::testing::TestWithParam<CloudDb> {
 protected:
  // When the macro skips or fails here, GoogleTest leaves out the test body, so open() never sees
  // an empty url().
  void SetUp() override {
    db_ = std::make_unique<test::ScratchDb>(GetParam());
    TARNVALE_REQUIRE_DB(*db_);
  }

  // Takes the config by value and overwrites the address, secret, clock and log; what the caller
  // set elsewhere, such as the rate or the token lifetime, is kept.
  void open(CloudConfig config = {}) {
    config.dbUrl = db_->url();
    config.secret = kSecret;
    // The clock is read through an atomic because the test with many players calls the service
    // from several threads.
    config.nowMillis = [this] { return nowMs.load(); };
    config.log = [this](const std::string& line) {
      // Lines can arrive from any thread that is inside handle(), so the vector is guarded.
      std::lock_guard<std::mutex> lock(logMu);
      logs.push_back(line);
    };
    std::string error;
    service = CloudService::open(config, &error);
    ASSERT_TRUE(service) << error;
  }

  // An empty token sends no authorization at all, which is how the tests act as someone not signed
  // in. The client address is the same for every call, so requests without a token share one rate
  // allowance.
  CloudResponse call(const std::string& method, const std::string& path, const std::string& token = "",
                     const std::string& body = "", const std::string& query = "") {
    CloudRequest r;
    r.method = method;
    r.path = path;
    r.query = query;
    r.authorization = token.empty() ? "" : "Bearer " + token;
    r.body = body;
    r.client = "127.0.0.1";
    return service->handle(r);
  }

  struct User {
    std::string uid, token;
    // In seconds since the epoch, while nowMs counts milliseconds.
    std::int64_t expires = 0;
  };
  // The sign-in carries no token, so it counts against the shared client address and not against
  // the user.
  User signIn(const std::string& name) {
    const CloudResponse r = call("POST", "/auth/local", "", json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 200) << r.body;
    const json j = json::parse(r.body);
    return {j.at("uid"), j.at("token"), j.at("expires")};
  }

  std::unique_ptr<test::ScratchDb> db_;
  std::unique_ptr<CloudService> service;
  // A fixed start, equal to 1,800,000,000 seconds, so results do not depend on the real time.
  std::atomic<std::int64_t> nowMs{1'800'000'000'000};
  std::mutex logMu;
  std::vector<std::string> logs;
};

// The rows run in order on one database and build on each other: a row may read what an earlier
// one wrote, or show that a refused one left it alone. Moving or removing a row can change the
// answers expected further down.
TEST_P(ServiceTest, RoutesAccessAndErrorsTable) {
  open();
  const User alice = signIn("Alice"), bob = signIn("Bob");
  // The same name signs in to the same account, as a second device does.
  EXPECT_EQ(signIn(" Alice ").uid, alice.uid);
  EXPECT_NE(alice.uid, bob.uid);
  // Swaps the last character for a different one, whatever it was: A becomes B and anything else
  // becomes A. The token keeps its length and the rest of its text.
  std::string forged = alice.token;
  forged.back() = forged.back() == 'A' ? 'B' : 'A';
  // Names the right uid and expiry but is signed with another secret, so only the signature check
  // can refuse it.
  const std::string otherSecret = tarnvale::cloud::signToken("another-secret-entirely", {alice.uid, alice.expires});

  // One request and its expected outcome. The marks are needed because the uids are known only
  // after the sign-ins; fill() puts them into the path, body and answer, but not into the query.
  struct Row {
    const char* who;  // "alice", "bob", "" (no token), "forged", "other", "junk"
    const char* method;
    std::string path;  // {A} and {B} stand for the two uids
    std::string body;
    std::string query;
    int status;
    const char* answer;  // the JSON answered, or nullptr to not check it
  };
  // Well-formed JSON, 40 arrays deep, so the 400 it gets is for its depth and not for its syntax.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  // 307,200 blanks, enough to go over the body limit and be answered 413.
  const std::string big(300 * 1024, ' ');
  // Some answers differ from what was sent, because the service sets identities itself. Alice
  // creates c1 with the owner "someone" and gets her own uid back; her later PATCH naming Bob
  // changes the club's name but not its owner. A chat entry takes the uid of whoever wrote it last
  // with PUT, so m1 goes from Bob's to Alice's, after which Bob is refused. Reading all of Clubs
  // needs limitToFirst: without it the answer is 400, and with 1 it is b0, which sorts before c1.
  const Row rows[] = {
      {"", "GET", "/health", "", "", 200, R"({"ok":true})"},
      {"", "GET", "/nowhere", "", "", 404, nullptr},
      {"", "POST", "/auth/local", "not json", "", 400, nullptr},
      {"", "POST", "/auth/local", R"({"nom":"x"})", "", 400, nullptr},
      {"", "POST", "/auth/local", R"({"name":"  "})", "", 400, nullptr},
      {"", "POST", "/auth/local", R"({"name":7})", "", 400, nullptr},
      {"", "POST", "/auth/local", json{{"name", std::string(65, 'n')}}.dump(), "", 400, nullptr},
      {"", "POST", "/auth/local", R"({"name":"a\nb"})", "", 400, nullptr},
      {"", "GET", "/auth/local", "", "", 405, nullptr},
      // Own records.
      {"alice", "GET", "/db/users/{A}.json", "", "", 200, "null"},
      {"alice", "PUT", "/db/users/{A}/gameData.json", R"({"curlevel":7,"coin":120})", "", 200,
       R"({"curlevel":7,"coin":120})"},
      {"alice", "PATCH", "/db/users/{A}/gameData.json", R"({"coin":150})", "", 200, R"({"coin":150})"},
      {"alice", "GET", "/db/users/{A}/gameData.json", "", "", 200, R"({"curlevel":7,"coin":150})"},
      {"alice", "GET", "/db/users/{A}/gameData/curlevel.json", "", "", 200, "7"},
      {"alice", "GET", "/db/users/{A}.json", "", "limitToFirst=1", 200, R"({"gameData":{"curlevel":7,"coin":150}})"},
      // No token, a bad one, someone else's record: refused, and nothing changes.
      {"", "GET", "/db/users/{A}/gameData.json", "", "", 401, nullptr},
      {"forged", "GET", "/db/users/{A}/gameData.json", "", "", 401, nullptr},
      {"other", "PUT", "/db/users/{A}/gameData.json", "1", "", 401, nullptr},
      {"junk", "GET", "/db/users/{A}/gameData.json", "", "", 401, nullptr},
      {"bob", "GET", "/db/users/{A}/gameData.json", "", "", 403, nullptr},
      {"bob", "PUT", "/db/users/{A}/gameData.json", R"({"curlevel":999})", "", 403, nullptr},
      {"bob", "PATCH", "/db/users/{A}.json", R"({"gameData":null})", "", 403, nullptr},
      {"bob", "DELETE", "/db/users/{A}.json", "", "", 403, nullptr},
      {"bob", "GET", "/db/users.json", "", "limitToFirst=5", 403, nullptr},
      {"bob", "GET", "/db/.json", "", "", 403, nullptr},
      {"bob", "PUT", "/db/Other/x.json", "1", "", 403, nullptr},
      // Malformed requests change nothing.
      {"alice", "PUT", "/db/users/{A}/gameData.json", R"({"curlevel":)", "", 400, nullptr},
      {"alice", "PUT", "/db/users/{A}/gameData.json", R"({"a/b":1})", "", 400, nullptr},
      {"alice", "PATCH", "/db/users/{A}/gameData.json", "[1,2]", "", 400, nullptr},
      {"alice", "PUT", "/db/users/{A}/gameData.json", deep, "", 400, nullptr},
      {"alice", "PUT", "/db/users/{A}/gameData.json", big, "", 413, nullptr},
      {"alice", "PUT", "/db/users/{A}/a.b.json", "1", "", 400, nullptr},
      {"alice", "PUT", "/db/users/{A}//x.json", "1", "", 400, nullptr},
      {"alice", "PUT", "/db/users/{A}/" + std::string(600, 'p') + ".json", "1", "", 400, nullptr},
      {"alice", "GET", "/db/users/{A}.json", "", "limitToFirst=0", 400, nullptr},
      {"alice", "GET", "/db/users/{A}.json", "", "limitToFirst=x", 400, nullptr},
      {"alice", "GET", "/db/users/{A}.json", "", "orderBy=key", 400, nullptr},
      {"alice", "PUT", "/db/users/{A}/gameData.json", "1", "limitToFirst=2", 400, nullptr},
      {"alice", "POST", "/db/users/{A}/gameData.json", "1", "", 405, nullptr},
      {"alice", "GET", "/db/users/{A}/gameData", "", "", 404, nullptr},
      {"alice", "GET", "/db/users/{A}/gameData.json", "", "", 200, R"({"curlevel":7,"coin":150})"},
      // Clubs: anyone signed in creates one where none is and reads any; the owner runs it;
      // members write their own entry and post new chat entries.
      {"alice", "PUT", "/db/Clubs/c1.json", R"({"name":"Peaks","owner":"someone"})", "", 200,
       R"({"name":"Peaks","owner":"{A}"})"},
      {"bob", "PUT", "/db/Clubs/c1.json", R"({"name":"Mine now"})", "", 403, nullptr},
      {"bob", "PATCH", "/db/Clubs/c1.json", R"({"name":"Mine now"})", "", 403, nullptr},
      {"bob", "PUT", "/db/Clubs/c1/name.json", R"("Mine now")", "", 403, nullptr},
      {"bob", "PUT", "/db/Clubs/c1/members/{B}.json", "true", "", 200, "true"},
      {"bob", "PUT", "/db/Clubs/c1/members/{A}.json", "false", "", 403, nullptr},
      {"bob", "PUT", "/db/Clubs/c1/chat/m1.json", R"({"text":"hi"})", "", 200, R"({"text":"hi","uid":"{B}"})"},
      {"alice", "PUT", "/db/Clubs/c1/chat/m1.json", R"({"text":"edited by the owner"})", "", 200, nullptr},
      {"bob", "PUT", "/db/Clubs/c1/chat/m1.json", R"({"text":"overwrite"})", "", 403, nullptr},
      {"bob", "PUT", "/db/Clubs/c2/members/{B}.json", "true", "", 403, nullptr},
      {"alice", "PUT", "/db/Clubs/c1/owner.json", R"("{B}")", "", 403, nullptr},
      {"alice", "PATCH", "/db/Clubs/c1.json", R"({"name":"High Peaks","owner":"{B}"})", "", 200, nullptr},
      {"bob", "PUT", "/db/Clubs/b0.json", R"({"name":"Bob's"})", "", 200, nullptr},
      {"bob", "GET", "/db/Clubs/c1.json", "", "", 200,
       R"({"name":"High Peaks","owner":"{A}","members":{"{B}":true},"chat":{"m1":{"text":"edited by the owner","uid":"{A}"}}})"},
      {"bob", "GET", "/db/Clubs.json", "", "", 400, nullptr},
      {"bob", "GET", "/db/Clubs.json", "", "limitToFirst=1", 200, R"({"b0":{"name":"Bob's","owner":"{B}"}})"},
      {"bob", "PUT", "/db/Clubs.json", "{}", "", 403, nullptr},
      {"bob", "DELETE", "/db/Clubs/c1.json", "", "", 403, nullptr},
      {"bob", "DELETE", "/db/Clubs/c1/members/{B}.json", "", "", 200, "null"},
      {"alice", "DELETE", "/db/Clubs/c1.json", "", "", 200, "null"},
      {"bob", "GET", "/db/Clubs/c1.json", "", "", 200, "null"},
      {"alice", "DELETE", "/db/users/{A}.json", "", "", 200, "null"},
      {"alice", "GET", "/db/users/{A}.json", "", "", 200, "null"},
  };
  auto fill = [&](std::string s) {
    for (auto [mark, uid] : {std::pair{"{A}", alice.uid}, std::pair{"{B}", bob.uid}}) {
      // Each search starts again from the front, so repeated marks are all replaced. The loop ends
      // because a uid does not contain a mark; 3 is the length of a mark.
      for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark)) s.replace(at, 3, uid);
    }
    return s;
  };
  for (const Row& row : rows) {
    const std::string who = row.who;
    // The empty name falls through to an empty token, which call() turns into no authorization.
    const std::string token = who == "alice"    ? alice.token
                              : who == "bob"    ? bob.token
                              : who == "forged" ? forged
                              : who == "other"  ? otherSecret
                              : who == "junk"   ? "junk"
                                                : "";
    const std::string path = fill(row.path);
    // The path is cut to 80 characters because one row has a key of 600.
    SCOPED_TRACE(who + " " + row.method + " " + path.substr(0, 80) + "?" + row.query);
    const CloudResponse r = call(row.method, path, token, fill(row.body), row.query);
    EXPECT_EQ(r.status, row.status) << r.body;
    // Parsing without exceptions lets a body that is not JSON fail the next check with its text
    // shown.
    const json answer = json::parse(r.body, nullptr, false);
    ASSERT_FALSE(answer.is_discarded()) << "every answer is JSON: " << r.body;
    if (r.status >= 400) {
      EXPECT_TRUE(answer.contains("error")) << r.body;
    }
    if (row.answer) {
      // Both sides are compared as parsed JSON, so the order of members does not matter.
      EXPECT_EQ(answer, json::parse(fill(row.answer)));
    }
  }
}

TEST_P(ServiceTest, TokensExpireOnTheClock) {
  CloudConfig config;
  config.tokenLifetimeSeconds = 3600;
  open(config);
  const User alice = signIn("Alice");
  // The service counts from the virtual clock: 1,800,000,000 + 3600 = 1,800,003,600.
  EXPECT_EQ(alice.expires, nowMs / 1000 + 3600);
  const std::string path = "/db/users/" + alice.uid + ".json";
  // One second before the end the token still works. The next step lands exactly on expires, where
  // it is already refused, so the last valid second is expires - 1.
  nowMs += 3599'000;
  EXPECT_EQ(call("GET", path, alice.token).status, 200);
  nowMs += 1'000;
  const CloudResponse late = call("GET", path, alice.token);
  EXPECT_EQ(late.status, 401);
  EXPECT_NE(late.body.find("expired"), std::string::npos) << late.body;
  // The same name gives the same uid, so a fresh token opens the old path again.
  EXPECT_EQ(call("GET", path, signIn("Alice").token).status, 200);
}

// Requests with a token count against its user, so Alice's two sign-in calls at the start, hers
// and Bob's, do not use up her burst of 3. The clock stands still between steps, so nothing is
// regained unless the test moves it.
TEST_P(ServiceTest, EachClientHasItsOwnRateAndARefusedWriteChangesNothing) {
  CloudConfig config;
  config.requestsPerSecond = 2;
  config.burst = 3;
  open(config);
  const User alice = signIn("Alice"), bob = signIn("Bob");
  const std::string mine = "/db/users/" + alice.uid + "/gameData.json";
  // Writes 0, 1 and 2, which uses the whole burst. The refused 99 must not be stored, so the later
  // read finds 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(call("PUT", mine, alice.token, std::to_string(i)).status, 200);
  EXPECT_EQ(call("PUT", mine, alice.token, "99").status, 429);
  EXPECT_EQ(call("GET", "/db/users/" + bob.uid + ".json", bob.token).status, 200);  // Bob is not Alice
  // Half a second at 2 requests per second gives back exactly one, so the first read passes and
  // the second is refused.
  nowMs += 500;                                                                     // one request's worth
  EXPECT_EQ(call("GET", mine, alice.token).body, "2");
  EXPECT_EQ(call("GET", mine, alice.token).status, 429);
  // Sign-ins count against the peer address.
  nowMs += 60'000;
  // A minute at this rate would give back 120 requests, but the allowance stops at the burst of 3.
  // Of five sign-ins from one address three pass and two are refused.
  int refused = 0;
  for (int i = 0; i < 5; ++i) refused += call("POST", "/auth/local", "", R"({"name":"x"})").status == 429;
  EXPECT_EQ(refused, 2);
}

TEST_P(ServiceTest, SubscriptionsSeeTheChildEventsOfTheirPath) {
  open();
  const User alice = signIn("Alice"), bob = signIn("Bob");
  // Entry m0 exists before the subscription, so it must be announced as child_added when the
  // subscription starts. Sent as part of a whole club it gets no uid, unlike an entry written on
  // its own path.
  ASSERT_EQ(call("PUT", "/db/Clubs/c1.json", alice.token, R"({"name":"Peaks","chat":{"m0":{"text":"first"}}})").status,
            200);
  // The callback fills this without a lock and the test reads it without waiting, so it relies on
  // events being delivered before the call that caused them returns.
  std::vector<std::string> events;
  CloudRequest sub;
  sub.method = "GET";
  sub.path = "/db/Clubs/c1/chat.json";
  sub.authorization = "Bearer " + bob.token;
  CloudResponse refusal;
  const int id = service->subscribe(
      sub,
      [&](const std::string& kind, const std::string& key, const std::string& v) {
        events.push_back(kind + " " + key + " " + v);
      },
      &refusal);
  // An id of 0 means refused, with the reason in refusal.
  ASSERT_NE(id, 0) << refusal.body;
  ASSERT_EQ(call("PUT", "/db/Clubs/c1/chat/m1.json", bob.token, R"({"text":"hi"})").status, 200);
  ASSERT_EQ(call("PATCH", "/db/Clubs/c1/chat/m1.json", alice.token, R"({"text":"hello"})").status, 200);
  // The name lies beside chat, not under it, so this write must cause no event.
  ASSERT_EQ(call("PUT", "/db/Clubs/c1/name.json", alice.token, R"("Not chat")").status, 200);
  ASSERT_EQ(call("PATCH", "/db/Clubs/c1/chat/m1.json", alice.token, R"({"text":"hello"})").status, 200);  // same
  ASSERT_EQ(call("DELETE", "/db/Clubs/c1/chat/m0.json", alice.token).status, 200);
  // Deleting the club above the subscribed path removes the remaining chat entry too, which gives
  // the child_removed for m1. m0 is already gone and is not reported twice.
  ASSERT_EQ(call("DELETE", "/db/Clubs/c1.json", alice.token).status, 200);
  // Alice changed the text with PATCH, which leaves the uid as Bob's.
  const std::string m1 = "{\"text\":\"hello\",\"uid\":\"" + bob.uid + "\"}";
  const std::vector<std::string> want = {
      R"(child_added m0 {"text":"first"})",
      "child_added m1 {\"text\":\"hi\",\"uid\":\"" + bob.uid + "\"}",
      "child_changed m1 " + m1,
      "child_removed m0 null",
      "child_removed m1 null",
  };
  EXPECT_EQ(events, want);
  service->unsubscribe(id);
  // The club is created anew with a chat entry, a change the subscription would have reported; the
  // count must stay at 5.
  ASSERT_EQ(call("PUT", "/db/Clubs/c1.json", alice.token, R"({"chat":{"m2":{"text":"unseen"}}})").status, 200);
  EXPECT_EQ(events.size(), want.size());

  // The read rules hold for subscriptions too.
  auto refusedWith = [&](const std::string& path, const std::string& token) {
    CloudRequest r = sub;
    r.path = path;
    r.authorization = token.empty() ? "" : "Bearer " + token;
    CloudResponse no;
    EXPECT_EQ(service->subscribe(
                  r, [](auto&&...) {}, &no),
              0)
        << path;
    return no.status;
  };
  EXPECT_EQ(refusedWith("/db/users/" + alice.uid + ".json", bob.token), 403);
  EXPECT_EQ(refusedWith("/db/Clubs/c1/chat.json", ""), 401);
  // The list of clubs cannot be followed as a whole, just as a GET without limitToFirst gets 400
  // in the table.
  EXPECT_EQ(refusedWith("/db/Clubs.json", bob.token), 400);
}

TEST_P(ServiceTest, ManyPlayersWritingAtOnceEachReadTheirOwnLastWrite) {
  CloudConfig config;
  // The virtual clock does not move here, so nothing is regained: the burst alone must cover the
  // 50 calls each player makes.
  config.requestsPerSecond = config.burst = 1e6;
  // Fewer connections than the 12 threads, so players have to share them while writing.
  config.dbConnections = 4;
  open(config);
  constexpr int kPlayers = 12, kWrites = 25;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  std::vector<User> users;
  // All users are added before the first thread starts, since the threads read the vector by
  // reference and a push_back could move its elements.
  for (int p = 0; p < kPlayers; ++p) users.push_back(signIn("player" + std::to_string(p)));
  for (int p = 0; p < kPlayers; ++p) {
    // p is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, p] {
      const std::string path = "/db/users/" + users[p].uid + "/gameData.json";
      for (int w = 1; w <= kWrites; ++w) {
        const std::string body = json{{"curlevel", w}, {"player", p}}.dump();
        if (call("PUT", path, users[p].token, body).status != 200) ++wrong;
        // Compared as text: dump() writes no spaces and sorts the members, and the service has to
        // answer in the same form.
        if (call("GET", path, users[p].token).body != body) ++wrong;
      }
    });
  }
  // The threads use locals of this test by reference, so they must end before it does and before
  // wrong is read.
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// The in-memory database can take part because no test here opens the service twice.
INSTANTIATE_TEST_SUITE_P(Databases, ServiceTest, test::allCloudDbs(),
                         [](const auto& p) { return std::string(test::cloudDbName(p.param)); });

TEST(ServiceOpen, RefusesToStartWithoutASecret) {
  std::string error;
  EXPECT_FALSE(CloudService::open(CloudConfig{}, &error));
  EXPECT_NE(error.find("secret"), std::string::npos);
  CloudConfig config;
  config.secret = "short";
  EXPECT_FALSE(CloudService::open(config, &error));
  // Only the secret differs from the attempt before, so the refusal of "short" was due to its
  // length and the rest of the default config can be opened.
  config.secret = kSecret;
  EXPECT_TRUE(CloudService::open(config, &error)) << error;
}

}  // namespace
