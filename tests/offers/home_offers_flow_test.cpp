// The four home offers as a player meets them: shown by the after-win sequence on their
// level, counting down on the pack button and in the window, still counting once closed,
// ended by time, by a clock set back or by a damaged kind, and bought through the test
// store with each of its outcomes.
#include <gtest/gtest.h>

#include <filesystem>

#include "offers/OfferFixture.h"
#include "offers/PackTimer.h"

namespace {

using offertest::kPackBtn;
using offertest::kSheet;
using offertest::kToast;
using tarnvale::LocalStoreOutcome;
using tarnvale::OfferPack;
using tarnvale::PackTimer;

class HomeOffers : public offertest::OfferFlow {
 protected:
  /// Plays level `level` - 1 and comes home on `level`, as a new player: videos pay the round.
  void winIntoLevel(int level) {
    launch(level - 1);
    toHome();
    earnRoundPrice();
    startRound();
    clearBoard();
    continueFromWin();
    homeAfterWin(8);
  }
};

TEST_F(HomeOffers, WelcomeOfferComesOnLevelSixteenCountsDownStaysRunningWhenClosedAndEndsAfterFifteenMinutes) {
  winIntoLevel(16);
  const std::string window = "MainScene/welcomepack";
  ASSERT_TRUE(shown(window)) << "the welcome offer opens after the win";
  EXPECT_EQ(info().packId, PackTimer::WELCOME_PACK);
  EXPECT_EQ(text(window + "/bg/timer/timeTxt"), "Expires in: 15m 00s");
  EXPECT_EQ(text(std::string(kPackBtn) + "/timeTxt"), "15:00");
  EXPECT_EQ(text(window + "/bg/buyBtn/Text"), "$1.99") << "the store's price";

  wait(1);
  EXPECT_EQ(text(std::string(kPackBtn) + "/timeTxt"), "14:59");
  EXPECT_EQ(text(window + "/bg/timer/timeTxt"), "Expires in: 14m 59s");
  ASSERT_TRUE(driver->tap(window + "/bg/closeBtn"));
  driver->frame();
  EXPECT_EQ(driver->find(window), nullptr);
  wait(60);
  EXPECT_TRUE(shown(kPackBtn)) << "closing the window leaves the offer running";
  EXPECT_EQ(text(std::string(kPackBtn) + "/timeTxt"), "13:59");
  // The button opens the window again, still counting.
  ASSERT_TRUE(driver->tap(kPackBtn));
  driver->advance(0.5f);
  EXPECT_EQ(text(window + "/bg/timer/timeTxt"), "Expires in: 13m 59s");
  ASSERT_TRUE(driver->tap(window + "/bg/closeBtn"));

  // A start of the home screen after the fifteen minutes: no button, no offer.
  const int64_t start = info().packTime1;
  clock.advanceSeconds(900 - 61);
  shutdown();
  tarnvale::resetGameGlobals();
  recordsOnDisk();
  launch(16);
  toHome();
  EXPECT_FALSE(shown(kPackBtn));
  EXPECT_EQ(info().packTime1, -1);
  EXPECT_EQ(relaunchRecords().time.packTime1, -1) << "saved, where it was " << start;
}

TEST_F(HomeOffers, LateGameOffersRotateLimitedLuxuryWelcomeOnLevelsFiftyThreeSixtyOneSixtyNine) {
  struct Case {
    int level;
    const char* window;
    int packId;
    int showpacktime;
  };
  const Case cases[] = {{53, "limitedpack", PackTimer::LIMITED_PACK, 1},
                        {61, "luxury", PackTimer::LUXURY_PACK, 2},
                        {69, "welcomepack", PackTimer::WELCOME_PACK, 3}};
  int showpacktime = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    restart();
    info().showpacktime = showpacktime;
    info().isRate = true;  // no rating request on 61 in front of the offer
    winIntoLevel(c.level);
    // The streak and mission windows of the after-win sequence come first; the offer after.
    bool seen = false;
    for (int i = 0; i < 5 && !seen; ++i) {
      for (const std::string& name : openFrames()) seen = seen || name == c.window;
      closeFrames();
      driver->advance(6);
    }
    EXPECT_TRUE(seen) << c.window << " opened";
    EXPECT_EQ(info().packId, c.packId);
    EXPECT_EQ(info().showpacktime, c.showpacktime);
    showpacktime = relaunchRecords().time.showpacktime;
  }
  EXPECT_EQ(showpacktime, 3);
}

