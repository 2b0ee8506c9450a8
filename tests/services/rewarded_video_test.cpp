// Rewarded videos through the facade and the local ad service: watched to the end, closed
// early, none ready, two windows in turn, a window gone under the video, and the readiness
// setting.
#include "ServicesFixture.h"

namespace servicestest {
namespace {

// The node exists while a video is on screen, so finding it serves as the test for a video being
// shown.
constexpr const char* kVideo = "Canvas/adVideo";

TEST_F(Services, VideoWatchedToTheEndRewardsTheWindowOnItsOwnTimer) {
  bootAds();
  VideoWindow* w = window();
  w->videoClick();
  EXPECT_EQ(log.countExact("showRewardedAds"), 1);
  ASSERT_NE(find(kVideo), nullptr);
  EXPECT_EQ(text("Canvas/adVideo/card/countdown"), "Reward in 5 s");
  EXPECT_EQ(log.countExact("attribution sent: rewarded_video_opened"), 1);

  // The countdown rounds up: with 0.1 s left it still reads 1 s.
  driver->advance(4.9f);
  EXPECT_EQ(text("Canvas/adVideo/card/countdown"), "Reward in 1 s");
  EXPECT_EQ(w->completes, 0);
  // 5.05 s is past the end of the video but before the window's timer fires at about 5.1 s, which
  // separates the completion from the reward.
  driver->advance(0.15f);  // the countdown ran out at 5 s
  EXPECT_EQ(w->completes, 1);
  EXPECT_EQ(w->rewards, 0) << "the window pays on its own 0.1 s timer, not inside the call";
  driver->advance(0.1f);
  EXPECT_EQ(w->rewards, 1);

  // The ad's own click is reported; closing it afterwards calls nothing more.
  ASSERT_TRUE(driver->tap("Canvas/adVideo/card/playBtn"));
  EXPECT_EQ(log.countExact("attribution sent: rewarded_video_clicked"), 1);
  ASSERT_TRUE(driver->tap("Canvas/adVideo/card/closeBtn"));
  driver->frame();
  EXPECT_EQ(find(kVideo), nullptr);
  // Longer than a whole video, so a late second callback would show up in the counts.
  driver->advance(6);
  EXPECT_EQ(w->completes, 1);
  EXPECT_EQ(w->rewards, 1);
  EXPECT_EQ(w->closes, 0);
  EXPECT_TRUE(ads().isRewardedAds()) << "the next video is ready again";
}

TEST_F(Services, VideoClosedEarlyLeavesTheWindowAsItWas) {
  bootAds();
  VideoWindow* w = window();
  w->videoClick();
  driver->advance(4.5f);
  ASSERT_TRUE(driver->tap("Canvas/adVideo/card/closeBtn"));
  driver->frame();
  EXPECT_EQ(find(kVideo), nullptr);
  driver->advance(10);
  EXPECT_EQ(w->completes, 0);
  // Closing early doesn't call onCloseCallBack either, so a window can't rely on it to learn that
  // the video was abandoned.
  EXPECT_EQ(w->closes, 0);
  EXPECT_EQ(w->rewards, 0);
}

TEST_F(Services, NoVideoReadyShowsTheToastAndCallsNothingBack) {
  bootAds();
  // Set after bootAds(), because the local service doesn't exist until the ads are started.
  local()->setReadiness(tarnvale::AdReadiness::Never);
  VideoWindow* w = window();
  w->videoClick();
  EXPECT_EQ(log.countExact("showRewardedAds"), 1);
  EXPECT_EQ(log.countExact("没有加载到视频"), 1);
  EXPECT_NE(find("Canvas/noadtxt"), nullptr);
  EXPECT_EQ(find(kVideo), nullptr);
  driver->advance(10);
  EXPECT_EQ(w->completes + w->closes + w->rewards, 0);
}

TEST_F(Services, TheRewardGoesOnlyToTheWindowThatAskedLast) {
  bootAds();
  VideoWindow* first = window("first");
  VideoWindow* second = window("second");
  first->videoClick();
  // 5.2 s covers the 5 s video and the window's 0.1 s timer, so the first window is finished
  // before the second one asks.
  driver->advance(5.2f);
  ASSERT_TRUE(driver->tap("Canvas/adVideo/card/closeBtn"));
  driver->frame();
  second->videoClick();
  driver->advance(5.2f);
  // Still 1 after the second video: a new request replaces the earlier window instead of joining
  // it.
  EXPECT_EQ(first->completes, 1);
  EXPECT_EQ(second->completes, 1);
  EXPECT_EQ(second->rewards, 1);
}

TEST_F(Services, AWindowGoneUnderTheVideoIsNotCalled) {
  bootAds();
  VideoWindow* w = window();
  w->videoClick();
  // The window goes while the facade still has its request pending. From here w dangles, so the
  // checks below use the log and the scene, not its counters.
  w->node().destroy();
  driver->advance(6);
  EXPECT_EQ(log.countWith("the window that asked for it has closed"), 1);
  EXPECT_NE(find(kVideo), nullptr) << "the video itself plays on";
}

TEST_F(Services, ReadinessSettingDecidesEveryAnswer) {
  struct Case {
    tarnvale::AdReadiness ready;
    bool alwaysReady, neverReady;
  };
  // Random sets neither flag, so it skips the fixed checks and is judged by its spread over the 40
  // rounds.
  for (const Case c :
       {Case{tarnvale::AdReadiness::Always, true, false}, Case{tarnvale::AdReadiness::Never, false, true},
        Case{tarnvale::AdReadiness::Random, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.ready));
    bootAds();
    local()->setReadiness(c.ready);
    int ready = 0;
    const int rounds = 40;
    for (int i = 0; i < rounds; ++i) {
      // The answer must hold until the show call. If Random drew again in between, a yes could end
      // with no video.
      const bool answer = local()->isRewardedVideoAvailable();
      local()->showRewardedVideo();
      // A yes is always followed by a video, a no never.
      ASSERT_EQ(find(kVideo) != nullptr, answer) << "ask " << i;
      if (answer) {
        ++ready;
        // The frame lets the closed screen leave the scene; a leftover node would make the next
        // "no" look like a shown video.
        local()->screen()->close();
        driver->frame();
      }
      // Each round loads afresh, so the interstitial's readiness is tested on a new load and not
      // on an old result.
      ads().loadInterstitial();
      if (c.alwaysReady) {
        EXPECT_TRUE(local()->isInterstitialReady());
      }
      if (c.neverReady) {
        EXPECT_FALSE(local()->isInterstitialReady());
      }
    }
    if (c.alwaysReady) {
      EXPECT_EQ(ready, rounds);
    }
    if (c.neverReady) {
      EXPECT_EQ(ready, 0);
    }
    if (!c.alwaysReady && !c.neverReady) {
      // Passes for 6 to 34 yes answers out of 40, which rules out a setting stuck on one answer
      // without demanding an even split.
      EXPECT_GT(ready, 5);
      EXPECT_LT(ready, rounds - 5);
    }
  }
}

}  // namespace
}  // namespace servicestest
