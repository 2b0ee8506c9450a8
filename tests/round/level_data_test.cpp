// Level files, map pages, stock entries and the level tables, read the way the round
// and the level checker read them.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "game/table/CardTypes.h"
#include "game/table/GameConfig.h"
#include "game/table/LevelRules.h"
#include "game/table/MapData.h"

using namespace tarnvale;

namespace {

// Both records must survive odd input: the first card lacks position, rotate and color, the second
// gives position with y before x, and the text has no level at all. What the reader fills in here
// is what the round would deal from such a file.
TEST(LevelFile, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // A card without "color" is a Diamond, not colour 0; order and unknown keys do not matter.
  std::string error;
  auto map = parseMapData(R"({"gameCardList":[{"point":7,"key":0,"extra":true},
      {"key":1,"rotate":12.5,"position":{"y":-3,"x":40},"preCardList":[0,0]}],
      "drawCardSize":9,"unknown":{"a":1}})",
                          &error);
  ASSERT_TRUE(map) << error;
  // The text has no level key, so 1 is the record's own default, just as color falls back to 1
  // below.
  EXPECT_EQ(map->level, 1);
  EXPECT_EQ(map->drawCardSize, 9);
  EXPECT_TRUE(map->drawCardList.empty());
  ASSERT_EQ(map->gameCardList.size(), 2u);
  EXPECT_EQ(map->gameCardList[0].color, 1);
  EXPECT_EQ(map->gameCardList[0].point, 7);
  EXPECT_EQ(map->gameCardList[0].specialType, 0);
  EXPECT_FLOAT_EQ(map->gameCardList[1].rotate, 12.5f);
  EXPECT_FLOAT_EQ(map->gameCardList[1].position.x, 40);
  EXPECT_FLOAT_EQ(map->gameCardList[1].position.y, -3);
  // The list names card 0 twice and both entries are kept: the reader copies cover links as
  // written and does not merge duplicates.
  EXPECT_EQ(map->gameCardList[1].preCardList, (std::vector<int32_t>{0, 0}));
}

