// The sticker album played through as a player meets it on the home screen: packs opened
// through their windows (the starter pack and a mission-reward pack) and what the album and
// its file hold afterwards; a page completed and its box taken once; the whole album's
// million coins taken once; duplicates recycled into a life; and the season by the local
// clock: locked on day 29, new on day 30, a clock set back or forward by months. Tests that
// start from an album with stickers in it say so in their names.
#include <numeric>

#include "engine/ui/Image.h"
#include "flows/FlowFixture.h"
#include "game/album/PasterLayer.h"
#include "game/album/PasterManager.h"
#include "game/album/PasterPage.h"
#include "game/album/PasterReward.h"
#include "game/album/RecoveryLayer.h"
#include "game/records/RecordsConfig.h"
#include "game/records/TimeKeys.h"

namespace flowtest {
namespace {

using tarnvale::Paster;
using tarnvale::PasterAlbum;
using tarnvale::PasterManager;

constexpr const char* kPage = "MainScene/PageView/content/page2/pasterPage";
constexpr const char* kAlbumTab = "MainScene/bottomBg/normal2";

int copies(const PasterAlbum& a) {
  int n = 0;
  for (const auto& page : a)
    for (const Paster& p : page) n += p.num;
  return n;
}

class AlbumFlow : public Flow {
 protected:
  /// An album file in the data folder before the game starts.
  void putAlbum(const PasterAlbum& a) {
    ASSERT_TRUE(tarnvale::savePasterAlbum(dataDir() / tarnvale::kPasterDataFile, a));
  }
  /// The album as a relaunch reads it.
  PasterAlbum albumOnDisk() {
    auto loaded = tarnvale::loadPasterAlbum(dataDir() / tarnvale::kPasterDataFile);
    EXPECT_EQ(loaded.state, tarnvale::records::FileState::Loaded) << loaded.problem;
    return loaded.record.value_or(PasterAlbum{});
  }
  /// A player on level 25 (page 1 of the map) on the home screen, the album page shown.
  void homeOnAlbum(int level = 25) {
    info().mapIndex = (level - 1) / 20 > 0 ? 1 : 0;
    tarnvale::TimeManger::SetTimeInfo();
    launch(level, chainLevel(), 1);
    toHome();
    ASSERT_TRUE(driver->tap(kAlbumTab));
    driver->advance(0.5f);
  }
  tarnvale::PasterPage* page() const {
    engine::Node* n = driver->find(kPage);
    return n ? n->getComponent<tarnvale::PasterPage>() : nullptr;
  }
  template <class C>
  C* window(const std::string& name) const {
    engine::Node* n = driver->find("MainScene/" + name);
    return n && !n->destroyPending() ? n->getComponent<C>() : nullptr;
  }
  /// To the map and back by the bottom bar (the album's own tab is hidden while it shows).
  void backToAlbum() {
    ASSERT_TRUE(driver->tap("MainScene/bottomBg/normal1"));
    driver->advance(0.5f);
    ASSERT_TRUE(driver->tap(kAlbumTab));
    driver->frame();
  }
  /// Taps `path` on the first frame that takes the tap.
  bool tapWhenReady(const std::string& path, float seconds) {
    for (float t = 0; t < seconds; t += engine::HeadlessDriver::kFrameSeconds) {
      engine::Node* n = driver->find(path);
      if (n && n->activeInHierarchy() && driver->tap(path)) return true;
      driver->frame();
    }
    ADD_FAILURE() << "could not tap " << path;
    return false;
  }
  /// Claims the reward popup on screen and lets it fly away.
  void claimReward() {
    ASSERT_TRUE(tapWhenReady("MainScene/reward/claimBtn", 3));
    driver->advance(3.0f);
    EXPECT_EQ(driver->find("MainScene/reward"), nullptr);
  }
  /// An album with the first `n` stickers of page `kind` held once.
  static PasterAlbum withPageHeld(int kind, int n, PasterAlbum a = tarnvale::makeFreshAlbum()) {
    for (int j = 0; j < n; ++j) a[static_cast<size_t>(kind - 1)][static_cast<size_t>(j)].num = 1;
    return a;
  }
  /// Today's date `days` days ago, as a season start.
  tarnvale::DateValue daysAgo(int days) const {
    tarnvale::DateValue d = tarnvale::todayDate(clock);
    d.ticks -= days * engine::kTicksPerDay;
    return d;
  }
};

TEST_F(AlbumFlow, StarterPackAndMissionPackOpenThroughTheirWindowsIntoTheAlbumAndItsFile) {
  homeOnAlbum();
  ASSERT_NE(page(), nullptr);
  EXPECT_FALSE(shown(std::string(kPage) + "/lock"));
  EXPECT_EQ(copies(albumOnDisk()), 0) << "the first visit writes an empty album";
  EXPECT_EQ(text(std::string(kPage) + "/complete/Text"), "0%");

  // The starter pack, as the home guide offers it: its free button opens a level-1 pack.
  home()->showFreePack();
  driver->advance(0.5f);
  ASSERT_TRUE(tapWhenReady("MainScene/startPasterPack/sheet/freeBtn", 2));
  driver->advance(0.4f);
  auto* pack = window<tarnvale::PasterReward>("pasterReward");
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->counts, 5);
  // Credited and saved as the pack opens, before any card shows.
  PasterAlbum saved = albumOnDisk();
  EXPECT_EQ(copies(saved), 5);
  int fresh = 0;
  for (const auto& d : pack->drawn()) fresh += d.isNew;
  EXPECT_EQ(static_cast<int>(PasterManager::pasterNew.size()), fresh);
  EXPECT_FALSE(shown("MainScene/pasterReward/sheet/okBtn"));
  // The OK button after counts x 0.2 + 2 s; the last card turns at 1.8 + 0.4 + 0.8 + 0.5 + 0.15 s.
  driver->advance(2.95f);
  ASSERT_TRUE(shown("MainScene/pasterReward/sheet/okBtn"));
  driver->advance(0.8f);
  for (int i = 0; i < 5; ++i) {
    const std::string card = "MainScene/pasterReward/sheet/card" + std::to_string(i);
    auto* img = driver->find(card + "/reward")->getComponent<engine::Image>();
    EXPECT_EQ(img->sprite(), tarnvale::PasterReward::facePath(*pack->drawn()[static_cast<size_t>(i)].paster));
    EXPECT_EQ(shown(card + "/new"), pack->drawn()[static_cast<size_t>(i)].isNew) << card;
  }
  ASSERT_TRUE(driver->tap("MainScene/pasterReward/sheet/okBtn"));
  driver->frame();
  driver->tap("MainScene/pasterReward/sheet/okBtn");  // a second press while it goes: ignored
  driver->advance(5 * 0.2f + 0.7f);
  EXPECT_EQ(window<tarnvale::PasterReward>("pasterReward"), nullptr);
  EXPECT_EQ(copies(albumOnDisk()), 5);

