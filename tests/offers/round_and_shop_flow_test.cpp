// The offers that open on demand (the round's +5 cards and wild card offers, the free-play
// offer of the life button), the two shops' free-coin videos with the once-a-day sticker
// pack, the ad-free state a purchase gives, and the shop list's drag hand-off.
#include <gtest/gtest.h>

#include "engine/ui/ScrollView.h"
#include "game/map/PageView.h"
#include "game/records/TimeKeys.h"
#include "game/services/SDKApiToolClass.h"
#include "offers/OfferFixture.h"
#include "offers/PackTimer.h"
#include "offers/ShopScroll.h"

namespace {

using offertest::kToast;
using tarnvale::LocalStoreOutcome;
using tarnvale::OfferPack;
using tarnvale::ShopScroll;

class RoundOffers : public offertest::OfferFlow {
 protected:
  /// Presses a tool of the round (its button's handler: the +5 button only stands out once
  /// the stock is empty) and lets its cards land.
  template <class Press>
  void useTool(Press press) {
    ASSERT_TRUE(press());
    runUntil([&] { return round()->isIdle(); }, 3, "the tool's cards to land");
    driver->advance(0.5f);
  }
  /// One board card onto the waste, landed.
  void playCard() {
    ASSERT_TRUE(playOne());
    runUntil([&] { return round()->isIdle(); }, 3, "the card to land");
  }
};

TEST_F(RoundOffers, ThirdAddFiveOfARoundOpensTheAddFiveOfferWhoseSevenCardsArriveOnce_ForAPlayerWithCoinsToBuyThree) {
  data().coin = 20000;
  launch(11, flowtest::chainLevel(), 1);
  toHome();
  tarnvale::GameControl& g = startRound();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(driver->find("GameScene/5cards"), nullptr);
    useTool([&] { return g.onAdd5CardClick(); });
  }
  ASSERT_TRUE(shown("GameScene/5cards")) << "the offer opens over the round";
  EXPECT_EQ(text("GameScene/5cards/bg/buyBtn/Text"), "$0.99");
  const Owned before = owned();
  buy("GameScene/5cards", LocalStoreOutcome::Succeed);
  EXPECT_EQ(owned().add5, before.add5 + 7);
  EXPECT_EQ(collectRewards("GameScene"), 0);
  EXPECT_EQ(g.toolAdd5Num, before.add5 + 7) << "the round's counter";
  EXPECT_EQ(owned().add5, before.add5 + 7) << "once";
}

TEST_F(RoundOffers, SecondWildCardOfARoundOpensTheWildCardOfferWhichAlsoEndsInterstitials_ForAPlayerWithCoinsToBuyTwo) {
  data().coin = 20000;
  launch(12, flowtest::chainLevel(), 1);
  toHome();
  tarnvale::GameControl& g = startRound();
  // The first waste card is a wild one: a board card goes on it before each wild tool.
  playCard();
  useTool([&] { return g.onWildClick(); });
  EXPECT_EQ(driver->find("GameScene/wildcard"), nullptr);
  playCard();
  useTool([&] { return g.onWildClick(); });
  ASSERT_TRUE(shown("GameScene/wildcard"));
  const Owned before = owned();
  buy("GameScene/wildcard", LocalStoreOutcome::Fail);
  EXPECT_EQ(owned(), before);
  EXPECT_EQ(text(std::string(kToast) + "/Text"), OfferPack::kFailedText);
  buy("GameScene/wildcard", LocalStoreOutcome::Succeed);
  EXPECT_EQ(owned().wild, before.wild + 10);
  EXPECT_TRUE(owned().removeAds);
  EXPECT_EQ(collectRewards("GameScene"), 0);
  // No interstitial from now on, in this run or the next.
  tarnvale::SDKApiToolClass::getInstance().showInterstitial();
  driver->frame();
  EXPECT_FALSE(shown(flowtest::kInterstitial));
  EXPECT_TRUE(relaunchRecords().game.removeAds);
}

