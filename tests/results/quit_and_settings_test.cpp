// Giving a round up through the settings corner, the corner's fold-out and switches, and
// the rating window.
#include <gtest/gtest.h>

#include <string>

#include "ResultsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/results/LoseLayer.h"
#include "game/results/ResultRules.h"
#include "game/results/WinLayer.h"
#include "shell/RateLayer.h"
#include "support/TempDir.h"
#include "uikit/SceneMusic.h"
#include "uikit/Utils.h"

namespace resultstest {
namespace {

using tarnvale::SettingCtrl;

// Path of the corner inside the round scene; the tests append "/setBtn" or "/quitBtn" to it to
// reach a button.
constexpr const char* kCorner = "GameScene/topBg/setting";

class Quit : public Results {
 protected:
  // The node found is used at once, so a test must have opened the round before it calls this.
  SettingCtrl* corner() const { return driver->find(kCorner)->getComponent<SettingCtrl>(); }
  /// Folds the corner out and presses its quit button, as the player does.
  void pressQuit() {
    // A failed ASSERT inside a helper returns from the helper alone. The calling test goes on, and
    // its own checks on the window have to catch the failure.
    ASSERT_TRUE(driver->tap(std::string(kCorner) + "/setBtn"));
    // The quit button grows during the fold-out, so the whole fold time passes before the tap on
    // it.
    driver->advance(SettingCtrl::kFoldTime);
    ASSERT_TRUE(driver->tap(std::string(kCorner) + "/quitBtn"));
    driver->frame();
  }
};

TEST(StreakCut, GivingUpCutsTheStreakBack) {
  // A streak lands on 0, 3 or 5, and a step that was just reached is not kept: 5 falls to 3, not
  // to 5. From 7 upwards the listed cases all stop at 5, however long the streak was.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 0}, {5, 3}, {7, 5}, {8, 5}, {12, 5}};
  for (const auto& [before, after] : cases) EXPECT_EQ(tarnvale::streakAfterQuit(before), after) << before;
}

TEST(QuitWording, SaysWhatTheRoundCostAndWhetherGivingUpKeepsAnything) {
  struct Case {
    int life, coins, earned;
    const char* said;
  };
  // The first half of the sentence depends on what was paid: a life, coins, or nothing. The second
  // half depends on whether the earned coins are zero. The two choices are independent, so a life
  // with 12 earned and a life with 0 earned share their first line.
  const Case cases[] = {
      {1, 0, 12, "The life spent on this round is gone,\nbut you keep the coins you earned."},
      {1, 0, 0, "The life spent on this round is gone,\nand it has earned no coins yet."},
      {0, 1000, 12, "The 1,000 coins paid for this round are gone,\nbut you keep the coins you earned."},
      {0, 1000, 0, "The 1,000 coins paid for this round are gone,\nand it has earned no coins yet."},
      {0, 0, 5, "This round cost you nothing,\nbut you keep the coins you earned."},
  };
  // The price goes in twice, as a number and as formatted text, so 1000 has to show up as "1,000".
  for (const Case& c : cases)
    EXPECT_EQ(tarnvale::quitMessage(c.life, c.coins, tarnvale::Utils::FormatMoney(c.coins), c.earned), c.said)
        << c.life << " life, " << c.coins << " coins, " << c.earned << " earned";
}

TEST_F(Quit, GivingUpWithoutAMatchGoesStraightHome) {
  tarnvale::GameControl& round = openRound();
  // The straight way home is meant for a round without matches, so the test first makes sure that
  // dealing the cards has not counted one.
  ASSERT_EQ(round.totalMatchNum, 0);
  const int coins = data().coin;
  pressQuit();
  ASSERT_NE(driver->find("GameScene/quitLayer"), nullptr);
  driver->advance(0.5f);  // the buttons have popped in
  ASSERT_TRUE(driver->tap("GameScene/quitLayer/content/continueBtn"));
  EXPECT_EQ(driver->find("GameScene/loseLayer"), nullptr);
  driver->advance(0.5f);
  EXPECT_EQ(scene(), "MainScene");
  EXPECT_EQ(data().coin, coins);
  // Leaving this way is not reported as a lost level, unlike giving up after matches.
  EXPECT_EQ(log.countWith("level_lose"), 0);
}

TEST_F(Quit, GivingUpAfterMatchesOpensTheLoseScreen) {
  tarnvale::GameControl& round = openRound();
  // The missions must be held before the payout, because missionCount reads -1 for a kind that is
  // not in the list.
  holdResultMissions();
  // The counters are set by hand instead of playing cards. They decide both the way out and the
  // pay: 12 matches and one star at 50 make 62 coins.
  round.totalMatchNum = 12;
  round.starNum = 1;
  const int coins = data().coin;
  pressQuit();
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap("GameScene/quitLayer/content/continueBtn"));
  engine::Node* lose = driver->find("GameScene/loseLayer");
  ASSERT_NE(lose, nullptr);
  EXPECT_EQ(data().coin, coins + 62);
  // Mission kind 10 advances by the coins paid, not by one per round.
  EXPECT_EQ(missionCount(10), 62);
  EXPECT_EQ(log.countExact("CloudEvent level_lose level=12"), 1);
  EXPECT_EQ(log.countExact("StatsSdk FailLevel 12"), 1);
  // The quit window shrinks away under it; the round stays until the lose screen leaves.
  driver->advance(0.6f);
  EXPECT_EQ(driver->find("GameScene/quitLayer"), nullptr);
  EXPECT_EQ(scene(), "GameScene");
  // Losing leaves the player on the same level.
  EXPECT_EQ(data().curlevel, 12);
}

TEST_F(Quit, ClosingTheQuitWindowLetsTheRoundGoOn) {
  openRound();
  pressQuit();
  driver->advance(0.5f);
  // In this window adsBtn keeps the round going, while continueBtn is the one that gives it up.
  ASSERT_TRUE(driver->tap("GameScene/quitLayer/content/adsBtn"));
  driver->frame();
  EXPECT_EQ(driver->find("GameScene/quitLayer"), nullptr);
  // A scene change would come with a delay, as it does after giving up, so a full second passes
  // before the scene is checked.
  driver->advance(1);
  EXPECT_EQ(scene(), "GameScene");
}

TEST_F(Quit, AStreakMakesQuittingCutItEvenWithoutAMatch) {
  // Five wins is a streak that giving up cuts to 3, so both the warning text and the stored count
  // can be checked against that number.
  time().winCount = 5;
  openRound();
  pressQuit();
  // With a streak running, its own window takes the place of the ordinary quit window; the two are
  // not shown together.
  EXPECT_EQ(driver->find("GameScene/quitLayer"), nullptr);
  ASSERT_NE(driver->find("GameScene/quitStreak"), nullptr);
  EXPECT_EQ(driver->field("GameScene/quitStreak/bg/countText", "text"),
            "Win streak: 5 wins\nGive up and it drops to 3.");
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap("GameScene/quitStreak/bg/continueBtn"));
  // The streak is cut as soon as the button is tapped, before the scene changes.
  EXPECT_EQ(time().winCount, 3);
  driver->advance(0.5f);
  EXPECT_EQ(scene(), "MainScene");
}

