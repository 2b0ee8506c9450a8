// The cloud's entry of the services config: no entry is the embedded service; an entry that
// cannot be right turns the cloud off for the run (rather than reaching the wrong place), with
// a warning; bad timeouts keep their defaults.
#include "CloudGameFixture.h"
#include "game/services/ServicesConfig.h"

namespace cloudtest {
namespace {

TEST_F(CloudGame, TheCloudSettingsTable) {
  struct Case {
    const char* name;
    json cloud;  // null: no "cloud" entry at all
    bool usable;
    const char* address;
    int requestTimeoutMs;
    const char* warning;
  };
  const Case cases[] = {
      {"no entry", nullptr, true, "", 10000, nullptr},
      {"the service", {{"address", "http://127.0.0.1:8087"}}, true, "http://127.0.0.1:8087", 10000, nullptr},
      {"not a web address", {{"address", "file:///etc/passwd"}}, false, "", 10000, "address must start with http://"},
      {"another provider", {{"provider", "phone"}}, false, "", 10000, "provider must be \"local\""},
      {"not an object", "http://127.0.0.1:8087", false, "", 10000, "cloud is not an object"},
      {"a timeout out of range", {{"requestTimeoutMs", 5}}, true, "", 10000, "requestTimeoutMs must be"},
      {"a timeout", {{"requestTimeoutMs", 2500}}, true, "", 2500, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    relaunch();
    boot();
    json doc = json::parse(servicesWithCloud(nullptr));
    if (c.cloud.is_null()) doc.erase("cloud");
    else doc["cloud"] = c.cloud;
    eng->resources().putText("config/services", doc.dump());
    const tarnvale::CloudSettings s = tarnvale::loadCloudSettings(eng->resources());
    EXPECT_EQ(s.usable, c.usable);
    if (c.usable) {
      EXPECT_EQ(s.address, c.address);
    }
    EXPECT_EQ(s.requestTimeoutMs, c.requestTimeoutMs);
    if (c.warning) {
      EXPECT_TRUE(log.has(c.warning)) << c.warning;
    } else {
      EXPECT_TRUE(log.warnings().empty());
    }
  }
}

TEST_F(CloudGame, AnUnusableCloudEntryTurnsTheCloudOffForTheRun) {
  boot();
  tarnvale::registerGameComponents();
  eng->resources().putText("config/services", servicesWithCloud({{"address", "gopher://elsewhere"}}));
  tarnvale::startAppServices(*eng);
  settle();
  EXPECT_FALSE(tarnvale::CloudSdk::cloudInitialized);
  EXPECT_EQ(tarnvale::SocialNetwork::provider(), nullptr);
  EXPECT_TRUE(log.has("cloud service unavailable: the cloud settings are not usable"));
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "cloud.db")) << "no store is made for a run without a cloud";
}

// The embedded store opens with the first request, on the cloud's worker: one that cannot be
// opened leaves the game running on its own records, with the reason in the log.
TEST_F(CloudGame, AnEmbeddedStoreThatCannotBeOpenedTurnsTheCloudOffWithTheReason) {
  std::filesystem::create_directories(dataDir() / "cloud.db" / "in-the-way");
  startCloud();
  EXPECT_FALSE(tarnvale::CloudSdk::cloudInitialized);
  EXPECT_TRUE(log.has("cloud service unavailable"));
  EXPECT_TRUE(log.has("the cloud store cannot be opened"));
}

}  // namespace
}  // namespace cloudtest