TEST_F(RoundOffers, LifeButtonOpensTheFreePlayOfferWhoseTwentyLivesAndPackArriveOnce) {
  launch(20);
  toHome();
  closeFrames();
  ASSERT_TRUE(driver->tap("MainScene/topBg/lifeBtn"));
  driver->advance(0.5f);
  ASSERT_TRUE(shown("MainScene/freeplay"));
  const Owned before = owned();
  buy("MainScene/freeplay", LocalStoreOutcome::Cancel);
  EXPECT_EQ(owned(), before);
  EXPECT_TRUE(shown("MainScene/freeplay"));
  buy("MainScene/freeplay", LocalStoreOutcome::Succeed);
  EXPECT_EQ(owned().life, before.life + 20);
  EXPECT_EQ(collectRewards(), 1) << "a sticker pack of level 4 after the popup";
  EXPECT_EQ(owned().life, before.life + 20);
  EXPECT_EQ(text("MainScene/topBg/lifeBtn/Text"), std::to_string(before.life + 20));
  // The shop page sells the same offer.
  if (tarnvale::PageView* view = tarnvale::ConstValue::pageView.get()) view->srollTo(0);
  driver->advance(0.5f);
  ASSERT_TRUE(driver->tap("MainScene/PageView/content/page0/shopPage/list/content/freeplay/buyBtn"));
  driver->advance(0.5f);
  EXPECT_TRUE(shown("MainScene/freeplay"));
}

TEST_F(RoundOffers, ShopVideosPayCoinsAndFromLevelThirteenTheFirstOfADayAlsoAStickerPack) {
  struct Case {
    int level;
    bool firstHasPack;
  };
  for (const Case c : {Case{12, false}, Case{13, true}}) {
    SCOPED_TRACE(c.level);
    restart();
    info().gradePaster = true;  // past the home guide's sticker steps of level 13
    launch(c.level);
    toHome();
    const int coins = data().coin;
    watchFreeCoinVideo();  // collects the pack when one comes
    EXPECT_EQ(data().coin, coins + 1000);
    const auto events = analytics();
    EXPECT_EQ(flowtest::eventCount(events, "video_coin_card_success"), c.firstHasPack ? 1 : 0);
    EXPECT_EQ(info().adsDay, c.firstHasPack ? tarnvale::dayKey(clock) : 0);
    // The second video of the day pays coins only.
    if (tarnvale::PageView* view = tarnvale::ConstValue::pageView.get()) view->srollTo(0);
    driver->advance(0.5f);
    ASSERT_TRUE(driver->tap(flowtest::kFreeCoinBtn));
    endVideo(flowtest::Video::Watched, 0.3f);
    ASSERT_TRUE(runUntil([&] { return shown(std::string(flowtest::kReward) + "/claimBtn"); }, 2, "the popup"));
    driver->advance(0.8f);
    ASSERT_TRUE(driver->tap(std::string(flowtest::kReward) + "/claimBtn"));
    ASSERT_TRUE(runUntil([&] { return driver->find(flowtest::kReward) == nullptr; }, 4, "the flight"));
    driver->advance(0.5f);
    EXPECT_EQ(driver->find(flowtest::kPack), nullptr) << "no second pack today";
    EXPECT_EQ(data().coin, coins + 2000);
    EXPECT_EQ(flowtest::eventCount(analytics(), "video_coin_card_success"), c.firstHasPack ? 1 : 0);
    // The day is saved: a restart the same day gives no second bonus either.
    EXPECT_EQ(relaunchRecords().time.adsDay, c.firstHasPack ? tarnvale::dayKey(clock) : 0);
  }
}

