// The real tarnvale-cloud binary on a loopback port, spoken to over HTTP: the surface, the event
// stream, a clean stop, and acknowledged writes surviving kill -9 on SQLite and PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "cloud/CloudDatabases.h"
#include "cloud/load/ServiceProcess.h"

namespace {

using nlohmann::json;
using tarnvale::cloud::ServiceProcess;
using test::CloudDb;

// Starts the service as a child process for each test and judges it by its HTTP replies, its
// captured output and its exit status. In the fixture, SetUp makes the scratch database, start()
// launches the process on it and points client_ at the port it got, signIn() trades a name for a
// uid and token, and bearer() turns the token into the header of later requests. So start() comes
// first in each HttpTest body. It passes this same secret each time, which lets tokens issued
// before a restart still verify after it.
constexpr const char* kSecret = "end-to-end-secret-0123456789";

class HttpTest : public ::testing::TestWithParam<CloudDb> {
 protected:
  // The macro returns from SetUp when PostgreSQL is not there, and GoogleTest then does not run
  // the test body, so a body can rely on a usable url().
  void SetUp() override {
    db_ = std::make_unique<test::ScratchDb>(GetParam());
    TARNVALE_REQUIRE_DB(*db_);
    log_ = (db_->dir().path() / "service.log").string();
  }

  // Port 0 lets the system pick a free port; a restart passes the earlier port instead. The
  // function returns void because ASSERT_TRUE leaves it with a plain return.
  void start(int port = 0) {
    ASSERT_TRUE(proc_.start(TARNVALE_CLOUD_BIN, {"--listen", "127.0.0.1:" + std::to_string(port), "--db", db_->url()},
                            kSecret, log_))
        << proc_.output();
    // The client can be made only now, since proc_.port() is the port the service really took. A
    // second start() replaces the client of the killed process.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", proc_.port());
    client_->set_read_timeout(10, 0);
  }

  struct User {
    std::string uid, token;
  };
  // Uses EXPECT because ASSERT does not compile in a function that returns a value. Without a
  // reply it gives an empty User; a reply lacking uid or token makes at() throw, which fails the
  // test.
  User signIn(const std::string& name) {
    auto r = client_->Post("/auth/local", json{{"name", name}}.dump(), "application/json");
    EXPECT_TRUE(r && r->status == 200);
    if (!r) return {};
    const json j = json::parse(r->body);
    return {j.at("uid"), j.at("token")};
  }
  httplib::Headers bearer(const User& u) { return {{"Authorization", "Bearer " + u.token}}; }

  // Members are destroyed in reverse order, so client_ and proc_ go before db_, whose destructor
  // drops the schema and whose directory holds the log and the SQLite file.
  std::unique_ptr<test::ScratchDb> db_;
  std::string log_;
  ServiceProcess proc_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_P(HttpTest, TheSurfaceOverHttp) {
  start();
  EXPECT_NE(proc_.output().find("listening on 127.0.0.1:" + std::to_string(proc_.port())), std::string::npos);
  auto health = client_->Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->get_header_value("Content-Type"), "application/json");

  const User ann = signIn("Ann"), ben = signIn("Ben");
  const std::string mine = "/db/users/" + ann.uid + "/gameData.json";
  auto put = client_->Put(mine.c_str(), bearer(ann), R"({"curlevel":21,"coin":900})", "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 200);
  // PATCH changes only the members it names: coin goes from 900 to 950 and curlevel stays 21, as
  // the read of the parent record shows.
  auto patch = client_->Patch(mine.c_str(), bearer(ann), R"({"coin":950})", "application/json");
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->status, 200);
  auto get = client_->Get(("/db/users/" + ann.uid + ".json?limitToFirst=5").c_str(), bearer(ann));
  ASSERT_TRUE(get);
  EXPECT_EQ(json::parse(get->body), json::parse(R"({"gameData":{"curlevel":21,"coin":950}})"));

  // The requests are sent while the array below is being filled, in the order written, before the
  // loop checks the first result.
  struct Refused {
    const char* what;
    httplib::Result result;
    int status;
  };
  // These 409,600 blanks are not valid JSON either, so 413 rather than 400 shows that the size is
  // judged before the content.
  const std::string huge(400 * 1024, ' ');
  Refused refused[] = {
      {"no token", client_->Get(mine.c_str()), 401},
      {"someone else's", client_->Get(mine.c_str(), bearer(ben)), 403},
      {"bad JSON", client_->Put(mine.c_str(), bearer(ann), "{", "application/json"), 400},
      {"too large", client_->Put(mine.c_str(), bearer(ann), huge, "application/json"), 413},
      {"no route", client_->Get("/elsewhere"), 404},
  };
  for (auto& r : refused) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(r.result->status, r.status);
    // Parsing without exceptions gives a discarded value for a body that is not JSON; contains()
    // is then false and the check fails with the body shown.
    EXPECT_TRUE(json::parse(r.result->body, nullptr, false).contains("error")) << r.result->body;
  }
  auto after = client_->Get(mine.c_str(), bearer(ann));
  ASSERT_TRUE(after);
  EXPECT_EQ(json::parse(after->body), json::parse(R"({"curlevel":21,"coin":950})"));
}