TEST_F(Quit, AWonRoundPaysThroughItsWinWindowAndCannotBeGivenUp) {
  tarnvale::GameControl& round = openRound();
  holdResultMissions();
  // The last board cards leave: the round is won and its win sequence is on its way.
  for (int key = 0; key < static_cast<int>(round.gameCards.size()); ++key) round.pickOut(key);
  ASSERT_TRUE(round.roundWon());
  // Read while the win is decided but not yet paid. The coins arrive with the win window, so this
  // is the balance from before the payout.
  const int coins = data().coin;
  // The handler is called directly, so the refusal has to come from the handler itself and not
  // from a folded or disabled button.
  corner()->OnQuitClick();
  driver->frame();
  EXPECT_EQ(driver->find("GameScene/quitLayer"), nullptr);
  EXPECT_EQ(data().coin, coins);

  // Leaves enough time for the win sequence to run and open its window by itself.
  driver->advance(5);
  auto* win = driver->find("GameScene/winLayer")->getComponent<tarnvale::WinLayer>();
  ASSERT_NE(win, nullptr);
  // A win without a star is paid as one star, and the expected total has to follow the same rule.
  const int stars = round.starNum == 0 ? 1 : round.starNum;
  // Level 12 has a clear bonus of 850. With 20 matches and one star, for example, the total would
  // be 20 + 50 + 850 = 920.
  EXPECT_EQ(win->total, round.totalMatchNum + 50 * stars + 850);
  EXPECT_EQ(data().coin, coins + win->total);
  EXPECT_EQ(data().curlevel, 13);
  EXPECT_EQ(missionCount(8), 1);
  EXPECT_EQ(log.countWith("level_lose"), 0);
}

