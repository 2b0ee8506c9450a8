// The whole game booted on a headless engine as the front end boots it: the start screen,
// the home screen and the round with the shipped layouts, pages and windows, the records
// and the analytics log in a temporary data folder, a fixed local clock, and a player who
// taps: board cards that can be played, the stock, buttons by node path. Rounds are won
// or given up through the game's own moves only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/map/LevelScroll.h"
#include "game/map/MainScene.h"
#include "game/map/PageView.h"
#include "game/missions/TaskPage.h"
#include "game/records/DataManager.h"
#include "game/records/RecordsContext.h"
#include "game/records/TimeManger.h"
#include "game/results/WinStreak.h"
#include "game/services/SDKApiToolClass.h"
#include "game/table/ConstValue.h"
#include "game/table/GameConfig.h"
#include "game/table/GameControl.h"
#include "offers/OfferPack.h"
#include "services/CloudClient.h"
#include "services/LocalAdService.h"
#include "shell/GameBoot.h"
#include "shell/StartScene.h"
#include "support/CloudHarness.h"
#include "support/GameHarness.h"
#include "uikit/Utils.h"
#include "uikit/WindowFrame.h"

#include "support/TempDir.h"
#include "uikit/Utils.h"
#include "uikit/WindowFrame.h"

namespace flowtest {

using tarnvale::Card;
using tarnvale::GameControl;

inline constexpr const char* kStartBtn = "MainScene/PageView/content/page1/mainUi/startBtn";
inline constexpr const char* kCorner = "GameScene/topBg/setting";
inline constexpr const char* kInterstitial = "Canvas/adInterstitial";
inline constexpr const char* kMap = "MainScene/PageView/content/page1/mainUi/levelScroll";
inline constexpr const char* kFreeCoinBtn = "MainScene/PageView/content/page0/shopPage/list/content/freeCoin/videoBtn";
inline constexpr const char* kVideo = "Canvas/adVideo";
inline constexpr const char* kReward = "MainScene/reward";
inline constexpr const char* kPack = "MainScene/pasterReward";

/// A round that one run of plays clears: three board cards in a rising chain (5, 6, 7) and
/// a stock of wild cards, so the first waste card takes the 5. Fourteen stock entries cover
/// every stock size the round may deal for three cards.
inline std::string chainLevel() {
  nlohmann::json j;
  j["drawCardSize"] = 3;
  j["drawCardList"] = nlohmann::json::array();
  for (int i = 0; i < 14; ++i) j["drawCardList"].push_back(std::to_string(i) + "#100");
  j["gameCardList"] = nlohmann::json::array();
  const int points[] = {5, 6, 7};
  for (int k = 0; k < 3; ++k)
    j["gameCardList"].push_back({{"key", k},
                                 {"point", points[k]},
                                 {"color", k + 1},
                                 {"specialType", 0},
                                 {"position", {{"x", -150 + 150 * k}, {"y", 100}}},
                                 {"preCardList", nlohmann::json::array()}});
  return j.dump();
}

/// The shipped service settings with the local ad service's readiness set to `ready`
/// ("always", "never", ...), for a test that puts them in place of the file.
inline std::string servicesWithReadiness(const std::string& ready) {
  std::ifstream in(std::string(TARNVALE_SOURCE_DIR) + "/assets/config/services.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(text.str());
  j["ads"]["local"]["ready"] = ready;
  return j.dump();
}

/// How a rewarded video a flow asks for ends, and its three cases for a table.
enum class Video { Watched, ClosedEarly, Unavailable };
struct VideoCase {
  const char* name;
  Video video;
};
inline constexpr VideoCase kVideoCases[] = {
    {"watched", Video::Watched}, {"closed early", Video::ClosedEarly}, {"none ready", Video::Unavailable}};

/// How many analytics lines name `name`.
inline int eventCount(const std::vector<nlohmann::json>& lines, const std::string& name) {
  int n = 0;
  for (const auto& l : lines) n += l["event"] == name;
  return n;
}

/// What a relaunch would read: the analytics log's lines.
inline std::vector<nlohmann::json> readJsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

class Flow : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    recordsOnDisk();
    setup.dataFolder = true;
    setup.soundDevice = false;
    setup.seed = 3;
    // A player past the guided first uses of the tools: no tool tip covers the table.
    data().freeUndo = data().freeWild = data().freeAdd5 = true;
  }