// A refusal has to say where the text went wrong. List entries are named by index from 0, so the
// second item of drawCardList is reported as drawCardList[1].
TEST(LevelFile, BrokenTextGivesAReasonInsteadOfARecord) {
  struct Case {
    const char* text;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"{\"gameCardList\": [", "JSON"},
      {"[1,2]", "top level"},
      {R"({"drawCardSize":"nine"})", "drawCardSize"},
      {R"({"gameCardList":[{"key":0,"point":"7"}]})", "gameCardList[0].point"},
      {R"({"gameCardList":[{"key":0,"preCardList":[1,"x"]}]})", "preCardList[1]"},
      {R"({"drawCardList":["1#5", 7]})", "drawCardList[1]"},
      {R"({"gameCardList":[{"key":0,"position":[1,2]}]})", "position"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a reason left by an earlier text cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(parseMapData(c.text, &error)) << c.text;
    // Matching only a part leaves the wording free to change while still pinning the path. A
    // refusal that sets no reason fails here, since nothing is found in an empty string.
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(LevelFile, LevelAndPageFilesNestedThousandsDeepAreRefused) {
  // Under a key the readers ignore, as deep as a hostile file likes.
  const std::string deep =
      R"({"gameCardList":[{"key":0}],"extra":)" + std::string(30000, '[') + std::string(30000, ']') + "}";
  std::string error;
  EXPECT_FALSE(parseMapData(deep, &error));
  // The byte counts from 0. The text before the brackets is 36 bytes long and its outer object is
  // level 1, so the 128th bracket opens level 129 at 36 + 127 = 163.
  EXPECT_EQ(error, "nested deeper than 128 levels at byte 163");
  const std::string deepPage = R"({"list":[)" + std::string(30000, '{') + "]}";  // not even closed
  EXPECT_FALSE(parseLvDataList(deepPage, &error));
  // Here 9 bytes come first and already open two levels, so the 127th brace opens level 129 at 9 +
  // 126 = 135. The text never closes, yet the depth is what gets reported, not the missing end.
  EXPECT_EQ(error, "nested deeper than 128 levels at byte 135");
  // Brackets inside text do not count.
  EXPECT_TRUE(parseMapData(R"({"gameCardList":[{"key":0}],"note":")" + std::string(300, '[') + "\"}", &error)) << error;
}

TEST(LevelFile, TheRulesOfAPlayableLevelNameEachBrokenNumber) {
  // Builds a new faultless record on each call, so every case below breaks one thing and inherits
  // nothing from the case before it.
  const auto sound = [] {
    MapData map;
    map.level = 12;
    map.drawCardSize = 5;
    map.gameCardList.resize(3);
    // A card's key must equal its index, so the default keys of the resized list would not do.
    for (int i = 0; i < 3; ++i) map.gameCardList[static_cast<size_t>(i)].key = i;
    map.gameCardList[1].preCardList = {0, 2};
    // One entry of each accepted kind: the highest card value, a wild, and 0 for a card chosen
    // when drawn.
    map.drawCardList = {"0#52", "1#100", "2#0"};
    return map;
  };
  // The starting record must have no faults of its own, or the exact summaries below would also
  // count those.
  EXPECT_TRUE(levelFaults(12, sound()).faults.empty()) << levelFaults(12, sound()).summary();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    std::function<void(MapData&)> change;
    int level;
    const char* summary;
    // False only where preCardList names a missing card or the card itself. A wrong key leaves it
    // true, because links go by index.
    bool linksSound;
  };
  // The extreme integers check that range tests hold at both ends of the type. In the last case
  // the board grows from 3 to 1001 cards; the 998 added ones do not have their index as key, so
  // the summary gives the size fault first and counts 998 more.
  const Case cases[] = {
      {[](MapData& m) { m.gameCardList[1].preCardList = {3}; }, 12,
       "card 1: preCardList names card 3, which is not on the board", false},
      {[](MapData& m) { m.gameCardList[1].preCardList = {kMin}; }, 12,
       "card 1: preCardList names card -2147483648, which is not on the board", false},
      {[](MapData& m) { m.gameCardList[1].preCardList = {1}; }, 12, "card 1: preCardList names the card itself", false},
      {[](MapData& m) { m.gameCardList[2].key = kMax; }, 12,
       "card 2: key is 2147483647; it must equal the card's index", true},
      {[](MapData& m) { m.gameCardList[0].specialType = kMin; }, 12,
       "card 0: specialType -2147483648 is not a card kind", true},
      {[](MapData& m) { m.gameCardList[0].position.x = std::numeric_limits<float>::infinity(); }, 12,
       "card 0: position and rotate must be finite numbers", true},
      {[](MapData& m) { m.drawCardSize = kMax; }, 12, "drawCardSize: drawCardSize 2147483647 must be 0 to 20", true},
      {[](MapData& m) { m.drawCardSize = 0; }, 3,
       "drawCardSize: drawCardSize 0 must be 1 to 20 (it is the stock size on this level)", true},
      {[](MapData& m) { m.drawCardList = {"0#2147483647"}; }, 12,
       "stock entry \"0#2147483647\": value 2147483647 is not a card (1 to 52) or a wild (100 to 102)", true},
      {[](MapData& m) { m.drawCardList = {"5"}; }, 12, "stock entry \"5\": is not \"position#value\"", true},
      {[](MapData& m) { m.gameCardList.resize(kMaxBoardCards + 1); }, 12,
       "gameCardList: the board has 1001 cards, more than 1000 (and 998 more)", true},
  };
  for (const Case& c : cases) {
    MapData map = sound();
    c.change(map);
    const LevelFaults f = levelFaults(c.level, map);
    // The whole summary is compared, so a second, unexpected fault would show up as an added count
    // and fail the case.
    EXPECT_EQ(f.summary(), c.summary);
    EXPECT_EQ(f.linksSound, c.linksSound) << c.summary;
  }
}

TEST(MapPage, ListItemsWithDefaults) {
  auto page = parseLvDataList(R"({"list":[{"lv":3,"difficulty":1},{"rewardType":2}]})");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->list.size(), 2u);
  EXPECT_EQ(page->list[0].lv, 3);
  EXPECT_EQ(page->list[0].difficulty, 1);
  // The second item has no lv and gets 1, not the 3 of the item before it.
  EXPECT_EQ(page->list[1].lv, 1);
  EXPECT_EQ(page->list[1].rewardType, 2);
  EXPECT_FALSE(parseLvDataList(R"({"list":{}})"));
}