TEST_F(Quit, FoldingOutBlocksTheGearForItsWholeAnimation) {
  openRound();
  SettingCtrl* c = corner();
  ASSERT_NE(c, nullptr);
  engine::Node* bar = driver->find("GameScene/topBg");
  // Index 1 is the bar's resting place among its siblings. Folding out moves it to the end, and
  // folding in must bring it back here.
  ASSERT_EQ(bar->siblingIndex(), 1);

  c->settingClick();
  EXPECT_TRUE(c->isShow);
  // isClick marks a running fold and is separate from isShow, which already holds the new state
  // when the fold begins.
  EXPECT_TRUE(c->isClick);
  EXPECT_TRUE(c->blackLayer->activeSelf());
  EXPECT_EQ(bar->parent()->children().back(), bar) << "the bar comes in front of the board";
  // The checks at 0.4 s and 0.45 s bracket the end of the animation: the gear is still blocked at
  // the first and free again at the second.
  driver->advance(0.4f);
  c->settingClick();  // still folding: ignored
  EXPECT_TRUE(c->isShow);
  EXPECT_FALSE(c->setBtn->getComponent<engine::Button>()->interactable());
  driver->advance(0.05f);
  EXPECT_FALSE(c->isClick);
  EXPECT_TRUE(c->setBtn->getComponent<engine::Button>()->interactable());
  EXPECT_FLOAT_EQ(c->quitBtn->localScale().x, 1);

  // Folding in: the buttons go, and the bar returns to its place only at the end.
  c->settingClick();
  EXPECT_FALSE(c->isShow);
  EXPECT_FALSE(c->blackLayer->activeSelf());
  driver->advance(0.4f);
  // The button is already inactive at 0.4 s, while the bar still waits in front for the last 0.05
  // s.
  EXPECT_FALSE(c->musiceBtn->activeSelf());
  EXPECT_NE(bar->siblingIndex(), 1);
  driver->advance(0.05f);
  EXPECT_EQ(bar->siblingIndex(), 1);
  EXPECT_FALSE(c->isClick);

  // The backdrop folds it in as well and keeps the gear off meanwhile.
  c->settingClick();
  // The fold-out has to finish first, so that the tap meets a corner that is open and idle.
  driver->advance(0.45f);
  ASSERT_TRUE(driver->tap(engine::Vec2{0, -200}));  // anywhere on the backdrop
  EXPECT_FALSE(c->isShow);
  EXPECT_FALSE(c->setBtn->getComponent<engine::Button>()->interactable());
  driver->advance(0.45f);
  EXPECT_TRUE(c->setBtn->getComponent<engine::Button>()->interactable());
}

TEST_F(Quit, AWindowOpeningOverTheFoldedOutCornerFoldsItBack) {
  openRound();
  SettingCtrl* c = corner();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(driver->tap(std::string(kCorner) + "/setBtn"));
  driver->advance(SettingCtrl::kFoldTime);
  ASSERT_TRUE(c->isShow);
  ASSERT_TRUE(driver->tap(std::string(kCorner) + "/quitBtn"));
  driver->frame();
  ASSERT_NE(driver->find("GameScene/quitLayer"), nullptr);
  // The window is there after the first frame; the corner reacts to it by the next one. Checking
  // isShow a frame earlier would depend on the update order.
  driver->frame();
  EXPECT_FALSE(c->isShow);
  EXPECT_FALSE(c->blackLayer->activeSelf());
  // isShow drops at once, but the buttons stay until the fold-in has run its full time.
  driver->advance(SettingCtrl::kFoldTime);
  for (engine::Node* b : {c->musiceBtn, c->soundBtn, c->quitBtn}) EXPECT_FALSE(b->activeSelf()) << b->name();
  EXPECT_TRUE(c->setBtn->getComponent<engine::Button>()->interactable());
  // Closing the window leaves the round with its corner folded in, ready to open again.
  ASSERT_TRUE(driver->tap("GameScene/quitLayer/content/closeBtn"));
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap(std::string(kCorner) + "/setBtn"));
  EXPECT_TRUE(c->isShow);
}

TEST_F(Quit, MusicSwitchPausesTheScenesMusicAndIsStored) {
  openRound();
  SettingCtrl* c = corner();
  engine::AudioSource* music = driver->find("GameScene/Audio")->getComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  // The switch can be seen to pause something only if the scene's music is already running.
  ASSERT_TRUE(music->isPlaying());

  c->OnMusicClick();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(tarnvale::AudioManger::getInstance().isMusic);
  // The fallback is the opposite of the expected value, so a setting that was never written fails
  // the check instead of passing by default.
  EXPECT_EQ(eng->settings().getInt("is_music", 1), 0);
  // Sprite 0 is the picture for on and sprite 1 the one for off; the sound button follows the same
  // order.
  EXPECT_EQ(c->musiceBtn->getComponent<engine::Image>()->sprite(), c->musicSprites[1]);

  c->OnMusicClick();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(tarnvale::AudioManger::getInstance().isMusic);
  EXPECT_EQ(eng->settings().getInt("is_music", 0), 1);
  EXPECT_EQ(c->musiceBtn->getComponent<engine::Image>()->sprite(), c->musicSprites[0]);
}