TEST_F(HomeOffers, AClockSetBackBeforeTheStartOrADamagedKindEndsTheOfferAtOnce) {
  struct Case {
    const char* name;
    int packId;
    int64_t secondsAgo;
    const char* logged;
  };
  const Case cases[] = {
      {"clock set back", PackTimer::LIMITED_PACK, -120, "the clock was set back before its start"},
      {"kind out of range", 7, 10, "its kind 7 is no offer of the game"},
      {"kind below range", -1, 10, "its kind -1 is no offer of the game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    offerRunning(c.packId, c.secondsAgo);
    launch(20);
    toHome();
    EXPECT_FALSE(shown(kPackBtn));
    EXPECT_TRUE(log.has(c.logged));
    EXPECT_EQ(relaunchRecords().time.packTime1, -1);
  }
}

TEST_F(HomeOffers, EachHomeOfferBoughtGrantsItsBundleOnceAndEndsTheOffer) {
  struct Case {
    int packId;
    const char* window;
    Owned added;
    int packs;
  };
  const Case cases[] = {
      {PackTimer::WELCOME_PACK, "welcomepack", {60000, 0, 0, 0, 0, false}, 0},
      {PackTimer::LIMITED_PACK, "limitedpack", {30000, 0, 2, 2, 2, false}, 1},
      {PackTimer::REMOVEAD_PACK, "removead", {15000, 0, 0, 0, 0, true}, 1},
      {PackTimer::LUXURY_PACK, "luxury", {500000, 5, 5, 10, 5, true}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    restart();
    offerRunning(c.packId, 30);
    launch(40);
    toHome();
    closeFrames();
    const Owned before = owned();
    ASSERT_TRUE(driver->tap(kPackBtn));
    const std::string window = std::string("MainScene/") + c.window;
    buy(window, LocalStoreOutcome::Succeed);
    const Owned after = owned();
    EXPECT_EQ(after, (Owned{before.coin + c.added.coin, before.life + c.added.life, before.wild + c.added.wild,
                            before.undo + c.added.undo, before.add5 + c.added.add5, c.added.removeAds}));
    EXPECT_EQ(driver->find(window), nullptr) << "the window closes once granted";
    EXPECT_EQ(text(std::string(kToast) + "/Text"), OfferPack::kThanksText);
    EXPECT_FALSE(shown(kPackBtn)) << "the offer is over";
    EXPECT_EQ(collectRewards(), c.packs);
    EXPECT_EQ(owned(), after) << "the popup and the packs credit nothing twice";
    const auto saved = relaunchRecords();
    EXPECT_EQ(saved.game.coin, after.coin);
    EXPECT_EQ(saved.game.removeAds, c.added.removeAds);
    EXPECT_EQ(saved.game.packsOwed, "") << "every pack paid was opened";
    EXPECT_EQ(saved.time.packTime1, -1);
  }
}

TEST_F(HomeOffers, ACancelledOrFailedPurchaseLeavesTheWindowAndTheCountdownAsTheyWere) {
  struct Case {
    const char* name;
    LocalStoreOutcome outcome;
    const char* toast;
  };
  const Case cases[] = {{"cancelled", LocalStoreOutcome::Cancel, nullptr},
                        {"failed", LocalStoreOutcome::Fail, OfferPack::kFailedText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    offerRunning(PackTimer::LIMITED_PACK, 600);
    launch(30);
    toHome();
    closeFrames();
    const Owned before = owned();
    ASSERT_TRUE(driver->tap(kPackBtn));
    const std::string window = "MainScene/limitedpack";
    buy(window, c.outcome);
    EXPECT_EQ(owned(), before);
    EXPECT_TRUE(shown(window)) << "the window stays";
    EXPECT_EQ(c.toast ? text(std::string(kToast) + "/Text") : std::string("none"),
              c.toast ? c.toast : (shown(kToast) ? "a toast" : "none"));
    EXPECT_EQ(text(window + "/bg/timer/timeTxt"), "Expires in: 50m 00s");
    EXPECT_EQ(driver->find(std::string("MainScene/reward")), nullptr);
    // The player can try again, and this time it goes through.
    buy(window, LocalStoreOutcome::Succeed);
    EXPECT_EQ(owned().coin, before.coin + 30000);
  }
}

}  // namespace

namespace {

TEST_F(HomeOffers, StickerPacksOfAPurchaseLeftUnopenedWhenTheGameEndedOpenAtTheNextStart) {
  offerRunning(PackTimer::LIMITED_PACK, 30);
  launch(30);
  toHome();
  closeFrames();
  ASSERT_TRUE(driver->tap(kPackBtn));
  buy("MainScene/limitedpack", LocalStoreOutcome::Succeed);
  ASSERT_NE(driver->find("MainScene/reward"), nullptr) << "the popup is up";
  // The game ends while the reward popup is up: the goods are saved, the pack is owed.
  EXPECT_EQ(relaunchRecords().game.packsOwed, "4");

  tarnvale::resetGameGlobals();
  recordsOnDisk();
  launch(30);
  toHome();
  driver->advance(0.5f);
  ASSERT_NE(driver->find("MainScene/pasterReward"), nullptr) << "the owed pack opens by itself";
  EXPECT_EQ(data().packsOwed, "") << "taken off the record once its stickers are saved";
  ASSERT_TRUE(runUntil([&] { return shown("MainScene/pasterReward/sheet/okBtn"); }, 6, "the pack's OK button"));
  EXPECT_EQ(relaunchRecords().game.packsOwed, "");
}

}  // namespace

namespace {

TEST_F(HomeOffers, AGrantThatCannotBeSavedGivesNothingNowSaysSoAndIsGrantedOnceAtTheNextStart) {
  offerRunning(PackTimer::WELCOME_PACK, 30);
  launch(20);
  toHome();
  closeFrames();
  const Owned before = owned();
  // The player record's file cannot be replaced any more (a folder stands in its place);
  // the store's own file still can.
  const auto file = dataDir() / "game_data.fun";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  ASSERT_TRUE(driver->tap(kPackBtn));
  buy("MainScene/welcomepack", LocalStoreOutcome::Succeed);
  EXPECT_EQ(owned(), before) << "nothing granted that is not saved";
  EXPECT_EQ(text(std::string(kToast) + "/Text"), OfferPack::kNotSavedText);
  EXPECT_TRUE(shown("MainScene/welcomepack")) << "the window stays";
  EXPECT_EQ(store().pending().size(), 1u);

  std::filesystem::remove(file);
  shutdown();
  tarnvale::resetGameGlobals();
  recordsOnDisk();
  launch(20);
  toHome();
  EXPECT_EQ(data().coin, before.coin + 60000);
  EXPECT_TRUE(store().pending().empty());
  EXPECT_EQ(relaunchRecords().game.coin, before.coin + 60000);
}

}  // namespace