TEST(StockEntries, ValuesKeysAndErrors) {
  auto wild = parseStockEntry("5#100");
  ASSERT_TRUE(wild);
  EXPECT_EQ(wild->key, "5");
  EXPECT_EQ(wild->value, kStockWild);

  // 3#27: the card with code 26, the A of Hearts.
  auto ace = parseStockEntry("3#27");
  ASSERT_TRUE(ace);
  EXPECT_EQ(stockValueColor(ace->value), static_cast<int>(CardColor::Heart));
  EXPECT_EQ(stockValuePoint(ace->value), 1);
  // A stock value is the card code plus one, 26 + 1 = 27, which leaves 0 free for the entry
  // without a rank.
  EXPECT_EQ(cardCode(3, 1), 26);

  // 0 is colour 1 with point 0: chosen when drawn.
  EXPECT_EQ(stockValueColor(0), 1);
  EXPECT_EQ(stockValuePoint(0), 0);

  // The key is text: "07" is not position 7.
  auto padded = parseStockEntry("07#5");
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->key, "07");
  EXPECT_NE(padded->key, std::to_string(7));

  // In turn: no separator, no value, a value that is not a number, a fraction, and a separator
  // with nothing on either side.
  for (const char* bad : {"5", "5#", "5#x", "5#1.5", "#"}) EXPECT_FALSE(parseStockEntry(bad)) << bad;

  std::string error;
  // Position 1 appears twice, with different cards. The whole list is refused and the position
  // named, rather than one entry silently winning.
  EXPECT_FALSE(parseDrawDict({"1#5", "2#6", "1#7"}, &error));
  EXPECT_NE(error.find("position 1"), std::string::npos);
  auto dict = parseDrawDict({"1#5", "2#102"});
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->at("2"), kStockBlackWild);
}

TEST(LevelTables, WorkedValuesAndBandEdges) {
  struct Row {
    int lv, cost, clear, wild, undo, undoRise, add5, add5Rise;
  };
  // Neighbouring levels such as 9 and 10, 59 and 60, or 309 and 310 stand on both sides of a price
  // change, so a band shifted by one level fails. In every row clear is cost less 150, and each
  // rise is half its price.
  const Row rows[] = {
      {1, 1000, 850, 500, 100, 50, 150, 75},         {9, 1000, 850, 500, 100, 50, 150, 75},
      {10, 1000, 850, 1000, 100, 50, 250, 125},      {29, 1500, 1350, 1500, 200, 100, 500, 250},
      {40, 1500, 1350, 4000, 200, 100, 1500, 750},   {59, 1500, 1350, 4000, 200, 100, 2000, 1000},
      {60, 2000, 1850, 5500, 300, 150, 3000, 1500},  {149, 2250, 2100, 6750, 500, 250, 4000, 2000},
      {229, 2500, 2350, 7500, 600, 300, 4500, 2250}, {309, 2750, 2600, 8250, 700, 350, 5000, 2500},
      {310, 3000, 2850, 9000, 800, 400, 5500, 2750}, {1000, 4750, 4600, 14250, 1150, 575, 9000, 4500},
  };
  for (const Row& r : rows) {
    // The rows have no name, so the level tells which one failed.
    SCOPED_TRACE(r.lv);
    EXPECT_EQ(GameConfig::getCostByLv(r.lv), r.cost);
    EXPECT_EQ(GameConfig::getClearByLv(r.lv), r.clear);
    EXPECT_EQ(GameConfig::getWildByLv(r.lv), r.wild);
    EXPECT_EQ(GameConfig::getUndoByLv(r.lv), r.undo);
    EXPECT_EQ(GameConfig::getUndoRiseByLv(r.lv), r.undoRise);
    EXPECT_EQ(GameConfig::getAdd5ByLv(r.lv), r.add5);
    EXPECT_EQ(GameConfig::getAdd5RiseByLv(r.lv), r.add5Rise);
  }
  // Far past the last level the prices stop growing instead of overflowing.
  EXPECT_EQ(GameConfig::getCostByLv(std::numeric_limits<int>::max()), GameConfig::getCostByLv(1'000'000));
  // The wild price climbs by 750 a step from the 6750 of level 149, and the steps stop at 10,000:
  // 7,500,000 + 6750 = 7,506,750, well inside an int.
  EXPECT_EQ(GameConfig::getWildByLv(std::numeric_limits<int>::max()), 750 * 10'000 + 6750);
}

}  // namespace
