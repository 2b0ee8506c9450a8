// The analytics log: nothing before the cloud service reports itself available, then one
// JSON line per event, with its "level" parameter where it has one; no log at all when the
// service is unavailable.
#include <fstream>

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "game/services/CloudSdk.h"
#include "services/CloudClient.h"
#include "services/ServiceComponents.h"
#include "support/CloudHarness.h"

namespace servicestest {
namespace {

using tarnvale::CloudClient;
using tarnvale::CloudSdk;

std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST_F(Services, EventsAreWrittenOnlyOnceTheCloudServiceIsAvailable) {
  boot(std::nullopt, shippedAssets(), dataDir());
  tarnvale::RecordsContext::reset();
  tarnvale::startAppServices(*eng);
  const auto file = dataDir() / CloudClient::kAnalyticsFile;

  // Asked before the service has answered: lost, for both analytics services.
  CloudSdk::CloudEvent("level_start", "level", 3);
  CloudSdk::CloudEvent("guide_lv1_1");
  EXPECT_FALSE(CloudSdk::cloudInitialized);
  EXPECT_FALSE(std::filesystem::exists(file));

  test::settleCloud(*eng, *driver);
  ASSERT_TRUE(CloudSdk::cloudInitialized);
  CloudSdk::CloudEvent("level_start", "level", 4);
  CloudSdk::CloudEvent("guide_lv1_2");
  CloudSdk::CloudEvent("video_win_click", "level", 13);

  const std::vector<nlohmann::json> expected = {{{"event", "level_start"}, {"level", 4}},
                                                {{"event", "guide_lv1_2"}},
                                                {{"event", "video_win_click"}, {"level", 13}}};
  EXPECT_EQ(readLines(file), expected);
  EXPECT_EQ(log.countWith("StatsSdk Event level_start level=3"), 0);
  EXPECT_EQ(log.countExact("StatsSdk Event level_start level=4"), 1);
  EXPECT_EQ(log.countExact("StatsSdk Event video_win_click level=13"), 1);

  // The engine going away takes the analytics with it: a later run starts without it.
  shutdown();
  EXPECT_FALSE(CloudSdk::cloudInitialized);
  CloudSdk::CloudEvent("level_start", "level", 5);
  EXPECT_EQ(readLines(file).size(), 3u);
}

TEST_F(Services, NoDataFolderMeansNoAnalyticsThisRun) {
  boot();  // records in memory, no data folder
  tarnvale::startAppServices(*eng);
  driver->advance(1);
  EXPECT_FALSE(CloudSdk::cloudInitialized);
  EXPECT_EQ(log.countExact("cloud service unavailable: no data folder; no analytics this run"), 1);
  CloudSdk::CloudEvent("level_start", "level", 4);
  EXPECT_TRUE(CloudClient::analyticsLog().empty());
  EXPECT_EQ(log.countWith("StatsSdk Event"), 0);
}

}  // namespace
}  // namespace servicestest
