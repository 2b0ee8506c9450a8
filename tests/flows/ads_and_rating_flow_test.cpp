// What comes with and after a won round besides its coins: the win window's rewarded
// video watched, closed early or not to be had; the interstitial on odd levels above 22;
// the rating request when the player reaches 21, 41, ...; and the analytics log of a round.
#include <fstream>
#include <sstream>
#include "flows/FlowFixture.h"

#include "engine/ui/Button.h"
#include "game/services/CloudSdk.h"
#include "services/CloudClient.h"

namespace flowtest {
namespace {

constexpr const char* kWinAdBtn = "GameScene/winLayer/bg/adBtn";

TEST_F(Flow, WinWindowVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    Video video;
    int extra;  // coins on top of the win's total
  };
  const Case cases[] = {
      {"watched", Video::Watched, 300}, {"closed early", Video::ClosedEarly, 0}, {"none ready", Video::Unavailable, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    launch(12, chainLevel(), 1);
    toHome();
    earnRoundPrice();  // exactly the price of level 12
    if (c.video == Video::Unavailable)
      if (auto* ads = dynamic_cast<tarnvale::LocalAdService*>(tarnvale::SDKApiToolClass::getInstance().adService()))
        ads->setReadiness(tarnvale::AdReadiness::Never);
    GameControl& g = startRound();
    clearBoard();
    ASSERT_TRUE(runUntil([&] { return driver->find("GameScene/winLayer") != nullptr; }, 8, "the win window"));
    driver->advance(0.5f);
    const int total = g.totalMatchNum + 50 * (g.starNum == 0 ? 1 : g.starNum) + 850;
    ASSERT_EQ(data().coin, total);

    ASSERT_TRUE(driver->tap(kWinAdBtn));
    endVideo(c.video, c.video == Video::Unavailable ? 2.0f : 1.5f);
    EXPECT_EQ(driver->find(kVideo), nullptr);
    EXPECT_EQ(data().coin, total + c.extra);
    EXPECT_EQ(text("GameScene/winLayer/bg/totalRow/Text"), tarnvale::Utils::FormatMoney(total + c.extra));
    // The button shrinks away once it has paid; otherwise it stays for another try.
    engine::Node* adBtn = driver->find(kWinAdBtn);
    ASSERT_NE(adBtn, nullptr);
    EXPECT_EQ(adBtn->getComponent<engine::Button>()->interactable(), c.extra == 0);
    EXPECT_FLOAT_EQ(adBtn->localScale().x, c.extra == 0 ? 1.0f : 0.0f);

    ASSERT_TRUE(driver->tap("GameScene/winLayer/bg/claimBtn"));
    homeAfterWin();
    const auto lines = analytics();
    EXPECT_EQ(eventCount(lines, "video_win_click"), 1) << "logged whether or not a video played";
    EXPECT_EQ(eventCount(lines, "video_win_success"), c.extra > 0 ? 1 : 0);
    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.game.coin, total + c.extra);
  }
}

TEST_F(Flow, InterstitialFollowsOnlyOddLevelsAboveTwentyTwo) {
  const std::pair<int, bool> cases[] = {{21, false}, {22, false}, {23, true}, {24, false}, {25, true}};
  for (const auto& [level, shows] : cases) {
    SCOPED_TRACE(level);
    restart();
    info().mapIndex = 1;
    launch(level, chainLevel(), 1);
    toHome();
    earnRoundPrice();
    startRound();
    clearBoard();
    ASSERT_TRUE(runUntil([&] { return driver->find("GameScene/winLayer") != nullptr; }, 8, "the win window"));
    EXPECT_EQ(driver->find(kInterstitial) != nullptr, shows);
    EXPECT_EQ(log.countExact("attribution sent: interstitial_shown"), shows ? 1 : 0);
  }
}

TEST_F(Flow, RatingRequestComesWhenThePlayerReachesTwentyOneAndFortyOne) {
  struct Case {
    int won;
    bool rated;
    bool asks;
  };
  const Case cases[] = {
      {19, false, false}, {20, false, true}, {21, false, false}, {40, false, true}, {20, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "won " << c.won << (c.rated ? ", rated before" : ""));
    restart();
    info().mapIndex = c.won >= 20 ? 1 : 0;
    info().isRate = c.rated;
    launch(c.won, chainLevel(), 1);
    toHome();
    earnRoundPrice();
    startRound();
    clearBoard();
    continueFromWin();
    homeAfterWin(8);
    settleHome();  // above level 31 the running streak's window (its frame) holds the sequence
    EXPECT_EQ(data().curlevel, c.won + 1);
    EXPECT_EQ(shown("MainScene/rate"), c.asks);
    EXPECT_FALSE(home()->panel->activeSelf()) << "the sequence has ended";
  }
}

TEST_F(Flow, OneWonRoundLeavesItsEventsInTheAnalyticsLog) {
  launch(12, chainLevel(), 1);
  toHome();
  earnRoundPrice();
  startRound();
  clearBoard();
  ASSERT_TRUE(runUntil([&] { return driver->find("GameScene/winLayer") != nullptr; }, 8, "the win window"));
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap(kWinAdBtn));
  driver->advance(5.5f);
  ASSERT_TRUE(driver->tap(std::string(kVideo) + "/card/closeBtn"));
  driver->advance(1.5f);
  ASSERT_TRUE(driver->tap("GameScene/winLayer/bg/claimBtn"));
  homeAfterWin();

  // The round's events carry its level; the win window's carry the level already advanced.
  const std::vector<nlohmann::json> expected = {
      {{"event", "video_free_coin_click"}, {"level", 12}}, {{"event", "video_free_coin_success"}, {"level", 12}},
      {{"event", "level_start"}, {"level", 12}},           {{"event", "level_success"}, {"level", 12}},
      {{"event", "video_win_click"}, {"level", 13}},       {{"event", "video_win_success"}, {"level", 13}}};
  EXPECT_EQ(analytics(), expected);
  EXPECT_EQ(log.countExact("StatsSdk Event level_start level=12"), 1);
  EXPECT_EQ(log.countExact("StatsSdk FinishLevel 12"), 1);
}

TEST_F(Flow, WithoutTheCloudServiceARoundLogsNoAnalytics) {
  tarnvale::RecordsContext::setDataFolder({});  // records in memory: the cloud service never answers "available"
  launch(12, chainLevel(), 1);
  toHome();
  earnRoundPrice();
  startRound();
  clearBoard();
  continueFromWin();
  homeAfterWin();
  EXPECT_EQ(data().curlevel, 13);
  EXPECT_FALSE(tarnvale::CloudSdk::cloudInitialized);
  EXPECT_EQ(log.countExact("CloudEvent level_start level=12"), 1) << "the round did ask";
  EXPECT_EQ(log.countWith("StatsSdk Event"), 0);
  EXPECT_FALSE(std::filesystem::exists(dataDir() / tarnvale::CloudClient::kAnalyticsFile));
}

}  // namespace
}  // namespace flowtest