TEST_F(RoundOffers, RoundShopOpensForAToolWithoutCoinsAndItsVideoBringsTodaysPackOnTheRound_ForAPlayerWithALife) {
  data().life = 1;
  info().gradePaster = true;  // past the home guide's sticker steps of level 13
  launch(13, flowtest::chainLevel(), 1);
  toHome();
  tarnvale::GameControl& g = startRound();
  EXPECT_FALSE(g.onAdd5CardClick()) << "no coins for it";
  driver->advance(0.5f);
  ASSERT_TRUE(shown("GameScene/shop"));
  EXPECT_EQ(text("GameScene/shop/bg/coin/Text"), "0");
  EXPECT_EQ(text("GameScene/shop/bg/add5Pack/buyBtn/Text"), "$0.99");
  ASSERT_TRUE(driver->tap("GameScene/shop/bg/freeCoin/videoBtn"));
  endVideo(flowtest::Video::Watched, 0.3f);
  EXPECT_EQ(data().coin, 1000);
  EXPECT_EQ(text("GameScene/shop/bg/coin/Text"), "1,000");
  EXPECT_EQ(collectRewards("GameScene"), 1) << "today's sticker pack, on the round";
  EXPECT_EQ(g.coinNum, 1000) << "the round's counter";
  // The shop's +5 cards row opens the round's offer.
  ASSERT_TRUE(driver->tap("GameScene/shop/bg/add5Pack/buyBtn"));
  driver->advance(0.5f);
  EXPECT_TRUE(shown("GameScene/5cards"));
  ASSERT_TRUE(driver->tap("GameScene/5cards/bg/closeBtn"));
  ASSERT_TRUE(driver->tap("GameScene/shop/bg/closeBtn"));
  driver->frame();
  EXPECT_EQ(driver->find("GameScene/shop"), nullptr);
}

TEST(ShopScrollTest, ADragsFirstStepDecidesBetweenTurningThePageAndScrollingTheList) {
  using D = ShopScroll::Direction;
  struct Case {
    engine::Vec2 step;
    D expected;
    const char* why;
  };
  const Case cases[] = {
      {{0, 10}, D::Vertical, "straight up, 0 degrees"},
      {{0, -10}, D::Vertical, "straight down, 180 degrees"},
      {{10, 10}, D::Vertical, "45 degrees is not strictly sideways"},
      {{10, -10}, D::Vertical, "135 degrees is not strictly sideways"},
      {{10, 9.9f}, D::Sideways, "just past 45 degrees"},
      {{10, -9.9f}, D::Sideways, "just short of 135 degrees"},
      {{10, 0}, D::Sideways, "right, 90 degrees"},
      {{-10, 0}, D::Sideways, "left, 90 degrees the other way"},
      {{-10, 9.9f}, D::Sideways, "up and left, just past 45 degrees"},
      {{-3, 30}, D::Vertical, "mostly up"},
      {{0, 0}, D::Open, "no movement decides nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShopScroll::decide(c.step), c.expected) << c.why;
}

TEST_F(RoundOffers, ASidewaysDragOnTheShopListTurnsThePageAndAnUpwardOneScrollsTheList) {
  launch(20);
  toHome();
  closeFrames();
  tarnvale::PageView* view = tarnvale::ConstValue::pageView.get();
  ASSERT_NE(view, nullptr);
  view->pageTo(0);
  driver->advance(0.5f);
  engine::Node* list = driver->find("MainScene/PageView/content/page0/shopPage/list");
  ASSERT_NE(list, nullptr);
  auto* scroll = list->getComponent<engine::ScrollView>();
  ASSERT_NE(scroll, nullptr);
  const float top = scroll->normalizedPosition();

  driver->drag({0, 100}, {0, 180}, 0.3f);  // up: the list moves, the page stays
  driver->advance(1);
  EXPECT_EQ(view->currentPageIndex, 0);
  EXPECT_NE(scroll->normalizedPosition(), top);

  driver->drag({150, 100}, {-250, 110}, 0.3f);  // to the left: the next page
  driver->advance(1);
  EXPECT_EQ(view->currentPageIndex, 1);
  EXPECT_FALSE(scroll->frozen());
}

}  // namespace