TEST_F(Quit, SwitchingSoundOnMakesNoClick) {
  openRound();
  SettingCtrl* c = corner();
  c->OnSoundClick();  // on -> off: the click is still heard
  EXPECT_EQ(log.countExact("sound button"), 1);
  EXPECT_EQ(eng->settings().getInt("is_sound", 1), 0);
  EXPECT_EQ(c->soundBtn->getComponent<engine::Image>()->sprite(), c->soundSprites[1]);

  log.lines.clear();
  // The device's play history is compared as well as the log, so a click that reached the device
  // without a log line would also be noticed.
  const int plays = static_cast<int>(sound->history().size());
  c->OnSoundClick();  // off -> on: silent
  EXPECT_EQ(log.countExact("sound button"), 0);
  EXPECT_EQ(static_cast<int>(sound->history().size()), plays);
  EXPECT_TRUE(tarnvale::AudioManger::getInstance().isSound);
  EXPECT_EQ(eng->settings().getInt("is_sound", 0), 1);
}

TEST_F(Results, CornerStartsFromTheStoredSwitchesAndTheScreenShape) {
  struct Case {
    int w, h;
    float x;
  };
  // The offset grows on screens wider than 9:16 and stays as it is on taller ones. At 1536 x 2048
  // the factor is 1966080 / 1474560, about 1.33, which moves 305 to about 406.67. At 1080 x 2340
  // the same formula would give about 250, but the corner stays at 305.
  const Case cases[] = {{720, 1280, 305}, {1536, 2048, 305 * (1536.0f * 1280) / (2048.0f * 720)}, {1080, 2340, 305}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The test framework has already run SetUp once, so each case first tears that down and starts
    // afresh. The last case is left for the framework to tear down.
    TearDown();
    SetUp();
    boot(c.w, c.h);
    // The switches need the booted engine's settings and must be stored before the corner exists,
    // because it reads them when it starts.
    eng->settings().setInt("is_music", 0);
    eng->settings().setInt("is_sound", 0);
    // A small home scene built by hand: the corner will hang under topBg, with Audio beside the
    // bar, so the corner has to find the music through their common parent.
    engine::Node* home = eng->world().createNode("MainScene", engine::Canvas::findOrCreate(eng->world()));
    engine::Node* bar = eng->world().createNode("topBg", home);
    engine::Node* audio = eng->world().createNode("Audio", home);
    tarnvale::ensureSceneMusic(home);
    auto* music = audio->getComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    music->play();  // as if something had started it: a corner with music off stops it
    ASSERT_TRUE(music->isPlaying());
    engine::Node* n = eng->templates().instantiateDescription(
        nlohmann::json::parse(
            R"({"template": "Prefabs/setting", "position": [305, -20], "components": [{"type": "SettingCtrl"}]})"),
        bar);
    ASSERT_NE(n, nullptr);
    // Position, switches and pictures are checked after one frame, which gives the corner time to
    // start.
    driver->frame();
    EXPECT_NEAR(n->localPosition().x, c.x, 0.01f);
    EXPECT_FLOAT_EQ(n->localPosition().y, -20);
    auto* corner = n->getComponent<SettingCtrl>();
    EXPECT_FALSE(corner->isMusic);
    EXPECT_FALSE(corner->isSound);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(corner->musiceBtn->getComponent<engine::Image>()->sprite(), corner->musicSprites[1]);
    EXPECT_EQ(corner->soundBtn->getComponent<engine::Image>()->sprite(), corner->soundSprites[1]);
    // The corner takes the node two levels above it as its scene, here the parent of topBg.
    EXPECT_EQ(corner->gameNode, home);
  }
}

TEST_F(Results, ABadRatingLeavesTheRequestForLaterAGoodOneOpensTheStorePage) {
  const std::string storePage = "store page: market://details?id=com.quillmoor.tarnvale.free";
  // The end of the test reads the rating back with LoadData, so the records must go to real files
  // from the start.
  recordsOnDisk();
  boot();
  tarnvale::RateLayer* rate = open<tarnvale::RateLayer>("Prefabs/rate");
  ASSERT_NE(rate, nullptr);
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap("rate/bg/badBtn"));
  driver->frame();
  EXPECT_EQ(driver->find("rate"), nullptr);
  // The flag stays unset after a bad rating, which is what allows the request to come again.
  EXPECT_FALSE(time().isRate);
  EXPECT_EQ(log.countExact(storePage), 0);

  rate = open<tarnvale::RateLayer>("Prefabs/rate");
  ASSERT_NE(rate, nullptr);
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap("rate/bg/goodBtn"));
  driver->frame();
  EXPECT_EQ(driver->find("rate"), nullptr);
  EXPECT_TRUE(time().isRate);
  EXPECT_TRUE(tarnvale::TimeManger::LoadData().isRate) << "the good rating is saved";
  // The count covers both windows, so it also shows that the bad rating did not open the page.
  EXPECT_EQ(log.countExact(storePage), 1);
}

}  // namespace
}  // namespace resultstest