  // The album page shows what came: the badge of new stickers, the recycling count.
  int held = 0, dups = 0;
  for (const auto& p : saved)
    for (const Paster& s : p) held += s.num > 0, dups += s.num > 1 ? s.num - 1 : 0;
  EXPECT_EQ(page()->total, held);
  EXPECT_EQ(text("MainScene/bottomBg/dotBg/Text"), std::to_string(fresh));
  EXPECT_EQ(shown("MainScene/bottomBg/dotBg"), true);
  EXPECT_EQ(shown(std::string(kPage) + "/recycleBtn/addbtn"), dups > 0);

  // A mission-reward pack of level 2, opened as the missions page opens it.
  ASSERT_NE(tarnvale::PasterReward::openOnHome(2), nullptr);
  driver->advance(7 * 0.2f + 2.1f);
  ASSERT_TRUE(driver->tap("MainScene/pasterReward/sheet/okBtn"));
  driver->advance(7 * 0.2f + 0.7f);
  EXPECT_EQ(copies(albumOnDisk()), 12);

  // Opening a page shows its new stickers once and takes them off the badge.
  const size_t before = PasterManager::pasterNew.size();
  int onPage1 = 0;
  for (int idx : PasterManager::pasterNew) onPage1 += idx < 12;
  ASSERT_TRUE(driver->tap(std::string(kPage) + "/group1"));
  driver->frame();
  auto* layer = window<tarnvale::PasterLayer>("pasterLayer");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(PasterManager::pasterNew.size(), before - static_cast<size_t>(onPage1));
  ASSERT_TRUE(driver->tap("MainScene/pasterLayer/sheet/closeBtn"));
  driver->frame();
  EXPECT_TRUE(shown("MainScene/bottomBg/dotBg"));
  backToAlbum();
  EXPECT_FALSE(shown("MainScene/bottomBg/dotBg")) << "the album tab hides the badge";
}

TEST_F(AlbumFlow, AlbumWithPageOneCompleteGivesItsBoxOnceAlsoAfterANewSeason) {
  info().pasterStartDate = daysAgo(3);
  putAlbum(withPageHeld(1, 12));
  homeOnAlbum();
  const tarnvale::GameData start = data();
  ASSERT_TRUE(driver->tap(std::string(kPage) + "/group1"));
  driver->advance(0.2f);
  EXPECT_EQ(text("MainScene/pasterLayer/sheet/bottom/Text"), "12/12");
  EXPECT_TRUE(shown("MainScene/pasterLayer/sheet/bottom/guang")) << "the full page's box glows";
  ASSERT_TRUE(driver->tap("MainScene/pasterLayer/sheet/bottom/xiang"));
  driver->frame();
  EXPECT_FALSE(driver->tap("MainScene/pasterLayer/sheet/bottom/xiang")) << "the box opens once";
  {
    const Saved saved = [&] {
      tarnvale::DataManager::resetForTests();
      tarnvale::TimeManger::resetForTests();
      return Saved{data(), info()};
    }();
    EXPECT_EQ(saved.game.coin, start.coin + 22500);
    EXPECT_EQ(saved.game.life, start.life + 2);
    EXPECT_EQ(saved.game.tool_wild, start.tool_wild + 1);
    ASSERT_TRUE(saved.time.pasterReward.has_value());
    EXPECT_TRUE((*saved.time.pasterReward)[0]) << "taken and saved with the coins";
  }
  driver->advance(2.5f);
  ASSERT_TRUE(tapWhenReady("MainScene/pasterLayer/boxReward/sheet/okBtn", 2));
  driver->advance(1.2f);
  EXPECT_TRUE(shown("MainScene/pasterLayer/sheet/bottom/completed"));
  ASSERT_TRUE(driver->tap("MainScene/pasterLayer/sheet/closeBtn"));
  driver->frame();

  // Opened again: the box shows as opened and pays nothing.
  ASSERT_TRUE(driver->tap(std::string(kPage) + "/group1"));
  driver->frame();
  EXPECT_TRUE(shown("MainScene/pasterLayer/sheet/bottom/completed"));
  EXPECT_FALSE(shown("MainScene/pasterLayer/sheet/bottom/guang"));
  driver->tap("MainScene/pasterLayer/sheet/bottom/xiang");
  driver->advance(1.0f);
  EXPECT_EQ(driver->find("MainScene/pasterLayer/boxReward"), nullptr);
  EXPECT_EQ(data().coin, start.coin + 22500);

  // A new season, the page completed again: still opened, nothing paid.
  const int coins = data().coin;
  relaunchRecords();
  clock.advanceSeconds(30.0 * 86'400);
  putAlbum(withPageHeld(1, 12));  // (the reset empties it; the player collects it again)
  launch(25, chainLevel(), 1);
  toHome();
  ASSERT_TRUE(driver->tap(kAlbumTab));
  driver->advance(0.5f);
  EXPECT_EQ(copies(albumOnDisk()), 0) << "day 30 starts a new season";
  putAlbum(withPageHeld(1, 12));
  PasterManager::LoadPasterList();
  ASSERT_TRUE(driver->tap(std::string(kPage) + "/group1"));
  driver->frame();
  EXPECT_TRUE(shown("MainScene/pasterLayer/sheet/bottom/completed"));
  driver->tap("MainScene/pasterLayer/sheet/bottom/xiang");
  driver->advance(1.0f);
  EXPECT_EQ(data().coin, coins);
}

TEST_F(AlbumFlow, NearlyCompleteAlbumShowsNinetyEightPercentAndTheFullOnePaysAMillionOnce) {
  info().pasterStartDate = daysAgo(1);
  PasterAlbum a = tarnvale::makeFreshAlbum();
  for (auto& p : a)
    for (Paster& s : p) s.num = 1;
  a[4][11].num = 0;
  putAlbum(a);
  homeOnAlbum();
  EXPECT_EQ(text(std::string(kPage) + "/complete/Text"), "98%");
  const int coins = data().coin;
  backToAlbum();
  EXPECT_EQ(data().coin, coins) << "59 stickers pay nothing";
  EXPECT_FALSE(info().bigReward);

  // The last sticker comes; the album tab pays once.
  PasterManager::at(59).num = 1;
  PasterManager::SavePasterList();
  page()->Refresh();
  EXPECT_EQ(text(std::string(kPage) + "/complete/Text"), "100%");
  backToAlbum();
  EXPECT_EQ(data().coin, coins + 1'000'000);
  claimReward();
  backToAlbum();
  EXPECT_EQ(driver->find("MainScene/reward"), nullptr);
  EXPECT_FALSE(shown(std::string(kPage) + "/complete/Text")) << "the completed look";
  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.coin, coins + 1'000'000);
  EXPECT_TRUE(saved.time.bigReward);

  // A later launch, the tab pressed again: nothing more.
  launch(25, chainLevel(), 1);
  toHome();
  ASSERT_TRUE(driver->tap(kAlbumTab));
  driver->advance(0.5f);
  EXPECT_EQ(driver->find("MainScene/reward"), nullptr);
  EXPECT_EQ(data().coin, coins + 1'000'000);
}

TEST_F(AlbumFlow, AlbumWithDuplicatesRecyclesThemIntoALifeAndKeepsTheBarRest) {
  PasterAlbum a = tarnvale::makeFreshAlbum();
  a[2][11].num = 4;  // rarity 5, three duplicates
  a[0][6].num = 2;   // rarity 2, one duplicate
  a[0][0].num = 1;
  putAlbum(a);
  info().pasterStartDate = daysAgo(2);
  info().recoveryStar = 30;
  homeOnAlbum();
  const int lives = data().life;
  EXPECT_EQ(text(std::string(kPage) + "/recycleBtn/addbtn/Text"), "4");
  ASSERT_TRUE(driver->tap(std::string(kPage) + "/recycleBtn"));
  driver->advance(0.5f);
  auto* rec = window<tarnvale::RecoveryLayer>("recoverlayer");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(text("MainScene/recoverlayer/sheet/bg/totalText"), "17");
  EXPECT_EQ(text("MainScene/recoverlayer/sheet/bg/addbtn5/Text"), "3");
  EXPECT_EQ(text("MainScene/recoverlayer/sheet/bg/addbtn2/Text"), "1");
  EXPECT_FALSE(shown("MainScene/recoverlayer/sheet/bg/addbtn1"));
  EXPECT_EQ(text("MainScene/recoverlayer/sheet/bg/bar/Text"), "30/40");
  ASSERT_TRUE(driver->tap("MainScene/recoverlayer/sheet/bg/recoveryBtn"));
  // Halfway the stars run: nothing is saved yet, closing is refused.
  driver->advance(0.2f);
  EXPECT_FALSE(rec->finished());
  EXPECT_EQ(albumOnDisk()[2][11].num, 4);
  driver->tap("MainScene/recoverlayer/sheet/bg/closeBtn");
  driver->advance(0.4f);
  ASSERT_TRUE(rec->finished());
  EXPECT_EQ(text("MainScene/recoverlayer/sheet/bg/bar/Text"), "7/40");
  EXPECT_EQ(text("MainScene/recoverlayer/sheet/bg/freeText"), "+1");
  EXPECT_EQ(data().life, lives + 1);
  const PasterAlbum after = albumOnDisk();
  EXPECT_EQ(after[2][11].num, 1);
  EXPECT_EQ(after[0][6].num, 1);
  EXPECT_EQ(after[0][0].num, 1);
  driver->advance(0.6f);
  EXPECT_EQ(window<tarnvale::RecoveryLayer>("recoverlayer"), nullptr) << "a life earned closes the window";
  claimReward();
  EXPECT_FALSE(shown(std::string(kPage) + "/recycleBtn/addbtn"));
  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.life, lives + 1);
  EXPECT_EQ(saved.time.recoveryStar, 7);
}

