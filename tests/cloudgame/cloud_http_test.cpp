// The game's cloud client over HTTP: against the real tarnvale-cloud binary on a loopback port
// (SQLite in the test's folder) as two devices of one player, with its event stream; and
// against a service that is down, slow or answering garbage, where the game plays on with
// its local records and says so once.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "CloudGameFixture.h"
#include "cloud/load/ServiceProcess.h"
#include "game/services/CloudRecords.h"
#include "game/services/ClubManager.h"
#include "support/TempDir.h"

namespace cloudtest {
namespace {

using tarnvale::CloudSdk;
using tarnvale::cloud::ServiceProcess;

constexpr const char* kSecret = "game-side-end-to-end-secret-42";

/// A loopback HTTP server of the test's own, answering as `route` says, on its own thread.
class FakeService {
 public:
  explicit FakeService(std::function<void(const httplib::Request&, httplib::Response&)> route) {
    server_.Get(".*", route);
    server_.Put(".*", route);
    server_.Post(".*", route);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Bound and listening already: a connection before the thread accepts waits in the backlog.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeService() {
    server_.stop();
    thread_.join();
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class CloudHttp : public CloudGame {
 protected:
  /// The real service over SQLite in a folder of the test's.
  std::string startService() {
    const std::string db = "sqlite:" + (serviceDir_.path() / "cloud.db").string();
    const std::string out = (serviceDir_.path() / "service.log").string();
    EXPECT_TRUE(service_.start(TARNVALE_CLOUD_BIN, {"--listen", "127.0.0.1:0", "--db", db}, kSecret, out))
        << service_.output();
    return "http://127.0.0.1:" + std::to_string(service_.port());
  }
  /// This device's data folder is left as it is; the next device starts from an empty one.
  void nextDevice(int level, const std::string& address) {
    shutdown();
    tarnvale::resetGameGlobals();
    wipeDataDir();
    log.clear();
    recordsOnDisk();
    data().curlevel = level;
    ASSERT_TRUE(tarnvale::DataManager::SetGameData());
    startCloud(address);
  }

  /// The event stream has its own thread and its own time: frames run, handing over what has
  /// come, until `done` holds (five seconds at most).
  template <class Pred>
  bool waitFor(Pred done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
      settle();
      if (eng->mainThread()->pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  test::TempDir serviceDir_;
  ServiceProcess service_;
};

TEST_F(CloudHttp, TwoDevicesOfOnePlayerShareTheFurthestProgress) {
  const std::string address = startService();
  nextDevice(6, address);
  ASSERT_TRUE(CloudSdk::cloudInitialized) << "the service at " << address << " answered its health check";
  signInAs("Wren");
  EXPECT_TRUE(log.has("数据为空"));
  data().curlevel = 12;
  data().coin = 3400;
  ASSERT_TRUE(tarnvale::DataManager::SetGameData());
  CloudSdk::updateUserData();  // the settings window's quit
  settle();

  // A second device, further behind, signs in as the same player and downloads.
  nextDevice(2, address);
  signInAs("Wren");
  EXPECT_EQ(data().curlevel, 12);
  EXPECT_EQ(gameOnDisk().coin, 3400);

  // A third device already ahead keeps its own progress, and uploads nothing by signing in.
  nextDevice(20, address);
  signInAs("Wren");
  EXPECT_EQ(data().curlevel, 20);
  EXPECT_EQ(cloudAt("users/" + uid() + "/gameData")["curlevel"], 12);
}

TEST_F(CloudHttp, ClubsAreListedAndTheirChildEventsArriveOnTheMainThread) {
  const std::string address = startService();
  nextDevice(5, address);
  signInAs("Ivo");
  putCloud("Clubs/lakeside", {{"name", "Lakeside"}});
  putCloud("Clubs/hilltop", {{"name", "Hilltop"}});

  auto clubs = tarnvale::ClubManager::GetInstance().SearchClubs(5);
  settle();
  ASSERT_TRUE(clubs->done());
  ASSERT_FALSE(clubs->result().failed) << clubs->result().error;
  EXPECT_TRUE(clubs->result().snapshot.hasChild("lakeside"));
  EXPECT_EQ(clubs->result().snapshot.child("hilltop").value()["name"], "Hilltop");

  std::vector<std::string> heard;
  const std::thread::id mainId = std::this_thread::get_id();
  bool offThread = false;
  auto note = [&](const char* kind) {
    return [&, kind](const std::string& key, const tarnvale::CloudSnapshot& v) {
      offThread = offThread || std::this_thread::get_id() != mainId;
      heard.push_back(std::string(kind) + " " + key + " " + v.rawJson());
    };
  };
  auto& clubsMgr = tarnvale::ClubManager::GetInstance();
  clubsMgr.AddClubListen("lakeside", "news", note("added"), note("changed"), note("removed"));
  settle();
  putCloud("Clubs/lakeside/news/n1", "hello");
  ASSERT_TRUE(waitFor([&] { return heard.size() >= 1; }));
  putCloud("Clubs/lakeside/news/n1", "hello again");
  ASSERT_TRUE(waitFor([&] { return heard.size() >= 2; }));
  clubsMgr.RemoveClubListen("lakeside", "news", nullptr, nullptr, nullptr);
  settle();
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], "added n1 \"hello\"");
  EXPECT_EQ(heard[1], "changed n1 \"hello again\"");
  EXPECT_FALSE(offThread);
}

TEST_F(CloudHttp, AServiceThatIsDownLeavesTheGameOnItsOwnRecords) {
  // A port nothing listens on: one the system hands out, given back at once.
  int port = 0;
  {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    port = ntohs(addr.sin_port);
    ::close(fd);
  }
  data().curlevel = 7;
  ASSERT_TRUE(tarnvale::DataManager::SetGameData());
  startCloud("http://127.0.0.1:" + std::to_string(port));
  EXPECT_FALSE(CloudSdk::cloudInitialized);
  EXPECT_EQ(log.countWith("cloud service unavailable: the service at http://127.0.0.1:"), 1);
  EXPECT_EQ(CloudSdk::mDatabase, nullptr);
  CloudSdk::CloudEvent("level_start", "level", 7);
  CloudSdk::updateUserData();
  EXPECT_EQ(data().curlevel, 7);
}

TEST_F(CloudHttp, GarbageOrASlowAnswerCostsTheCloudCopyOnlyWithOneLogLine) {
  struct Case {
    const char* name;
    int delayMs;
    const char* body;
    const char* logLine;
  };
  const Case cases[] = {
      {"garbage", 0, "<html>not json</html>", "the answer is not JSON"},
      {"slow", 1500, "{}", "no answer ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService fake([&](const httplib::Request& req, httplib::Response& res) {
      if (req.path == "/health") {
        res.set_content("{\"ok\":true}", "application/json");
        return;
      }
      if (req.path == "/auth/local") {
        res.set_content(R"({"uid":"u1","token":"t-123","expires":99999999999})", "application/json");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));  // the service's slowness
      res.set_content(c.body, "application/json");
    });
    relaunch();
    data().curlevel = 9;
    data().coin = 41;
    ASSERT_TRUE(tarnvale::DataManager::SetGameData());
    startCloud(fake.address(), 300);
    ASSERT_TRUE(CloudSdk::cloudInitialized);
    ASSERT_TRUE(logInAs("Pell"));
    tarnvale::CloudSdk::handleSocialAccessToken(social().currentAccessToken()->text);
    settle();
    CloudSdk::readUserData("u1");
    settle();
    CloudSdk::readUserData("u1");
    settle();
    EXPECT_EQ(log.countWith("cloud service at " + fake.address()), 1) << "one line for a service that answers badly";
    EXPECT_TRUE(log.has(c.logLine)) << c.logLine;
    EXPECT_EQ(data().curlevel, 9);
    EXPECT_EQ(gameOnDisk().coin, 41);
    shutdown();  // the client goes before the fake service does
  }
}

}  // namespace
}  // namespace cloudtest
