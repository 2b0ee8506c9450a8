// The album's rules as tables: the season's phase and countdown by day, the page boxes, the
// card slots of each pack size, and what recycling pays, with the worked example of three
// duplicates of rarity 5 and one of rarity 2 on a bar of 30.
#include <gtest/gtest.h>

#include "game/album/AlbumRules.h"
#include "game/album/PasterManager.h"

using namespace tarnvale;

TEST(Season, PhaseAndCountdownByDay) {
  struct Case {
    int d;
    int secondsLeft;
    SeasonPhase phase;
    const char* text;  // empty: no countdown in this phase
  };
  const Case cases[] = {
      {0, 86'400, SeasonPhase::Open, "27d 24h"},
      {3, 43'210, SeasonPhase::Open, "24d 12h"},
      {26, 3'599, SeasonPhase::Open, "01d 00h"},
      {27, 7'260, SeasonPhase::LastDay, "02h 01m"},  // hours left today
      {27, 3'600, SeasonPhase::LastDay, "01h 00m"},
      {27, 3'599, SeasonPhase::LastDay, "59m 59s"},  // the last hour in minutes and seconds
      {27, 5, SeasonPhase::LastDay, "00m 05s"},
      {28, 100, SeasonPhase::Locked, ""},
      {29, 100, SeasonPhase::Locked, ""},
      {30, 100, SeasonPhase::NewSeason, ""},
      {739'000, 100, SeasonPhase::NewSeason, ""},  // the empty start date, 0001-01-01
      {-1, 100, SeasonPhase::ClockBack, ""},
      {-90, 100, SeasonPhase::ClockBack, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seasonPhase(c.d), c.phase) << "day " << c.d;
    if (*c.text) {
      EXPECT_EQ(seasonCountdown(c.d, c.secondsLeft), c.text) << "day " << c.d;
    }
  }
}

TEST(PageBoxes, RewardsByPage) {
  EXPECT_EQ(pageReward(1), (RewardList{{0, 22500}, {1, 2}, {2, 1}}));
  EXPECT_EQ(pageReward(2), (RewardList{{0, 37500}, {1, 3}, {2, 2}}));
  EXPECT_EQ(pageReward(3), (RewardList{{0, 75000}, {1, 4}, {2, 3}}));
  EXPECT_EQ(pageReward(4), (RewardList{{0, 123750}, {1, 6}, {2, 4}}));
  EXPECT_EQ(pageReward(5), (RewardList{{0, 187500}, {1, 8}, {2, 5}}));
  EXPECT_TRUE(pageReward(0).empty());
  EXPECT_TRUE(pageReward(6).empty());
}

TEST(PackCards, SlotsOfEverySize) {
  struct Case {
    int n, i;
    float x, y, scale;
  };
  const Case cases[] = {
      {3, 0, -209, 200, 1},     {3, 2, 209, 200, 1},     {5, 2, 209, 300, 1},       {5, 3, -105, 0, 1},
      {5, 4, 104, 0, 1},        {7, 3, -209, 120, 1},    {7, 5, 209, 120, 1},       {7, 6, 0, -160, 1},
      {9, 6, -209, -160, 1},    {9, 8, 209, -160, 1},    {11, 0, -270, 400, 0.9f},  {11, 3, 270, 400, 0.9f},
      {11, 4, -270, 120, 0.9f}, {11, 7, 270, 120, 0.9f}, {11, 8, -180, -160, 0.9f}, {11, 10, 180, -160, 0.9f},
      {4, 1, 0, 0, 1},  // no such pack size: every card in the middle
  };
  for (const Case& c : cases) {
    const CardSlot s = cardSlot(c.n, c.i);
    EXPECT_EQ(s.position.x, c.x) << c.n << "/" << c.i;
    EXPECT_EQ(s.position.y, c.y) << c.n << "/" << c.i;
    EXPECT_EQ(s.scale, c.scale) << c.n << "/" << c.i;
  }
}

TEST(Recycling, DuplicatesAreWorthTheirRarityAndTheBarWrapsIntoLives) {
  PasterAlbum album = makeFreshAlbum();
  // Three duplicates of rarity 5 (page 3, place 11: four copies) and one of rarity 2
  // (page 1, place 6: two copies); single copies are not duplicates.
  album[2][11].num = 4;
  album[0][6].num = 2;
  album[0][0].num = 1;
  const auto dups = duplicatesByRarity(album);
  EXPECT_EQ(dups, (std::array<int, 5>{0, 1, 0, 0, 3}));
  struct Case {
    std::array<int, 5> dups;
    int bar;
    RecycleOutcome out;
  };
  const Case cases[] = {
      {dups, 30, {17, 1, 7}},  // the worked example: 30 + 17 = 47, one life, 7 left
      {dups, 0, {17, 0, 17}},
      {{0, 0, 0, 0, 0}, 12, {0, 0, 12}},
      {{40, 0, 0, 0, 0}, 0, {40, 1, 0}},  // exactly a life
      {{10, 10, 10, 10, 10}, 39, {150, 4, 29}},
  };
  for (const Case& c : cases) {
    const RecycleOutcome o = recycleOutcome(c.dups, c.bar);
    EXPECT_EQ(o.stars, c.out.stars);
    EXPECT_EQ(o.lives, c.out.lives);
    EXPECT_EQ(o.barEnd, c.out.barEnd);
  }
}
