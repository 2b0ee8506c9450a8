// The level generator: the same seed writes the same levels, what it writes is what the
// game reads back, and every level it builds passes the content checker.
#include <gtest/gtest.h>

#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelgen/ContentWriter.h"
#include "tools/levelgen/LevelBuilder.h"
#include "tools/levelgen/QuickPlay.h"

using namespace tarnvale;
using namespace tarnvale::levelgen;

namespace {

BuildOptions quickOptions(uint64_t seed) {
  BuildOptions o;
  o.seed = seed;
  o.candidates = 3;
  o.games = 6;
  return o;
}

// Levels 1 to 16 cover level 1's hand-made board, the opening levels sized by the file,
// the guided levels 2, 5, 10 and 15 and the first double-rank cards.
constexpr int kLevels = 16;

std::vector<std::string> buildTexts(uint64_t seed) {
  LevelBuilder builder(quickOptions(seed));
  std::vector<std::string> texts;
  for (int level = 1; level <= kLevels; ++level) texts.push_back(levelFileText(builder.build(level).map));
  return texts;
}

TEST(LevelGenerator, SameSeedSameLevelsAndEveryLevelPassesTheChecker) {
  const auto first = buildTexts(7);
  EXPECT_EQ(first, buildTexts(7));
  for (int level = 1; level <= kLevels; ++level) {
    const auto problems = content::checkLevelText(level, first[static_cast<size_t>(level - 1)], "generated");
    for (const auto& p : problems) ADD_FAILURE() << "level " << level << ": " << p.line();
  }
  // Another seed lays the levels out differently (level 1 is made by hand and stays).
  const auto other = buildTexts(8);
  EXPECT_EQ(first[0], other[0]);
  int differing = 0;
  for (int level = 2; level <= kLevels; ++level)
    differing += first[static_cast<size_t>(level - 1)] != other[static_cast<size_t>(level - 1)];
  EXPECT_GT(differing, kLevels / 2);
}

TEST(LevelGenerator, WrittenFilesReadBackAsWritten) {
  MapData map = levelOne();
  map.drawCardList.push_back("3#100");
  map.gameCardList[2].rotate = -12.5f;
  map.gameCardList[3].position.x = 17.5f;
  auto back = parseMapData(levelFileText(map));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->level, map.level);
  EXPECT_EQ(back->drawCardSize, map.drawCardSize);
  EXPECT_EQ(back->drawCardList, map.drawCardList);
  ASSERT_EQ(back->gameCardList.size(), map.gameCardList.size());
  for (size_t i = 0; i < map.gameCardList.size(); ++i) {
    const CardData& a = map.gameCardList[i];
    const CardData& b = back->gameCardList[i];
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.point, b.point);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.specialType, b.specialType);
    EXPECT_EQ(a.rotate, b.rotate);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.preCardList, b.preCardList);
  }

  LvDataList page;
  page.list = {{1, 0, 0, 0}, {2, 1, 4, 0}, {3, 0, 10, 0}};
  auto pageBack = parseLvDataList(pageFileText(page));
  ASSERT_TRUE(pageBack);
  ASSERT_EQ(pageBack->list.size(), 3u);
  EXPECT_EQ(pageBack->list[1].difficulty, 1);
  EXPECT_EQ(pageBack->list[1].rewardType, 4);
  EXPECT_EQ(pageBack->list[2].rewardType, 10);

  EXPECT_TRUE(content::checkTaskConfigText(taskConfigText(), "taskConfig.json").empty());
}

TEST(LevelGenerator, FirstLevelIsWonWhateverTheDeal) {
  // Level 1 fixes every card, so its guide's story holds in every round.
  const MapData one = levelOne();
  for (uint64_t seed = 1; seed <= 20; ++seed) EXPECT_TRUE(quickPlay(1, one, seed, 0).won) << "seed " << seed;
}

}  // namespace
