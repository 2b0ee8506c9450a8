// The services config: keys and ids come from the file and are never written to a log;
// a missing or unusable file leaves ads unavailable, with a warning, and the game safe.
#include "ServicesFixture.h"
#include "services/ServiceComponents.h"
#include "support/TempDir.h"

namespace servicestest {
namespace {

constexpr const char* kAppKey = "0a1b2c3d";
constexpr const char* kUnit = "tvlocal-ad-1234567890123456/9876543210";

// The attribution block has no "rewarded_video_clicked" entry, and the test of the missing token
// depends on that gap. The video lasts 2 s here.
std::string configText(const std::string& appKey, const std::string& ready = "always") {
  return R"({"ads": {"appKey": ")" + appKey + R"(", "rewardedAdUnit": ")" + kUnit + R"(", "local": {"ready": ")" +
         ready + R"(", "videoSeconds": 2}},
    "attribution": {"banner_requested": "tok001", "banner_clicked": "tok002", "interstitial_shown": "tok003",
                    "interstitial_clicked": "tok004", "rewarded_video_opened": "tok005"}})";
}

TEST_F(Services, KeysAndSettingsComeFromTheConfigAndStayOutOfTheLog) {
  bootAds(configText(kAppKey));
  ASSERT_NE(local(), nullptr);
  EXPECT_EQ(local()->appKey(), kAppKey);
  EXPECT_EQ(tarnvale::SDKApiConfig::AndroidRewardedAdID_1, kUnit);
  EXPECT_EQ(tarnvale::SDKApiConfig::AndroidRewardedAdIDs, std::vector<std::string>{kUnit});
  // One loading flag stands beside each ad unit id, so the two lists must keep the same length.
  EXPECT_EQ(tarnvale::SDKApiConfig::IsRewardedAdLoading, std::vector<bool>{false});

  // The file's two-second video; a video click has no token in this file.
  VideoWindow* w = window();
  w->videoClick();
  driver->advance(2.05f);
  EXPECT_EQ(w->completes, 1);
  EXPECT_EQ(log.countExact("attribution sent: rewarded_video_opened"), 1);
  // Two taps but one line expected below: a missing token is logged once, not on each click.
  ASSERT_TRUE(driver->tap("Canvas/adVideo/card/playBtn"));
  ASSERT_TRUE(driver->tap("Canvas/adVideo/card/playBtn"));
  EXPECT_EQ(log.countExact("attribution: no token for rewarded_video_clicked; not reported"), 1);
  ads().showBanner();
  EXPECT_EQ(log.countExact("attribution sent: banner_requested"), 1);

  // "tok00" is the common start of all five tokens, so a single search covers them all.
  for (const std::string& secret : {std::string(kAppKey), std::string(kUnit), std::string("tok00")})
    EXPECT_EQ(log.countWith(secret), 0) << secret;
}

TEST_F(Services, AMissingOrUnusableConfigLeavesAdsUnavailable) {
  test::TempDir emptyAssets;
  struct Case {
    const char* what;
    std::optional<std::string> config;
    bool shippedRoot;
    const char* warning;
  };
  // Each case fails at a different stage. The cut at 40 characters ends inside the
  // "rewardedAdUnit" key, so parsing fails; "zz99zz99q" parses but has nine characters, some of
  // them not hexadecimal; the last is valid JSON without the ads entry.
  for (const Case& c : {Case{"missing", std::nullopt, false, "there is no \"config/services\""},
                        Case{"not JSON", configText("zz99zz99q").substr(0, 40), true, "is not a JSON object"},
                        Case{"bad app key", configText("zz99zz99q"), true, "ads.appKey must be 8 hexadecimal digits"},
                        Case{"no ads entry", std::string(R"({"attribution": {}})"), true, "\"ads\" is missing"}}) {
    SCOPED_TRACE(c.what);
    // With no config text put in, the lookup falls through to the assets root, so the missing case
    // needs the empty folder.
    boot(c.config, c.shippedRoot ? shippedAssets() : emptyAssets.path().string());
    // Counted after boot and compared as a difference, so the one warning must come from initAdSDK
    // and earlier passes don't matter.
    const int warnings = log.countWith(c.warning);
    ads().initAdSDK(tarnvale::makePlatformAdService);
    EXPECT_EQ(log.countWith(c.warning) - warnings, 1);
    EXPECT_EQ(ads().adService(), nullptr);
    EXPECT_FALSE(ads().isRewardedAds());

    VideoWindow* w = window();
    // The flag is static, so clearing it gives each case the same start.
    tarnvale::Utils::isLoadAding = false;
    const int noVideo = log.countExact("没有加载到视频");
    w->videoClick();
    EXPECT_EQ(log.countExact("没有加载到视频") - noVideo, 1);
    const int noInterstitial = log.countExact("插屏无展示,重新LoadAd");
    ads().showInterstitial();
    EXPECT_EQ(log.countExact("插屏无展示,重新LoadAd") - noInterstitial, 1);
    driver->advance(6);
    EXPECT_EQ(w->completes, 0);
  }
  // The warning names the faulty field but must not quote its value.
  EXPECT_EQ(log.countWith("zz99zz99q"), 0);
}

}  // namespace
}  // namespace servicestest
