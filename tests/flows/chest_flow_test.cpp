// The chest windows played through as a player meets them: the star chest below, at and
// above 20 stars with its video watched, closed early or not to be had, and left while it
// opens; the welcome-back gift over several days by the local clock, midnight and a clock
// set back included; the round's video box. Each checks the records a relaunch reads.
#include <fstream>
#include <sstream>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "flows/FlowFixture.h"
#include "game/missions/TaskManager.h"
#include "game/rewards/AdBox.h"
#include "game/rewards/StarReward.h"
#include "game/table/GameConfig.h"

namespace flowtest {
namespace {

constexpr const char* kStarBtn = "MainScene/PageView/content/page1/starCheckBtn";
constexpr const char* kStar = "MainScene/starReward";
constexpr const char* kStarOk = "MainScene/starReward/sheet/okBtn";

/// What the star chest pays and takes, as one comparable row.
struct Owned {
  int coin, life, add5, stars;
  friend bool operator==(const Owned&, const Owned&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Owned& w) {
    return o << "{coin " << w.coin << ", life " << w.life << ", +5 " << w.add5 << ", stars " << w.stars << "}";
  }
};
Owned owned(const tarnvale::GameData& d) { return {d.coin, d.life, d.tool_add5, d.stars}; }

class Chests : public Flow {
 protected:
  tarnvale::StarReward* chest() const {
    engine::Node* n = driver->find(kStar);
    return n ? n->getComponent<tarnvale::StarReward>() : nullptr;
  }
  /// The home screen of a player on level 25 (page 1 of the map) holding `stars` stars,
  /// with the star chest window opened from its button.
  void openStarChestWith(int stars, const std::string& services = {}) {
    data().stars = stars;
    info().mapIndex = 1;
    tarnvale::DataManager::SetGameData();
    tarnvale::TimeManger::SetTimeInfo();
    launch(25, chainLevel(), 1, services);
    toHome();
    ASSERT_TRUE(driver->tap(kStarBtn));
    ASSERT_NE(chest(), nullptr);
  }
};

TEST_F(Chests, StarChestWithNineteenTwentyOrTwentyThreeStars) {
  struct Case {
    int stars;
    bool opens;
  };
  for (const Case c : {Case{19, false}, Case{20, true}, Case{23, true}}) {
    SCOPED_TRACE(testing::Message() << c.stars << " stars");
    restart();
    openStarChestWith(c.stars);
    EXPECT_EQ(home()->isStarBoxFinish, c.opens) << "the full chest pulses on the home screen";
    const Owned before = owned(data());
    EXPECT_EQ(chest()->status, c.opens ? 1 : 0);
    if (!c.opens) {
      driver->advance(0.5f);
      EXPECT_EQ(text(std::string(kStar) + "/sheet/detailTxt"), "Collect 1 more Stars to open the chest!");
      ASSERT_TRUE(driver->tap(kStarOk));
      driver->frame();
      EXPECT_EQ(driver->find(kStar), nullptr) << "the button only closes the window";
      EXPECT_EQ(owned(relaunchRecords().game), before);
      continue;
    }
    EXPECT_FALSE(shown(kStarOk)) << "nothing to press while the chest drops";
    driver->advance(0.95f);
    EXPECT_EQ(owned(data()), before) << "nothing is paid before the chest opens";
    driver->advance(0.1f);  // it opens 1 s after the window
    const Owned paid{before.coin + 500, before.life + 1, before.add5 + 1, c.stars - 20};
    EXPECT_EQ(owned(data()), paid);
    EXPECT_EQ(text("MainScene/PageView/content/page1/starCheckBtn/bar/Text"), std::to_string(c.stars - 20) + "/20");
    EXPECT_FALSE(home()->isStarBoxFinish);
    EXPECT_FALSE(eng->tweens().isTweening("ChestRepeatTween")) << "the pulse stops with the meter below 20";
    EXPECT_EQ(text("MainScene/topBg/coin/Text"), tarnvale::Utils::FormatMoney(paid.coin));
    driver->advance(2);
    EXPECT_EQ(owned(data()), paid) << "paid once";
    EXPECT_EQ(owned(relaunchRecords().game), paid) << "saved as soon as it opened";
  }
}

TEST_F(Chests, StarChestWithTwentyStarsOpensAgainOnlyForAWatchedVideo) {
  for (const VideoCase& c : kVideoCases) {
    SCOPED_TRACE(c.name);
    restart();
    openStarChestWith(20, servicesFor(c.video));
    ASSERT_TRUE(tapWhenReady(kStarOk, 3));  // collect
    EXPECT_EQ(chest()->status, 2);
    const Owned once = owned(data());
    ASSERT_EQ(once.coin, 500);
    ASSERT_TRUE(tapWhenReady(kStarOk, 3));  // the video
    endVideo(c.video, 2);
    const bool again = c.video == Video::Watched;
    EXPECT_EQ(chest()->status, again ? 3 : 2) << "a video not watched leaves the offer standing";
    EXPECT_EQ(chest()->openings(), again ? 2 : 1);
    const Owned expected = again ? Owned{1000, 2, 2, 0} : once;
    EXPECT_EQ(owned(data()), expected) << "the second opening takes no stars";
    if (again) {
      // Collected, the window closes; nothing more is paid.
      ASSERT_TRUE(tapWhenReady(kStarOk, 3));
    } else {
      ASSERT_TRUE(tapWhenReady(std::string(kStar) + "/sheet/closeBtn", 1));
    }
    driver->frame();
    EXPECT_EQ(driver->find(kStar), nullptr);
    const auto lines = analytics();
    EXPECT_EQ(eventCount(lines, "video_starReward_click"), 1) << "logged whether or not a video played";
    EXPECT_EQ(eventCount(lines, "video_starReward_success"), again ? 1 : 0);
    EXPECT_EQ(owned(relaunchRecords().game), expected);
  }
}

TEST_F(Chests, StarChestWithTwentyStarsLeftMidOpeningPaysExactlyOnce) {
  // The player leaves for the round while the chest drops (nothing paid yet, the stars
  // stay for the next visit) or while its items fly out (paid and saved already).
  struct Case {
    float leaveAfter;
    bool paid;
  };
  for (const Case c : {Case{0.5f, false}, Case{1.3f, true}}) {
    SCOPED_TRACE(testing::Message() << "left after " << c.leaveAfter << " s");
    restart();
    openStarChestWith(20);
    driver->advance(c.leaveAfter);
    eng->scenes().load("GameScene");
    driver->advance(2);
    EXPECT_EQ(scene(), "GameScene");
    const Owned expected = c.paid ? Owned{500, 1, 1, 0} : Owned{0, 0, 0, 20};
    EXPECT_EQ(owned(data()), expected);
    EXPECT_EQ(owned(relaunchRecords().game), expected);
  }
}

TEST_F(Chests, StarChestOnARecordWithNegativeStarsSetsThemToZero) {
  openStarChestWith(-5);
  EXPECT_TRUE(log.has("star chest: the record holds -5 stars; they are set to 0"));
  EXPECT_EQ(chest()->status, 0);
  driver->advance(0.5f);
  EXPECT_EQ(text(std::string(kStar) + "/sheet/detailTxt"), "Collect 20 more Stars to open the chest!");
  EXPECT_EQ(text("MainScene/PageView/content/page1/starCheckBtn/bar/Text"), "0/20");
  EXPECT_EQ(owned(relaunchRecords().game), (Owned{0, 0, 0, 0}));
}

TEST_F(Chests, WelcomeBackGiftComesOnceADayByTheLocalClock) {
  struct Visit {
    engine::LocalDateTime at;
    bool gift;
    const char* what;
  };
  const Visit visits[] = {
      {{2026, 3, 3, 12, 0, 0, 0}, true, "the first start of a day"},
      {{2026, 3, 3, 23, 59, 59, 0}, false, "the same day, just before midnight"},
      {{2026, 3, 4, 0, 0, 0, 0}, true, "midnight: a new day"},
      {{2026, 3, 3, 18, 0, 0, 0}, false, "the clock set back to the day before"},
      {{2026, 3, 4, 9, 0, 0, 0}, false, "the clock right again, the same day as the last gift"},
      {{2026, 3, 5, 0, 0, 1, 0}, true, "the next day"},
  };
  info().gradePaster = true;  // the home guide's sticker step is done
  info().welcomeDay = 999;    // no day of the year: logged, and counted as not today
  const int gift = tarnvale::GameConfig::getWildByLv(14);
  int gifts = 0;
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.what);
    clock.set(v.at);
    launch(14);
    toHome();
    const bool opened = driver->find("MainScene/welcomeBack") != nullptr;
    EXPECT_EQ(opened, v.gift);
    gifts += v.gift ? 1 : 0;
    EXPECT_EQ(data().coin, gifts * gift) << "credited when the window opens";
    EXPECT_EQ(data().life, gifts * 2);
    if (opened) {
      EXPECT_EQ(text("MainScene/welcomeBack/sheet/rewards/item0/num"), "x" + std::to_string(gift));
      EXPECT_EQ(text("MainScene/welcomeBack/sheet/rewards/item1/num"), "x2");
      EXPECT_EQ(info().welcomeDay, tarnvale::dayKey(clock));
      ASSERT_TRUE(tapWhenReady("MainScene/welcomeBack/sheet/okBtn", 3));
      driver->advance(1.1f);
      EXPECT_EQ(driver->find("MainScene/welcomeBack"), nullptr);
      EXPECT_EQ(openFrames(), std::vector<std::string>{"page4"}) << "the day's missions follow";
    }
    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.game.coin, gifts * gift);
    EXPECT_EQ(saved.game.life, gifts * 2);
    tarnvale::TaskManager::resetForTests();
  }
  EXPECT_EQ(log.countWith("is no day of the year"), 1);
  EXPECT_EQ(log.countWith("the clock is behind the day of the last gift"), 1);
}