TEST_P(HttpTest, EventStreamAndACleanStop) {
  start();
  const User ann = signIn("Ann");
  auto club = client_->Put("/db/Clubs/peaks.json", bearer(ann), R"({"name":"Peaks"})", "application/json");
  ASSERT_TRUE(club && club->status == 200);

  std::string received;
  // Guards received, which the listener thread appends to while the posting loop searches it.
  // After join() it is read without the lock.
  std::mutex mu;
  std::thread listener([&] {
    httplib::Client sse("127.0.0.1", proc_.port());
    sse.set_read_timeout(5, 0);
    httplib::Headers h = bearer(ann);
    h.emplace("Accept", "text/event-stream");
    sse.Get("/db/Clubs/peaks/chat.json", h, [&](const char* data, std::size_t n) {
      std::lock_guard<std::mutex> lock(mu);
      received.append(data, n);
      // Returning false makes httplib cancel the request, so Get returns and the thread can be
      // joined.
      return received.find("child_removed") == std::string::npos;  // enough seen
    });
  });
  // The stream is open once the service holds the subscription; a write before that would be
  // missed, so keep posting until the first event shows.
  for (int i = 0; i < 100; ++i) {
    client_->Put("/db/Clubs/peaks/chat/m1.json", bearer(ann), R"({"text":"hi"})", "application/json");
    {
      // The lock lives only in this inner block, so the listener can append while the loop sleeps.
      std::lock_guard<std::mutex> lock(mu);
      if (received.find("child_added") != std::string::npos) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // This delete causes the child_removed event the listener waits for, so it must come before
  // join().
  client_->Delete("/db/Clubs/peaks/chat/m1.json", bearer(ann));
  listener.join();
  // The posted body held only the text; the uid in the event is the one the service adds from the
  // token.
  EXPECT_NE(received.find("event: child_added\ndata: {\"key\":\"m1\",\"value\":{\"text\":\"hi\",\"uid\":\"" + ann.uid +
                          "\"}}\n\n"),
            std::string::npos)
      << received;
  EXPECT_NE(received.find("event: child_removed\ndata: {\"key\":\"m1\",\"value\":null}\n\n"), std::string::npos)
      << received;

  // SIGTERM with another stream open: the service ends by itself, with status 0.
  std::atomic<bool> streaming{false};
  std::thread open([&] {
    httplib::Client sse("127.0.0.1", proc_.port());
    httplib::Headers h = bearer(ann);
    h.emplace("Accept", "text/event-stream");
    // The assignment both raises the flag and yields true, which keeps the stream open until the
    // service closes it.
    sse.Get("/db/Clubs/peaks.json", h, [&](const char*, std::size_t) { return streaming = true; });
  });
  for (int i = 0; i < 500 && !streaming; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(streaming) << "the club's children arrive as child_added when the stream opens";
  // The stream thread is joined only after the kill, because its Get ends when the service closes
  // the connection.
  const int status = proc_.kill(SIGTERM);
  open.join();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << proc_.output();
  EXPECT_NE(proc_.output().find("stopped"), std::string::npos);
  EXPECT_EQ(proc_.output().find(ann.token), std::string::npos) << "a token reached the log";
  EXPECT_EQ(proc_.output().find(kSecret), std::string::npos) << "the secret reached the log";
}

TEST_P(HttpTest, AcknowledgedWritesSurviveKillNine) {
  start();
  std::vector<User> players;
  for (int p = 0; p < 8; ++p) players.push_back(signIn("player " + std::to_string(p)));
  for (int round = 1; round <= 5; ++round) {
    // Each round overwrites the last, so after round 5 player 3 holds 5 * 10 + 3 = 53, and the
    // check after the restart expects 50 + p.
    for (int p = 0; p < 8; ++p) {
      const std::string path = "/db/users/" + players[p].uid + "/gameData.json";
      auto r =
          client_->Put(path.c_str(), bearer(players[p]), json{{"curlevel", round * 10 + p}}.dump(), "application/json");
      ASSERT_TRUE(r && r->status == 200);
    }
  }
  const int port = proc_.port();
  // SIGKILL cannot be caught, so no shutdown code gets to save anything: what is read later was
  // stored by the time of the 200.
  const int status = proc_.kill(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status));
  start(port);  // the same port, the same database, the same secret: tokens still hold
  for (int p = 0; p < 8; ++p) {
    const std::string path = "/db/users/" + players[p].uid + "/gameData/curlevel.json";
    auto r = client_->Get(path.c_str(), bearer(players[p]));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, std::to_string(50 + p));
  }
}

// The in-memory database is left out because its content ends with the process, and the kill test
// reads it back from a second one.
INSTANTIATE_TEST_SUITE_P(Databases, HttpTest, ::testing::Values(CloudDb::SqliteFile, CloudDb::Postgres),
                         [](const auto& p) { return std::string(test::cloudDbName(p.param)); });

TEST(HttpStart, RefusesToStartOnADatabaseWithoutASecret) {
  test::TempDir dir;
  ServiceProcess proc;
  const std::string log = (dir.path() / "service.log").string();
  EXPECT_FALSE(proc.start(TARNVALE_CLOUD_BIN,
                          {"--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir.path() / "c.db").string()}, "", log));
  // The process must end by itself with status 2, not be killed by a signal, and its output must
  // give the reason.
  EXPECT_TRUE(WIFEXITED(proc.exitStatus()) && WEXITSTATUS(proc.exitStatus()) == 2);
  EXPECT_NE(proc.output().find("no signing secret"), std::string::npos) << proc.output();
}

}  // namespace