  /// A new launch for the next case of a table: engine gone, data folder emptied, the
  /// process-wide state back to a fresh start.
  void restart() { relaunch(); }

  tarnvale::TimeInfo& info() { return timeInfo(); }

  /// Starts the game on `level` as the front end does. `levelText` stands in for the level
  /// files the rounds of this test open (every level from `level` on, for `rounds` levels);
  /// empty keeps the shipped ones. `servicesConfig` stands in for the shipped one.
  void launch(int level, const std::string& levelText = chainLevel(), int rounds = 3,
              const std::string& servicesConfig = {}) {
    data().curlevel = level;
    boot();
    if (!levelText.empty())
      for (int lv = level; lv < level + rounds; ++lv)
        eng->resources().putText("Maps/map" + std::to_string(lv), levelText);
    if (!servicesConfig.empty()) eng->resources().putText("config/services", servicesConfig);
    tarnvale::bootGame(*eng);
    driver->frame();
    // The cloud answers from its own thread: analytics is on before the player's first tap.
    test::settleCloud(*eng, *driver);
  }

  /// Taps `path` on the first frame that shows it at full size and takes the tap; false after `seconds`.
  bool tapWhenReady(const std::string& path, float seconds) {
    for (float t = 0; t < seconds; t += engine::HeadlessDriver::kFrameSeconds) {
      engine::Node* n = driver->find(path);
      if (n && n->activeInHierarchy() && n->localScale().x > 0.5f && driver->tap(path)) return true;
      driver->frame();
    }
    ADD_FAILURE() << "could not tap " << path;
    return false;
  }

  /// Runs frames until `done` holds; fails after `seconds` of game time.
  template <class Pred>
  bool runUntil(Pred done, float seconds, const char* what) {
    for (float t = 0; t < seconds; t += engine::HeadlessDriver::kFrameSeconds) {
      if (done()) return true;
      driver->frame();
    }
    if (done()) return true;
    ADD_FAILURE() << "gave up waiting for " << what;
    return false;
  }