/// A level whose board never matches the stock: fifteen aces on the board (a stock of 8
/// to 12 cards from level 7 on), sevens in the stock, so the stock runs down past six.
std::string drainingLevel() {
  nlohmann::json j;
  j["drawCardSize"] = 10;
  j["drawCardList"] = nlohmann::json::array();
  for (int i = 0; i < 20; ++i) j["drawCardList"].push_back(std::to_string(i) + "#7");
  j["gameCardList"] = nlohmann::json::array();
  for (int k = 0; k < 15; ++k)
    j["gameCardList"].push_back({{"key", k},
                                 {"point", 1},
                                 {"color", k % 4 + 1},
                                 {"specialType", 0},
                                 {"position", {{"x", -240 + 120 * (k % 5)}, {"y", 300 - 170 * (k / 5)}}},
                                 {"preCardList", nlohmann::json::array()}});
  return j.dump();
}

TEST_F(Chests, VideoBoxInARoundAddsThreeStockCardsOnlyForAWatchedVideo) {
  for (const VideoCase& c : kVideoCases) {
    SCOPED_TRACE(c.name);
    restart();
    launch(12, drainingLevel(), 1, servicesFor(c.video));
    toHome();
    // The round opened straight from the scene list: this test is about the box, not the
    // start button's price.
    eng->scenes().load("GameScene");
    GameControl& g = roundReady();
    const Owned before = owned(data());
    ASSERT_GT(g.drawCards.size(), 6u);
    while (g.drawCards.size() > 5) {
      ASSERT_TRUE(tapCard(g.drawCards.back().get()));
      runUntil([&] { return g.isIdle(); }, 5, "the draw to land");
    }
    EXPECT_EQ(g.alreadyShowAd, 1) << "the box showed as the stock fell from six";
    driver->advance(1.5f);
    ASSERT_TRUE(shown("GameScene/adbox"));
    const size_t stock = g.drawCards.size();
    ASSERT_TRUE(driver->tap("GameScene/adbox"));
    endVideo(c.video, 0.1f + 1.5f + 1.6f);  // the box's hop, growth and wait, then the cards fly
    const bool rewarded = c.video == Video::Watched;
    EXPECT_EQ(g.drawCards.size(), stock + (rewarded ? 3 : 0));
    EXPECT_EQ(g.alreadyShowAd, rewarded ? 2 : 1);
    EXPECT_EQ(driver->find("GameScene/adbox") == nullptr, rewarded) << "the box goes once it has paid";
    EXPECT_EQ(g.adbox == nullptr, rewarded);
    EXPECT_FALSE(g.panel->activeSelf()) << "the table takes taps again";
    if (!rewarded) {
      auto* box = driver->find("GameScene/adbox")->getComponent<engine::Button>();
      EXPECT_TRUE(box->interactable()) << "the box stays for another try";
    }
    const auto lines = analytics();
    EXPECT_EQ(eventCount(lines, "video_adbox_click"), 1);
    EXPECT_EQ(eventCount(lines, "video_adbox_success"), rewarded ? 1 : 0);
    EXPECT_EQ(owned(relaunchRecords().game), before) << "the box pays in the round only";
  }
}

}  // namespace
}  // namespace flowtest
