// The win and the lose screen: what they pay and record, the video's extra coins, and the
// way home through the chest.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ResultsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/results/LoseLayer.h"
#include "game/results/WinLayer.h"

namespace resultstest {
namespace {

using tarnvale::LoseLayer;
using tarnvale::WinLayer;

TEST_F(Results, WinCreditsTheRoundAdvancesAndCounts) {
  struct Case {
    const char* what;
    int level;
    bool champion;
    int winCount;  // before; -1 = no streak running
    int star, matches;
    // expected
    int stars;
    const char* starText;
    const char* clearText;
    int total;
    const char* totalText;
    int winCountAfter;
  };
  // The total is matches + 50 per star + the clear bonus, and no star counts as one: 40 + 50 + 850
  // = 940. A streak of -1 is not running and stays -1. A running one grows from level 31 on, so 0
  // becomes 1 there but stays 0 at level 30. In champion mode curlevel stays put and championLevel
  // moves up instead.
  const Case cases[] = {
      {"no star still counts one", 12, false, -1, 0, 40, 1, "50", "850", 940, "940", -1},
      {"three stars", 5, false, -1, 3, 120, 3, "150", "850", 1120, "1,120", -1},
      {"two stars, a dearer level", 45, false, -1, 2, 77, 2, "100", "1,350", 1527, "1,527", -1},
      {"the streak counts past level 31", 31, false, 0, 1, 10, 1, "50", "1,350", 1410, "1,410", 1},
      {"level 30 is not past it", 30, false, 0, 1, 10, 1, "50", "1,350", 1410, "1,410", 0},
      {"champion mode", 1000, true, 4, 2, 60, 2, "100", "4,600", 4760, "4,760", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    data().curlevel = c.level;
    // A balance other than zero shows that the win is added to the coins and does not replace
    // them.
    data().coin = 7;
    data().championLevel = 20;
    time().winCount = c.winCount;
    // This value is shared and outlives a single window, so each case sets it, false included.
    tarnvale::ConstValue::isChamption = c.champion;
    holdResultMissions();
    boot();

    WinLayer* win = open<WinLayer>("Prefabs/winLayer");
    ASSERT_NE(win, nullptr);
    // The payout and all records happen inside this call; the animations that follow only show
    // them.
    win->setWinData(c.star, c.matches);

    EXPECT_EQ(text(win->TextMatch), std::to_string(c.matches));
    EXPECT_EQ(text(win->TextStar), c.starText);
    EXPECT_EQ(text(win->TextClear), c.clearText);
    EXPECT_EQ(text(win->TextTotal), c.totalText);
    EXPECT_EQ(win->total, c.total);
    EXPECT_EQ(data().coin, 7 + c.total);
    // The corrected star count is what gets published, so a win passed in with 0 stars leaves 1
    // here.
    EXPECT_EQ(tarnvale::ConstValue::starNum, c.stars);
    EXPECT_EQ(data().curlevel, c.champion ? c.level : c.level + 1);
    EXPECT_EQ(data().championLevel, c.champion ? 21 : 20);
    EXPECT_EQ(time().winCount, c.winCountAfter);
    EXPECT_EQ(missionCount(7), c.stars);
    EXPECT_EQ(missionCount(8), 1);
    // Mission kind 9 counts three-star wins, kind 8 any win, and kind 7 adds up the stars.
    EXPECT_EQ(missionCount(9), c.stars == 3 ? 1 : 0);
    EXPECT_EQ(missionCount(10), c.total);

    // One star burst per star, the last 2 s in; the chest idles from then on.
    driver->advance(1.95f);
    // Just before 2 s the third star is still missing, while wins with one or two stars have shown
    // all of theirs.
    EXPECT_EQ(win->index, c.stars == 3 ? 2 : c.stars);
    driver->advance(0.1f);
    EXPECT_EQ(win->index, c.stars);
    EXPECT_EQ(driver->find("winLayer/bg/box1/boxAni")->getComponent<engine::Animator>()->currentClip(), "animation1");
    // Nothing the player does afterwards pays the win again.
    EXPECT_EQ(data().coin, 7 + c.total);
  }
}

TEST_F(Results, WinVideoPaysThreeHundredInSixSteps) {
  data().curlevel = 12;
  boot();
  WinLayer* win = open<WinLayer>("Prefabs/winLayer");
  ASSERT_NE(win, nullptr);
  win->setWinData(2, 40);
  const int coins = data().coin;
  const int total = win->total;

  // With no video ready nothing is paid and the button stays.
  win->adsClick();
  driver->advance(1);
  // The win has already moved the player from 12 to 13, so the events of this window carry the new
  // level.
  EXPECT_EQ(log.countExact("CloudEvent video_win_click level=13"), 1);
  EXPECT_EQ(data().coin, coins);
  EXPECT_TRUE(win->adBtn->node().activeSelf());
  EXPECT_FLOAT_EQ(win->adBtn->node().localScale().x, 1);

  // The facade reports the reward: the window pays on its own timer 0.1 s later.
  win->onCompleteCallBack();
  EXPECT_EQ(log.countExact("视频成功 onCompleteCallBack"), 1);
  // One frame is shorter than the 0.1 s timer, which proves that the reward is not paid inside the
  // callback.
  driver->frame();
  EXPECT_EQ(data().coin, coins);
  driver->advance(0.1f);
  EXPECT_EQ(data().coin, coins + 300);
  EXPECT_EQ(log.countExact("CloudEvent video_win_success level=13"), 1);

  // The balance has its 300 coins at once, but the text still shows the old total and climbs from
  // there.
  std::vector<std::string> shown{text(win->TextTotal)};
  for (int i = 0; i < 90; ++i) {
    driver->frame();
    const std::string t = text(win->TextTotal);
    // Only changes are kept, so the list holds the sequence of texts however many frames each one
    // stays.
    if (shown.empty() || shown.back() != t) shown.push_back(t);
  }
  std::vector<std::string> expected;
  // Two stars and 40 matches give 990, so the texts run 990, 1,040 and so on in steps of 50 up to
  // 1,290.
  for (int step = 0; step <= 6; ++step) expected.push_back(tarnvale::Utils::FormatMoney(total + 50 * step));
  EXPECT_EQ(shown, expected);
  // With the video used up, its button shrinks to nothing and the claim button moves to the
  // middle.
  EXPECT_FLOAT_EQ(win->adBtn->node().localScale().x, 0);
  EXPECT_FLOAT_EQ(win->claimBtn->node().localPosition().x, 0);

  // A second report for the same window pays nothing more.
  win->onCompleteCallBack();
  driver->advance(1);
  EXPECT_EQ(data().coin, coins + 300);
}

TEST_F(Results, WinContinueBreaksTheChestOnceAndGoesHome) {
  data().curlevel = 12;
  boot();
  WinLayer* win = open<WinLayer>("Prefabs/winLayer");
  ASSERT_NE(win, nullptr);
  win->setWinData(3, 40);
  driver->frame();
  const int coins = data().coin;

  // Pressed before the chest began to idle: it breaks and stays broken.
  ASSERT_TRUE(driver->tap("winLayer/bg/claimBtn"));
  // A second press while the chest is breaking must not start the sequence or its sound again.
  win->continueClick();
  EXPECT_EQ(log.countExact("sound winbox"), 1);
  EXPECT_TRUE(driver->find("winLayer/bg/box1/Hummer")->activeSelf());
  // This passes the 2 s mark at which the idle clip would normally start, so the check below shows
  // that it no longer does.
  driver->advance(2.1f);
  engine::Node* chest = driver->find("winLayer/bg/box1/boxAni");
  EXPECT_EQ(chest->getComponent<engine::Image>()->sprite(), "ui/results/chest_open");
  EXPECT_NE(chest->getComponent<engine::Animator>()->currentClip(), "animation1");
  EXPECT_NE(driver->find("winLayer/winLizi"), nullptr);
  // No scene has been loaded in this test, so the name stays empty until the way home begins,
  // between 2.1 and 2.3 s after the press.
  EXPECT_EQ(scene(), "");
  driver->advance(0.2f);
  EXPECT_EQ(scene(), "MainScene");
  EXPECT_EQ(data().coin, coins);
}

TEST_F(Results, LosePaysPlaysAndStars) {
  struct Case {
    int star, matches;
    int total;
  };
  // A loss pays matches + 50 per star with no clear bonus: 12 + 50 = 62. Unlike a win, no star
  // pays nothing, so 0 stars and 5 matches give 5.
  const Case cases[] = {{1, 12, 62}, {0, 5, 5}, {3, 100, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.star) + " stars, " + std::to_string(c.matches) + " coins");
    TearDown();
    SetUp();
    data().curlevel = 20;
    data().coin = 3;
    holdResultMissions();
    boot();
    LoseLayer* lose = open<LoseLayer>("Prefabs/loseLayer");
    ASSERT_NE(lose, nullptr);
    EXPECT_FALSE(lose->free->activeSelf());
    lose->setLoseData(c.star, c.matches);
    EXPECT_EQ(text(lose->TextMatch), std::to_string(c.matches));
    EXPECT_EQ(text(lose->TextStar), std::to_string(c.star * 50));
    EXPECT_EQ(text(lose->TextClear), "0");
    EXPECT_EQ(text(lose->TextTotal), std::to_string(c.total));
    EXPECT_EQ(data().coin, 3 + c.total);
    EXPECT_EQ(data().curlevel, 20);
    EXPECT_EQ(missionCount(10), c.total);
    // The mission for wins is held but must not move on a loss.
    EXPECT_EQ(missionCount(8), 0);
  }
}

TEST_F(Results, LoseReturnShowsAnInterstitialPastLevelTenUnlessTheVideoPaid) {
  struct Case {
    int level;
    bool video;
    int interstitials;
  };
  // The limit lies between levels 10 and 11. The last case repeats level 11 with a paid video,
  // which alone takes the interstitial away.
  const Case cases[] = {{10, false, 0}, {11, false, 1}, {11, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.video ? " after a video" : ""));
    TearDown();
    SetUp();
    data().curlevel = c.level;
    boot();
    LoseLayer* lose = open<LoseLayer>("Prefabs/loseLayer");
    ASSERT_NE(lose, nullptr);
    lose->setLoseData(1, 12);
    const int coins = data().coin;
    if (c.video) {
      lose->onCompleteCallBack();
      driver->advance(1.5f);
      EXPECT_EQ(data().coin, coins + 200);
      // The video adds 200 to the 62 coins of the round.
      EXPECT_EQ(text(lose->TextTotal), "262");
      EXPECT_TRUE(lose->free->activeSelf());
    }
    // Cleared so that the counts below start at the button press.
    log.lines.clear();
    ASSERT_TRUE(driver->tap("loseLayer/bg/claimBtn"));
    // A second press straight after the tap: one sound and at most one interstitial may come of
    // the two.
    lose->retry();
    EXPECT_EQ(log.countExact("sound chest_open"), 1);
    // The interstitial is due between 0.5 and 0.6 s after the press, so it is checked on both
    // sides of that moment.
    driver->advance(0.5f);
    EXPECT_EQ(log.countExact("showInterstitial"), 0);
    driver->advance(0.1f);
    EXPECT_EQ(log.countExact("showInterstitial"), c.interstitials);
    driver->advance(1.7f);
    EXPECT_EQ(scene(), "MainScene");
  }
}

}  // namespace
}  // namespace resultstest