  /// From the start screen to the home screen through its play button.
  void toHome() {
    ASSERT_TRUE(runUntil(
        [&] {
          engine::Node* play = driver->find("StartScene/playBtn");
          return play && play->activeInHierarchy();
        },
        5, "the play button"));
    ASSERT_TRUE(driver->tap("StartScene/playBtn"));
    ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && home(); }, 2, "the home screen"));
    driver->frame();  // its components start
  }

  tarnvale::MainScene* home() const { return tarnvale::ConstValue::main.get(); }
  tarnvale::LevelScroll* map() const {
    engine::Node* n = driver->find(kMap);
    return n ? n->getComponent<tarnvale::LevelScroll>() : nullptr;
  }
  GameControl* round() const { return tarnvale::ConstValue::gameControl.get(); }

  /// Waits for the round scene to be dealt and idle.
  GameControl& roundReady() {
    runUntil([&] { return scene() == "GameScene" && round() && round()->roundStarted() && round()->isIdle(); }, 10,
             "the round to be dealt");
    return *round();
  }

  /// Names of the windows that hold the home screen until closed, in draw order: the
  /// frames of windows not in the game yet, the missions, the win-streak window and the
  /// offer windows that open by themselves.
  std::vector<std::string> openFrames() const {
    std::vector<std::string> names;
    if (tarnvale::MainScene* m = home())
      for (engine::Node* child : m->node().children())
        if ((child->getComponent<tarnvale::WindowFrame>() || child->getComponent<tarnvale::WinStreak>() ||
             child->getComponent<tarnvale::TaskPage>() || child->getComponent<tarnvale::OfferPack>()) &&
            !child->destroyPending())
          names.push_back(child->name());
    return names;
  }

  /// The chest windows (the page's box, the welcome-back gift) open on the home screen.
  std::vector<std::string> openChests() const {
    std::vector<std::string> names;
    if (tarnvale::MainScene* m = home())
      for (engine::Node* child : m->node().children())
        if ((child->name() == "boxReward" || child->name() == "welcomeBack") && !child->destroyPending())
          names.push_back(child->name());
    return names;
  }

  /// Closes every window frame and chest window on the home screen, front first, as a
  /// player does; a window that opens another on closing has that one closed too.
  void closeFrames() {
    for (int round = 0; round < 4; ++round) {
      const std::vector<std::string> names = openFrames();
      const std::vector<std::string> chests = openChests();
      if (names.empty() && chests.empty()) return;
      driver->advance(chests.empty() ? 0.5f : 2.0f);  // they pop in; a chest opens first
      for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (*it == "page4") {
          // The missions close once their completions and packs have played.
          runUntil([&] { return shown("MainScene/page4/closeBtn"); }, 12, "the missions' close button");
          EXPECT_TRUE(driver->tap("MainScene/page4/closeBtn"));
        } else {
          EXPECT_TRUE(driver->tap("MainScene/" + *it + "/bg/closeBtn")) << *it;
        }
        driver->frame();
      }
      for (auto it = chests.rbegin(); it != chests.rend(); ++it) {
        EXPECT_TRUE(driver->tap("MainScene/" + *it + "/sheet/okBtn")) << *it;
        driver->advance(1.1f);  // it shrinks away before it calls back
      }
    }
    ADD_FAILURE() << "windows keep opening";
  }

  /// Closes the window frames that hold the home screen up (the streak window the after-win
  /// sequence waits for, the page's box) and lets the screen run on for `seconds` after
  /// each batch, until no frame is left.
  void settleHome(float seconds = 6) {
    for (int i = 0; i < 4 && !(openFrames().empty() && openChests().empty()); ++i) {
      closeFrames();
      driver->advance(seconds);
    }
  }

  /// The start button (once any window frame is closed), then the round dealt and idle.
  GameControl& startRound() {
    closeFrames();
    EXPECT_TRUE(driver->tap(kStartBtn));
    return roundReady();
  }

  /// Taps the centre of a card on the table.
  bool tapCard(Card* c) {
    const engine::Vec3 w = c->node().worldPosition();
    return driver->tap(engine::Vec2{w.x, w.y});
  }

  /// One move: a board card that can go on the waste, else the stock's top card. False
  /// when there is neither or the tap was refused.
  bool playOne() {
    GameControl& g = *round();
    for (const auto& ref : g.gameCards)
      if (Card* c = ref.get(); c && c->canClick && c->m_direction == 1 && g.checkPickCard(c)) return tapCard(c);
    if (!g.drawCards.empty())
      if (Card* top = g.drawCards.back().get()) return tapCard(top);
    return false;
  }

  /// Plays until the board is empty, each move landing before the next.
  void clearBoard() {
    for (int moves = 0; moves < 60 && !round()->roundWon(); ++moves) {
      ASSERT_TRUE(playOne()) << "no move left";
      runUntil([&] { return round()->isIdle() || round()->roundWon(); }, 5, "the move to land");
    }
    ASSERT_TRUE(round()->roundWon());
  }

  /// Closes the interstitial on screen, as the player does; false when none is up.
  bool closeInterstitial() {
    if (!driver->find(kInterstitial)) return false;
    EXPECT_TRUE(driver->tap(std::string(kInterstitial) + "/card/closeBtn"));
    driver->frame();
    return true;
  }

  /// The win window's continue button, once the window is up (an interstitial in front of
  /// it closed first).
  void continueFromWin() {
    ASSERT_TRUE(runUntil([&] { return driver->find("GameScene/winLayer") != nullptr; }, 8, "the win window"));
    driver->advance(0.5f);
    closeInterstitial();
    ASSERT_TRUE(driver->tap("GameScene/winLayer/bg/claimBtn"));
  }

  /// Back on the home screen after a won round, with the after-win sequence played out.
  void homeAfterWin(float seconds = 6) {
    ASSERT_TRUE(runUntil([&] { return scene() == "MainScene" && home(); }, 5, "the home screen"));
    driver->advance(seconds);
  }

  /// The service settings a launch takes for `v`: no video ever ready, or the shipped ones.
  static std::string servicesFor(Video v) { return v == Video::Unavailable ? servicesWithReadiness("never") : ""; }

  /// Plays out the video a tap just asked for, as `v` says: with none ready only the no-video
  /// toast shows; otherwise the video screen is watched to its end (and the window's own
  /// 0.1 s) or closed after 2 s. `settle` seconds pass afterwards.
  void endVideo(Video v, float settle) {
    if (v == Video::Unavailable) {
      EXPECT_EQ(driver->find(kVideo), nullptr);
      EXPECT_TRUE(shown("Canvas/noadtxt")) << "the no-video toast";
    } else {
      ASSERT_TRUE(shown(kVideo)) << "a video plays";
      driver->advance(v == Video::Watched ? 5.5f : 2.0f);
      EXPECT_TRUE(driver->tap(std::string(kVideo) + "/card/closeBtn"));
    }
    driver->advance(settle);
  }

  /// The shop's free-coin video watched to its end and its 1000 coins claimed from the
  /// reward popup, as a player with nothing left to start a round does: the shop page, the
  /// video, the claim, the coins' flight home. Back on the map's page afterwards.
  void watchFreeCoinVideo() {
    closeFrames();  // a window that opened by itself goes first
    const int before = data().coin;
    if (tarnvale::PageView* view = tarnvale::ConstValue::pageView.get()) view->srollTo(0);
    driver->advance(0.5f);
    ASSERT_TRUE(driver->tap(kFreeCoinBtn));
    ASSERT_TRUE(shown(kVideo)) << "a video plays";
    driver->advance(5.5f);  // the countdown, then the page's own 0.1 s
    ASSERT_TRUE(driver->tap(std::string(kVideo) + "/card/closeBtn"));
    ASSERT_TRUE(runUntil([&] { return shown(std::string(kReward) + "/claimBtn"); }, 2, "the reward popup"));
    EXPECT_EQ(data().coin, before + 1000) << "credited as the popup opens";
    driver->advance(0.5f);
    ASSERT_TRUE(driver->tap(std::string(kReward) + "/claimBtn"));
    ASSERT_TRUE(runUntil([&] { return driver->find(kReward) == nullptr; }, 4, "the coins' flight"));
    openTodaysBonusPack();
    if (tarnvale::PageView* view = tarnvale::ConstValue::pageView.get()) view->srollTo(1);
    driver->advance(0.5f);
  }

  /// From level 13 the first shop video of a day also opens a sticker pack after the coins:
  /// it is opened and collected. Nothing happens when no pack came.
  void openTodaysBonusPack() {
    driver->frame();
    if (!driver->find(kPack)) return;
    const std::string ok = std::string(kPack) + "/sheet/okBtn";
    ASSERT_TRUE(runUntil([&] { return shown(ok); }, 6, "the pack's OK button"));
    driver->advance(0.4f);
    ASSERT_TRUE(driver->tap(ok));
    ASSERT_TRUE(runUntil([&] { return driver->find(kPack) == nullptr; }, 4, "the pack to close"));
  }

  /// Free-coin videos until the next round can be paid, as a player without a life does.
  void earnRoundPrice() {
    const int cost = tarnvale::GameConfig::getCostByLv(data().curlevel);
    for (int i = 0; i < 10 && data().life <= 0 && data().coin < cost; ++i) watchFreeCoinVideo();
    ASSERT_GE(data().coin, cost) << "the videos paid for the round";
  }

  /// Folds the round's settings corner out and presses its quit button.
  void pressQuit() {
    ASSERT_TRUE(driver->tap(std::string(kCorner) + "/setBtn"));
    driver->advance(0.5f);
    ASSERT_TRUE(driver->tap(std::string(kCorner) + "/quitBtn"));
    driver->advance(0.5f);
  }

  std::string text(const std::string& path) const {
    engine::Node* n = driver->find(path);
    auto* t = n ? n->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  /// Whether a node is on screen.
  bool shown(const std::string& path) const {
    engine::Node* n = driver->find(path);
    return n && n->activeInHierarchy();
  }

  /// The records as the next launch reads them from the data folder.
  struct Saved {
    tarnvale::GameData game;
    tarnvale::TimeInfo time;
  };
  Saved relaunchRecords() {
    shutdown();
    tarnvale::DataManager::resetForTests();
    tarnvale::TimeManger::resetForTests();
    return {tarnvale::DataManager::GetGameData(), tarnvale::TimeManger::GetTimeInfo()};
  }

  std::vector<nlohmann::json> analytics() { return readJsonLines(dataDir() / tarnvale::CloudClient::kAnalyticsFile); }
};

}  // namespace flowtest
