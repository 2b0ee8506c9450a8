// The golden garden played from the home screen: collected once per hour, grown after
// 3600 s and not at 3599 s, the add-coins video watched, closed early or not to be had, the
// speed-up once a day (and not again after the clock is set back), leaving the game in the
// middle of the coin flight, and stored stamps that cannot be right.
#include <fstream>
#include <sstream>

#include "engine/ui/Button.h"
#include "flows/FlowFixture.h"
#include "game/garden/HarvestLayer.h"
#include "game/garden/HarvestTimer.h"
#include "game/records/TimeKeys.h"

namespace flowtest {
namespace {

constexpr const char* kGardenBtn = "MainScene/PageView/content/page1/harvestBtn";
constexpr const char* kGarden = "MainScene/harvest";
constexpr int kLevel = 6;  // past the garden's guide

class Garden : public Flow {
 protected:
  void goHome(const std::string& services = {}) {
    launch(kLevel, chainLevel(), 1, services);
    toHome();
  }
  void openGarden() {
    ASSERT_TRUE(driver->tap(kGardenBtn));
    driver->advance(0.6f);  // it pops in
    ASSERT_NE(window(), nullptr);
  }
  tarnvale::HarvestLayer* window() const {
    engine::Node* n = driver->find(kGarden);
    return n && !n->destroyPending() ? n->getComponent<tarnvale::HarvestLayer>() : nullptr;
  }
  tarnvale::HarvestTimer* button() const {
    engine::Node* n = driver->find(kGardenBtn);
    return n ? n->getComponent<tarnvale::HarvestTimer>() : nullptr;
  }
  std::string part(const std::string& p) const { return std::string(kGarden) + "/" + p; }
  bool interactable(const std::string& p) const {
    engine::Node* n = driver->find(part(p));
    auto* b = n ? n->getComponent<engine::Button>() : nullptr;
    return b && b->interactable() && n->activeInHierarchy();
  }
  std::string countdown() const { return shown(part("time")) ? text(part("time/Text")) : "<hidden>"; }
  std::string buttonCountdown() const {
    const std::string p = std::string(kGardenBtn) + "/tiao/Text";
    return shown(p) ? text(p) : "<hidden>";
  }
  /// The local clock moves on by `seconds` and the game runs a second and a bit, so the
  /// once-a-second countdowns look at it.
  void later(double seconds) {
    clock.advanceSeconds(seconds);
    driver->advance(1.05f);
  }
  /// Collects and lets the flight and the buttons' return play out.
  void collectAndSettle() {
    ASSERT_TRUE(driver->tap(part("collectBtn")));
    driver->advance(5.5f);
  }
  void watchVideo(const std::string& buttonPath) {
    ASSERT_TRUE(driver->tap(part(buttonPath)));
    ASSERT_TRUE(shown(kVideo));
    driver->advance(5.5f);  // the countdown, then the window's own 0.1 s
    ASSERT_TRUE(driver->tap(std::string(kVideo) + "/card/closeBtn"));
    driver->advance(0.5f);
  }
  void closeVideoEarly(const std::string& buttonPath) {
    ASSERT_TRUE(driver->tap(part(buttonPath)));
    ASSERT_TRUE(shown(kVideo));
    driver->advance(2);
    ASSERT_TRUE(driver->tap(std::string(kVideo) + "/card/closeBtn"));
    driver->advance(0.5f);
  }
  /// The game quits and the next launch reads the records from the data folder.
  Saved relaunch() {
    Saved saved = relaunchRecords();
    tarnvale::ConstValue::hasInitSdk = false;
    tarnvale::Utils::isLoadAding = false;
    return saved;
  }
  int64_t now() const { return clock.nowTicks() / engine::kTicksPerSecond; }
};

TEST_F(Garden, FirstVisitIsReadyAndCollectingPaysOnceWithTheFlightToTheCounter) {
  goHome();
  ASSERT_NE(button(), nullptr);
  EXPECT_TRUE(button()->showsReady());
  EXPECT_TRUE(shown(std::string(kGardenBtn) + "/starlizi"));
  EXPECT_EQ(buttonCountdown(), "<hidden>");
  openGarden();
  EXPECT_TRUE(interactable("collectBtn"));
  EXPECT_TRUE(shown(part("videoBtn")));
  EXPECT_FALSE(shown(part("videoBtn2")));
  EXPECT_EQ(countdown(), "<hidden>");
  engine::Node* bar = home()->topBg;
  const engine::Vec3 barAt = bar->localPosition();
  const int barIndex = bar->siblingIndex();

  ASSERT_TRUE(driver->tap(part("collectBtn")));
  EXPECT_EQ(data().coin, 2200);
  EXPECT_EQ(info().harvestTime, now());
  EXPECT_FALSE(interactable("closeBtn")) << "closing waits for the buttons' return";
  EXPECT_FALSE(interactable("collectBtn"));
  EXPECT_EQ(countdown(), "60:00");
  EXPECT_EQ(buttonCountdown(), "60:00");
  EXPECT_FALSE(button()->showsReady());
  driver->advance(1);
  EXPECT_EQ(bar->siblingIndex(), bar->parent()->childCount() - 1) << "the top bar comes to the front";
  EXPECT_EQ(text("MainScene/topBg/coin/Text"), "0") << "the counter starts from before the collection";
  driver->advance(3.3f);
  EXPECT_EQ(text("MainScene/topBg/coin/Text"), "2,200") << "ten coins of 220 landed";
  driver->advance(0.8f);
  EXPECT_EQ(bar->localPosition().y, barAt.y);
  EXPECT_EQ(bar->siblingIndex(), barIndex);
  EXPECT_TRUE(interactable("closeBtn"));
  EXPECT_TRUE(shown(part("collectBtn")));
  EXPECT_FALSE(interactable("collectBtn"));
  EXPECT_TRUE(shown(part("videoBtn2"))) << "today's speed-up is on offer while it grows";
  EXPECT_EQ(driver->find(part("coin_spine")), nullptr) << "every flying coin is gone";

  // Tapping the waiting button (or the window's method) pays nothing more.
  window()->collectClick();
  EXPECT_EQ(data().coin, 2200);
  ASSERT_TRUE(driver->tap(part("closeBtn")));
  driver->frame();
  EXPECT_EQ(window(), nullptr);
  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.coin, 2200);
}

TEST_F(Garden, GrownAfterAnHourAndNotAtThe3599thSecond) {
  goHome();
  openGarden();
  ASSERT_TRUE(driver->tap(part("collectBtn")));  // at 12:00:00
  driver->advance(5.5f);
  later(1);
  EXPECT_EQ(countdown(), "59:59");
  EXPECT_EQ(buttonCountdown(), "59:59");
  later(3598);  // 12:59:59
  EXPECT_EQ(countdown(), "00:01");
  EXPECT_EQ(buttonCountdown(), "00:01");
  EXPECT_FALSE(interactable("collectBtn"));
  EXPECT_FALSE(button()->showsReady());
  window()->collectClick();
  EXPECT_EQ(data().coin, 2200) << "not grown at 3599 s";

  later(1);  // 13:00:00
  EXPECT_EQ(countdown(), "<hidden>");
  EXPECT_TRUE(interactable("collectBtn"));
  EXPECT_TRUE(shown(part("videoBtn")));
  EXPECT_FALSE(shown(part("videoBtn2")));
  EXPECT_TRUE(button()->showsReady());
  EXPECT_TRUE(shown(std::string(kGardenBtn) + "/starlizi"));
  collectAndSettle();
  EXPECT_EQ(data().coin, 4400);

  // A restart at 3599 s opens the window growing, one second from grown.
  later(3599);
  const Saved saved = relaunch();
  EXPECT_EQ(saved.game.coin, 4400);
  goHome();
  openGarden();
  EXPECT_EQ(countdown(), "00:01");
  EXPECT_FALSE(interactable("collectBtn"));
}

TEST_F(Garden, LeavingInTheMiddleOfTheFlightLosesNothingAndNeverPaysTwice) {
  goHome();
  openGarden();
  ASSERT_TRUE(driver->tap(part("collectBtn")));
  const int64_t collected = now();
  driver->advance(2.7f);  // the first coins are in the air
  ASSERT_NE(driver->find(part("coin_spine")), nullptr);
  const Saved saved = relaunch();  // the game is gone
  EXPECT_EQ(saved.game.coin, 2200);
  EXPECT_EQ(saved.time.harvestTime, collected);

  goHome();
  EXPECT_EQ(text("MainScene/topBg/coin/Text"), "2,200");
  EXPECT_EQ(buttonCountdown(), "60:00");
  openGarden();
  EXPECT_FALSE(interactable("collectBtn"));
  window()->collectClick();
  EXPECT_EQ(data().coin, 2200);
}

TEST_F(Garden, AddCoinsVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* name;
    Video video;
    int coins;
  };
  const Case cases[] = {{"watched", Video::Watched, 2500},
                        {"closed early", Video::ClosedEarly, 0},
                        {"none ready", Video::Unavailable, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    goHome(servicesFor(c.video));
    openGarden();
    if (c.video == Video::Unavailable) {
      ASSERT_TRUE(driver->tap(part("videoBtn")));
      EXPECT_EQ(driver->find(kVideo), nullptr);
      EXPECT_TRUE(shown("Canvas/noadtxt")) << "the no-video toast";
      driver->advance(2);
    } else if (c.video == Video::Watched) {
      watchVideo("videoBtn");
    } else {
      closeVideoEarly("videoBtn");
    }
    EXPECT_EQ(data().coin, c.coins);
    const bool paid = c.coins > 0;
    EXPECT_EQ(info().harvestTime != 0, paid) << "a paid video collects and starts the hour";
    EXPECT_EQ(interactable("collectBtn"), !paid) << "unpaid, the field still waits to be collected";
    const auto events = analytics();
    EXPECT_EQ(eventCount(events, "video_harvest_click"), 1);
    EXPECT_EQ(eventCount(events, "video_harvest_success"), paid ? 1 : 0);
    if (!paid) {
      collectAndSettle();
      EXPECT_EQ(data().coin, 2200);
    }
    driver->advance(5);
    EXPECT_EQ(text("MainScene/topBg/coin/Text"), tarnvale::Utils::FormatMoney(data().coin));
    const Saved saved = relaunchRecords();
    EXPECT_EQ(saved.game.coin, paid ? 2500 : 2200);
  }
}

TEST_F(Garden, SpeedUpVideoMakesTheFieldReadyOncePerLocalDay) {
  goHome();
  openGarden();
  collectAndSettle();
  ASSERT_TRUE(shown(part("videoBtn2")));
  EXPECT_EQ(window()->collectBtn->node().localPosition().x, -151.5f);
  watchVideo("videoBtn2");
  EXPECT_FALSE(shown(part("videoBtn2")));
  EXPECT_EQ(info().harvestSpeedDay, tarnvale::dayKey());
  driver->advance(1.1f);  // the next tick
  EXPECT_TRUE(interactable("collectBtn"));
  EXPECT_TRUE(button()->showsReady());
  collectAndSettle();
  EXPECT_EQ(data().coin, 4400);
  EXPECT_FALSE(shown(part("videoBtn2"))) << "used today";
  EXPECT_EQ(window()->collectBtn->node().localPosition().x, 0.0f) << "the collect button stands alone";
  const auto events = analytics();
  EXPECT_EQ(eventCount(events, "video_harvest_speed_click"), 1);
  EXPECT_EQ(eventCount(events, "video_harvest_speed_success"), 1);

  // The same day after a restart: still used.
  later(600);
  relaunch();
  goHome();
  openGarden();
  EXPECT_FALSE(shown(part("videoBtn2")));
  // The clock set back a day: the field stays growing and the speed-up stays used.
  clock.advanceSeconds(-86'400.0);
  relaunch();
  goHome();
  openGarden();
  EXPECT_FALSE(interactable("collectBtn"));
  EXPECT_EQ(countdown(), "60:00");
  EXPECT_FALSE(shown(part("videoBtn2")));
  EXPECT_TRUE(log.has("the clock went back"));
  // The next real day offers it again once the field grows.
  clock.advanceSeconds(2 * 86'400.0);
  relaunch();
  goHome();
  openGarden();
  ASSERT_TRUE(interactable("collectBtn"));
  EXPECT_FALSE(shown(part("videoBtn2"))) << "not on a grown field";
  collectAndSettle();
  EXPECT_TRUE(shown(part("videoBtn2")));
}

TEST_F(Garden, SpeedUpClosedEarlyOrNotReadyChangesNothingAndLeavesTheNextVideoItsOwn) {
  goHome(servicesWithReadiness("always"));
  openGarden();
  collectAndSettle();
  closeVideoEarly("videoBtn2");
  EXPECT_FALSE(interactable("collectBtn"));
  EXPECT_EQ(info().harvestSpeedDay, 0);
  EXPECT_TRUE(shown(part("videoBtn2")));
  // Grown by itself, the add-coins video pays its coins rather than the speed-up.
  later(3600);
  ASSERT_TRUE(interactable("collectBtn"));
  watchVideo("videoBtn");
  EXPECT_EQ(data().coin, 2200 + 2500);
  EXPECT_EQ(info().harvestSpeedDay, 0) << "the day's speed-up is still there";

  // With no video to be had: the toast, and the field grows on.
  driver->advance(5);
  relaunch();
  goHome(servicesWithReadiness("never"));
  openGarden();
  ASSERT_TRUE(shown(part("videoBtn2")));
  ASSERT_TRUE(driver->tap(part("videoBtn2")));
  EXPECT_TRUE(shown("Canvas/noadtxt"));
  driver->advance(2);
  EXPECT_FALSE(interactable("collectBtn"));
  EXPECT_EQ(info().harvestSpeedDay, 0);
}

TEST_F(Garden, StoredStampsThatCannotBeRightGetALogLineAndASafeGarden) {
  struct Case {
    const char* name;
    int64_t offset;  // stored harvestTime = now + offset (or the value itself when `absolute`)
    bool absolute;
    bool ready;
    const char* countdown;
    bool logged;
  };
  const Case cases[] = {
      {"in the future: counts as just collected", 5000, false, false, "60:00", true},
      {"a negative number: counts as never collected", -77, true, true, "<hidden>", true},
      {"-1: nothing runs", -1, true, true, "<hidden>", false},
      {"grown long ago", -3 * 86'400, false, true, "<hidden>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    info().harvestTime = c.absolute ? c.offset : now() + c.offset;
    goHome();
    EXPECT_EQ(button()->showsReady(), c.ready);
    EXPECT_EQ(buttonCountdown(), c.ready ? "<hidden>" : c.countdown);
    openGarden();
    EXPECT_EQ(interactable("collectBtn"), c.ready);
    EXPECT_EQ(countdown(), c.countdown);
    EXPECT_EQ(log.has("garden: "), c.logged);
    const Saved saved = relaunchRecords();
    EXPECT_LE(saved.time.harvestTime, now()) << "repaired and saved";
  }
}

}  // namespace
}  // namespace flowtest