TEST_F(AlbumFlow, AlbumWithStickersIsLockedOnDayTwentyNineAndNewOnDayThirty) {
  putAlbum(withPageHeld(2, 5));
  info().pasterStartDate = daysAgo(29);
  info().pasterReward = std::array<bool, 5>{true, false, false, false, false};
  homeOnAlbum();
  EXPECT_TRUE(shown(std::string(kPage) + "/lock2"));
  EXPECT_TRUE(info().lockPaster);
  EXPECT_EQ(copies(albumOnDisk()), 5) << "day 29 keeps the stickers";
  driver->advance(3.0f);
  EXPECT_EQ(copies(albumOnDisk()), 5);
  Saved s29 = relaunchRecords();
  EXPECT_EQ(s29.time.pasterStartDate, daysAgo(29));

  // The next day, day 30: a new season with an empty album, the page box still taken.
  clock.advanceSeconds(86'400);
  launch(25, chainLevel(), 1);
  toHome();
  driver->advance(0.5f);
  EXPECT_FALSE(shown(std::string(kPage) + "/lock2"));
  EXPECT_FALSE(info().lockPaster);
  EXPECT_EQ(copies(albumOnDisk()), 0);
  EXPECT_EQ(text(std::string(kPage) + "/resetTime/Text"), "27d 12h");  // noon: 12 hours left today
  const Saved s30 = relaunchRecords();
  EXPECT_EQ(s30.time.pasterStartDate, tarnvale::todayDate(clock));
  ASSERT_TRUE(s30.time.pasterReward.has_value());
  EXPECT_TRUE((*s30.time.pasterReward)[0]);
}

TEST_F(AlbumFlow, FirstVisitStartsTheFirstSeasonAndAClockSetBackKeepsTheAlbumWithStickers) {
  // An empty start date: the first visit from level 13 starts the season today.
  putAlbum(withPageHeld(3, 4));
  info().gradePaster = true;  // past the home guide's sticker steps
  homeOnAlbum(13);
  EXPECT_EQ(info().pasterStartDate, tarnvale::todayDate(clock));
  EXPECT_EQ(copies(albumOnDisk()), 0) << "the season before the first is over";
  relaunchRecords();

  // Stickers of this season, then the clock set back three months: nothing is lost, and the
  // season goes on from the earlier date instead of counting down months.
  putAlbum(withPageHeld(3, 4));
  const engine::LocalDateTime now = clock.now();
  clock.set({now.year - 1, now.month + 9 > 12 ? now.month - 3 : now.month + 9, now.day, 12, 0, 0, 0});
  launch(13, chainLevel(), 1);
  toHome();
  driver->advance(0.5f);
  EXPECT_EQ(copies(albumOnDisk()), 4);
  EXPECT_EQ(info().pasterStartDate, tarnvale::todayDate(clock));
  EXPECT_TRUE(log.has("the season began after today"));
  EXPECT_FALSE(shown(std::string(kPage) + "/lock2"));
  EXPECT_EQ(text(std::string(kPage) + "/resetTime/Text"), "27d 12h");
}

TEST_F(AlbumFlow, AlbumWithRewardsTakenAndAClockSetForwardByMonthsAndBackPaysNothingTwice) {
  // The whole album held and both rewards taken, in a season begun three days ago.
  PasterAlbum full = tarnvale::makeFreshAlbum();
  for (auto& p : full)
    for (Paster& s : p) s.num = 1;
  putAlbum(full);
  info().pasterStartDate = daysAgo(3);
  info().bigReward = true;
  info().pasterReward = std::array<bool, 5>{true, true, true, true, true};
  homeOnAlbum();
  const int coins = data().coin;
  backToAlbum();
  EXPECT_EQ(data().coin, coins);
  relaunchRecords();

  // Forward by four months: that is a new season, as any long absence is; nothing is paid.
  const engine::LocalDateTime now = clock.now();
  clock.set({now.year, now.month + 4, now.day, 12, 0, 0, 0});
  launch(25, chainLevel(), 1);
  toHome();
  driver->advance(0.5f);
  EXPECT_EQ(copies(albumOnDisk()), 0);
  EXPECT_EQ(data().coin, coins);
  // The new season's stickers, then the clock put back right: they stay, nothing is paid.
  PasterManager::LoadPasterList();
  putAlbum(withPageHeld(1, 12));
  PasterManager::LoadPasterList();
  relaunchRecords();
  clock.set(now);
  launch(25, chainLevel(), 1);
  toHome();
  driver->advance(0.5f);
  EXPECT_EQ(copies(albumOnDisk()), 12);
  EXPECT_EQ(info().pasterStartDate, tarnvale::todayDate(clock));
  ASSERT_TRUE(driver->tap(kAlbumTab));
  driver->advance(0.2f);
  ASSERT_TRUE(driver->tap(std::string(kPage) + "/group1"));
  driver->frame();
  EXPECT_TRUE(shown("MainScene/pasterLayer/sheet/bottom/completed")) << "the page's box was taken before";
  driver->tap("MainScene/pasterLayer/sheet/bottom/xiang");
  driver->advance(1.0f);
  EXPECT_EQ(driver->find("MainScene/pasterLayer/boxReward"), nullptr);
  const Saved saved = relaunchRecords();
  EXPECT_EQ(saved.game.coin, coins);
}

TEST_F(AlbumFlow, BelowLevelThirteenTheAlbumIsLockedAndItsTabDoesNothing) {
  homeOnAlbum(12);
  EXPECT_TRUE(shown(std::string(kPage) + "/lock"));
  EXPECT_EQ(info().pasterStartDate, tarnvale::DateValue{}) << "no season runs below level 13";
  EXPECT_FALSE(driver->tap(std::string(kPage) + "/group1")) << "the lock covers the groups";
  EXPECT_EQ(window<tarnvale::PasterLayer>("pasterLayer"), nullptr);
}

}  // namespace
}  // namespace flowtest
