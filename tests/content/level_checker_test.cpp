// The content checker: every rule caught on a small broken fixture, the one-line report,
// and the committed content passing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/table/CardTypes.h"
#include "tools/levelcheck/LevelChecker.h"

using namespace tarnvale;
using namespace tarnvale::content;
using namespace tarnvale::CardSpecial;

namespace {

CardData card(int key, float x, float y, std::vector<int32_t> covers = {}, int kind = Normal, int point = 0,
              int color = 1) {
  CardData c;
  c.key = key;
  c.position.x = x;
  c.position.y = y;
  c.preCardList = std::move(covers);
  c.specialType = kind;
  c.point = point;
  c.color = color;
  return c;
}

// Five loose open cards along the bottom (spades K, 6, 10, J, 8), appended after `cards`
// so that every level's stock has at least one card.
std::vector<CardData> withLoose(std::vector<CardData> cards) {
  const int ranks[5] = {13, 6, 10, 11, 8};
  for (int i = 0; i < 5; ++i)
    cards.push_back(
        card(static_cast<int>(cards.size()), -250.0f + 125.0f * static_cast<float>(i), -250, {}, Normal, ranks[i], 4));
  return cards;
}

// A sound little board for level `level`: a back card under two front cards.
MapData smallBoard(int level) {
  MapData m;
  m.level = level;
  m.drawCardSize = 10;
  m.gameCardList = withLoose({card(0, 0, 100, {1, 2}), card(1, -52, 30), card(2, 52, 30)});
  return m;
}

// Frozen cards need a level that has met them and that no guide is about.
constexpr int kFrozenLevel = 31;

// Two open frozen cards, a hammer under each one's neighbour: sound.
MapData frozenBoard() {
  MapData m = smallBoard(kFrozenLevel);
  m.gameCardList = {
      card(0, -200, 100, {2}, Hammer, 0, 0),  // under card 2
      card(1, 200, 100, {3}, Hammer, 0, 0),   // under card 3
      card(2, -200, 30),
      card(3, 200, 30),
      card(4, 0, -200, {}, Ice, 5, 2),
      card(5, 0, 250, {}, Ice, 9, 3),
  };
  return m;
}

bool mentions(const std::vector<Problem>& problems, const std::string& where, const std::string& part) {
  for (const Problem& p : problems)
    if ((where.empty() || p.where == where) && p.rule.find(part) != std::string::npos) return true;
  return false;
}

std::string all(const std::vector<Problem>& problems) {
  std::string s;
  for (const Problem& p : problems) s += p.line() + "\n";
  return s;
}

TEST(LevelChecker, SoundFixturesPass) {
  EXPECT_EQ(all(checkLevel(3, smallBoard(3), "map3.json")), "");
  EXPECT_EQ(all(checkLevel(kFrozenLevel, frozenBoard(), "map31.json")), "");
}

TEST(LevelChecker, EachBrokenLevelRuleIsCaught) {
  struct Case {
    const char* what;
    int level;
    std::function<MapData()> make;
    const char* where;  // the card or field named, "" for the file
    const char* rule;   // a part of the rule's words
  };
  auto board = [](int level, const std::function<void(MapData&)>& change) {
    return [level, change] {
      MapData m = level == kFrozenLevel ? frozenBoard() : smallBoard(level);
      change(m);
      return m;
    };
  };
  const Case cases[] = {
      {"level number", 3, board(3, [](MapData& m) { m.level = 4; }), "level", "not the file's level"},
      {"key", 3, board(3, [](MapData& m) { m.gameCardList[2].key = 7; }), "card 2", "key is 7"},
      {"cover out of range", 3,
       board(3,
             [](MapData& m) {
               m.gameCardList[0].preCardList = {1, 2, 20};
             }),
       "card 0", "not on the board"},
      {"cover is itself", 3, board(3, [](MapData& m) { m.gameCardList[1].preCardList = {1}; }), "card 1", "itself"},
      {"cover twice", 3,
       board(3,
             [](MapData& m) {
               m.gameCardList[0].preCardList = {1, 2, 2};
             }),
       "card 0", "twice"},
      {"cycle", 3,
       board(3,
             [](MapData& m) {
               m.gameCardList[1].preCardList = {2};
               m.gameCardList[2].preCardList = {1};
             }),
       "", "cycle"},
      {"cover missing from the list", 3, board(3, [](MapData& m) { m.gameCardList[0].preCardList = {1}; }), "card 0",
       "card 2 lies over it"},
      {"cover the picture does not show", 3,
       board(3,
             [](MapData& m) {
               m.gameCardList[2].position.x = 200;
               m.gameCardList[0].preCardList = {1, 2};
             }),
       "card 0", "does not lie over it"},
      {"card outside the table", 3, board(3, [](MapData& m) { m.gameCardList[2].position.y = 420; }), "card 2",
       "outside the table"},
      {"unknown kind", 3, board(3, [](MapData& m) { m.gameCardList[1].specialType = 50; }), "card 1",
       "not a card kind"},
      {"rank out of range", 3, board(3, [](MapData& m) { m.gameCardList[1].point = 14; }), "card 1", "not a rank"},
      {"suit out of range", 3, board(3, [](MapData& m) { m.gameCardList[1].color = 5; }), "card 1", "not a suit"},
      {"the same fixed card twice", 3,
       board(3,
             [](MapData& m) {
               m.gameCardList[1].point = m.gameCardList[2].point = 7;
               m.gameCardList[1].color = m.gameCardList[2].color = 2;
             }),
       "card 2", "same card as card 1"},
      {"stock entry without value", 3, board(3, [](MapData& m) { m.drawCardList = {"3x5"}; }), "stock entry \"3x5\"",
       "position#value"},
      {"stock position with a leading zero", 3, board(3, [](MapData& m) { m.drawCardList = {"07#5"}; }),
       "stock entry \"07#5\"", "never matches"},
      {"two entries for one position", 3,
       board(3,
             [](MapData& m) {
               m.drawCardList = {"2#5", "2#6"};
             }),
       "stock entry \"2#6\"", "second entry"},
      {"stock value that is no card", 3, board(3, [](MapData& m) { m.drawCardList = {"2#60"}; }),
       "stock entry \"2#60\"", "not a card"},
      {"stock position past the stock", 3, board(3, [](MapData& m) { m.drawCardList = {"10#5"}; }),
       "stock entry \"10#5\"", "never dealt"},
      {"stock size on an early level", 3, board(3, [](MapData& m) { m.drawCardSize = 0; }), "drawCardSize",
       "must be 1 to 20"},
      {"kind before its guide", 20, board(20, [](MapData& m) { m.gameCardList[1].specialType = Wild; }), "card 1",
       "before level 50"},
      {"stock wild before its guide", 20, board(20, [](MapData& m) { m.drawCardList = {"1#100"}; }),
       "stock entry \"1#100\"", "before level 50"},
      {"frozen card without hammer", kFrozenLevel,
       board(kFrozenLevel, [](MapData& m) { m.gameCardList[1].specialType = Normal; }), "card 5",
       "needs 1 hammer blow"},
      {"hammer with nothing to break", kFrozenLevel,
       board(kFrozenLevel, [](MapData& m) { m.gameCardList[5].specialType = Normal; }), "card 1", "2 hammers for 1"},
      {"hammer under the frozen card it should free", kFrozenLevel,
       board(kFrozenLevel,
             [](MapData& m) {
               // The only frozen card lies on the only hammer.
               m.gameCardList = {card(0, 0, 100, {1}, Hammer, 0, 0), card(1, 0, 30, {}, Ice, 4, 1), card(2, 200, 0)};
             }),
       "card 0", "spent on nothing"},
      {"hammer open before any frozen card", kFrozenLevel,
       board(kFrozenLevel,
             [](MapData& m) {
               // Opens at the deal, before the frozen card (lower index), and waits for ever.
               m.gameCardList = {card(0, -200, 0, {}, Hammer, 0, 0), card(1, 200, 0, {}, Ice, 4, 1)};
             }),
       "card 0", "spent on nothing"},
      {"frees that wait for each other", kFrozenLevel,
       board(kFrozenLevel,
             [](MapData& m) {
               // Each frozen card lies on the hammer the other one needs.
               m.gameCardList = {card(0, -200, 100, {2}, Hammer, 0, 0), card(1, 200, 100, {3}, Hammer, 0, 0),
                                 card(2, -200, 30, {}, Ice, 4, 1), card(3, 200, 30, {}, Ice, 9, 2)};
             }),
       "", "no order of plays"},
      {"empty board", 3, board(3, [](MapData& m) { m.gameCardList.clear(); }), "", "no cards"},
  };
  for (const Case& c : cases) {
    const auto problems = checkLevel(c.level, c.make(), "map.json");
    EXPECT_TRUE(mentions(problems, c.where, c.rule)) << c.what << " gave:\n" << all(problems);
  }
}

TEST(LevelChecker, GuidedLevelsNeedTheirCardsWhereTheGuidePoints) {
  // Level 10 with an ordinary board: the double-rank card is missing from its spot.
  EXPECT_TRUE(mentions(checkLevel(10, smallBoard(10), "map10.json"), "", "no card lies at (-190, -129)"));

  // Level 10 with the double-rank card at its spot, open, first in board order, of a rank
  // whose guaranteed card it accepts: sound.
  MapData ten = smallBoard(10);
  ten.gameCardList = withLoose({card(0, -190, -129, {}, Plus + 1, 13, 2), card(1, 100, 100)});
  // The loose bottom row would lie under the bigger double-rank card: lift it to the top.
  for (size_t i = 2; i < ten.gameCardList.size(); ++i) ten.gameCardList[i].position.y = 300;
  EXPECT_EQ(all(checkLevel(10, ten, "map10.json")), "");
  // An ordinary open card before it in board order would be pointed at instead.
  MapData tenBefore = ten;
  std::swap(tenBefore.gameCardList[0], tenBefore.gameCardList[1]);
  tenBefore.gameCardList[0].key = 0;
  tenBefore.gameCardList[1].key = 1;
  tenBefore.gameCardList[0].point = 7;  // guaranteed 8: the 7 plays, the A-and-K card does not
  EXPECT_TRUE(mentions(checkLevel(10, tenBefore, "map10.json"), "", "first playable card"))
      << all(checkLevel(10, tenBefore, "map10.json"));

  // Level 1: the first playable card must lie at step 1_1's spot.
  MapData one = smallBoard(1);
  one.drawCardSize = 2;
  one.drawCardList = {"1#" + std::to_string(cardCode(2, 4) + 1), "0#1"};
  one.gameCardList = {card(0, 41, -111, {1}, Normal, 6, 4), card(1, -56, -111, {}, Normal, 5, 3)};
  EXPECT_EQ(all(checkLevel(1, one, "map1.json")), "");
  one.gameCardList[1].position.x = -40;
  one.gameCardList[0].preCardList = {1};
  EXPECT_TRUE(mentions(checkLevel(1, one, "map1.json"), "card 1", "step 1_1"));

  // Level 2: the gold meter fills after six plays in a row, whatever the player taps.
  MapData two = smallBoard(2);
  two.drawCardList = {"9#" + std::to_string(cardCode(2, 4) + 1)};  // first waste: a 4
  two.gameCardList.clear();
  const float spots[7][2] = {{-260, 250}, {-156, 250}, {-52, 250}, {52, 250}, {156, 250}, {260, 250}, {0, -100}};
  for (int r = 5; r <= 11; ++r)
    two.gameCardList.push_back(card(r - 5, spots[r - 5][0], spots[r - 5][1], {}, Normal, r, 3));
  EXPECT_EQ(all(checkLevel(2, two, "map2.json")), "");
  two.gameCardList[3].point = 12;  // no 8: the run stops after 5, 6, 7
  two.gameCardList[3].color = 1;
  EXPECT_TRUE(mentions(checkLevel(2, two, "map2.json"), "", "leaves no match after 3 plays"))
      << all(checkLevel(2, two, "map2.json"));

  // Level 30: the frozen card at its spot, and the hammer the guide sends the player to find.
  MapData thirty = smallBoard(30);
  thirty.gameCardList =
      withLoose({card(0, 200, 100, {1}, Hammer, 0, 0), card(1, 200, 30), card(2, -89, 161, {}, Ice, 6, 1)});
  EXPECT_EQ(all(checkLevel(30, thirty, "map30.json")), "");
  thirty.gameCardList[1].position.x = -250;  // the hammer lies open from the deal
  thirty.gameCardList[0].preCardList.clear();
  EXPECT_TRUE(mentions(checkLevel(30, thirty, "map30.json"), "", "hidden hammer"));

  // Level 5: the wild tip says no open card plays on the first waste card.
  MapData five = smallBoard(5);
  five.gameCardList[1].point = 8;
  five.gameCardList[1].color = 1;
  five.gameCardList[2].point = 12;
  five.gameCardList[2].color = 1;
  five.drawCardList = {"9#" + std::to_string(cardCode(2, 3) + 1)};  // a 3: neither 8 nor Q plays
  EXPECT_EQ(all(checkLevel(5, five, "map5.json")), "");
  five.drawCardList = {"9#" + std::to_string(cardCode(2, 9) + 1)};  // a 9: the 8 plays
  EXPECT_TRUE(mentions(checkLevel(5, five, "map5.json"), "card 1", "wild tip"));

  // Level 15: a +2 card must turn early, under at most two cards open from the start.
  MapData fifteen = smallBoard(15);
  fifteen.gameCardList[0].specialType = Give;
  EXPECT_EQ(all(checkLevel(15, fifteen, "map15.json")), "");
  fifteen.gameCardList[0].specialType = Normal;
  EXPECT_TRUE(mentions(checkLevel(15, fifteen, "map15.json"), "", "no +2 card"));

  // Level 50: the card at the spot must be a wild card.
  MapData fifty = smallBoard(50);
  fifty.gameCardList = withLoose({card(0, -13, 289)});
  EXPECT_TRUE(mentions(checkLevel(50, fifty, "map50.json"), "card 0", "but it is"));
  fifty.gameCardList[0].specialType = Wild;
  EXPECT_EQ(all(checkLevel(50, fifty, "map50.json")), "");
}

TEST(LevelChecker, BrokenTextIsOneProblemNamingTheFile) {
  const auto problems = checkLevelText(3, "{\"gameCardList\": [", "Maps/map3.json");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line().rfind("Maps/map3.json: not a level file", 0), 0u) << problems[0].line();
  const auto typed = checkLevelText(3, R"({"gameCardList":[{"key":0,"point":"seven"}]})", "Maps/map3.json");
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_NE(typed[0].rule.find("gameCardList[0].point"), std::string::npos) << typed[0].rule;
  // A problem line names file, card and rule.
  EXPECT_EQ((Problem{"Maps/map9.json", "card 4", "key is 5"}).line(), "Maps/map9.json: card 4: key is 5");
}

TEST(PageChecker, EachBrokenPageRuleIsCaught) {
  auto page = [](int index) {
    LvDataList l;
    const MapPage& p = kMapPages[static_cast<size_t>(index)];
    for (int k = 0; k < p.levelCount(); ++k) {
      LvData d;
      d.lv = p.startLv() + k + 1;
      d.rewardType = k + 1 == p.levelCount() ? kRewardChest : 0;
      l.list.push_back(d);
    }
    return l;
  };
  EXPECT_TRUE(checkPage(0, page(0), "p").empty());
  EXPECT_TRUE(checkPage(14, page(14), "p").empty());
  struct Case {
    const char* what;
    int index;
    std::function<void(LvDataList&)> change;
    const char* where;
    const char* rule;
  };
  const Case cases[] = {
      {"one record short", 1, [](LvDataList& l) { l.list.pop_back(); }, "", "holds 30 records"},
      {"no chest at the end", 2, [](LvDataList& l) { l.list.back().rewardType = 1; }, "record 30", "end-of-page chest"},
      {"chest in the middle", 0, [](LvDataList& l) { l.list[5].rewardType = kRewardChest; }, "record 5", "too early"},
      {"unknown reward", 0, [](LvDataList& l) { l.list[3].rewardType = 7; }, "record 3", "not a reward kind"},
      {"wrong level number", 3, [](LvDataList& l) { l.list[2].lv = 5; }, "record 2", "lv is 5"},
      {"difficulty out of range", 4, [](LvDataList& l) { l.list[2].difficulty = 2; }, "record 2", "not 0 or 1"},
      {"reward that is never paid", 5, [](LvDataList& l) { l.list[0].rewardType = 2; }, "record 0", "never paid"},
  };
  for (const Case& c : cases) {
    LvDataList l = page(c.index);
    c.change(l);
    EXPECT_TRUE(mentions(checkPage(c.index, l, "p"), c.where, c.rule)) << c.what << " gave:\n"
                                                                       << all(checkPage(c.index, l, "p"));
  }
  EXPECT_TRUE(mentions(checkPageText(0, "{\"list\": 3}", "p"), "", "not a page file"));
}

TEST(CatalogueChecker, EachBrokenCatalogueRuleIsCaught) {
  auto catalogue = [](int count, int badId, int badTarget) {
    std::string s = "{\"task\":[";
    for (int k = 0; k < count; ++k) {
      const int id = k == badId ? 99 : k + 1;
      const int target = k == badTarget ? 0 : 10;
      s += (k ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
           ",\"name\":\"m\",\"detail\":\"\",\"normal\":" + std::to_string(target) + ",\"without\":0}";
    }
    return s + "]}";
  };
  EXPECT_TRUE(checkTaskConfigText(catalogue(13, -1, -1), "t").empty());
  EXPECT_TRUE(mentions(checkTaskConfigText(catalogue(12, -1, -1), "t"), "", "holds 12 missions"));
  EXPECT_TRUE(mentions(checkTaskConfigText(catalogue(13, 5, -1), "t"), "entry 5", "position + 1 (6)"));
  EXPECT_TRUE(mentions(checkTaskConfigText(catalogue(13, -1, 9), "t"), "entry 9", "above 0"));
  EXPECT_TRUE(mentions(checkTaskConfigText("[]", "t"), "", "not a mission catalogue"));
  // A title's count follows the target; "+5" names a tool.
  std::string named = catalogue(13, -1, -1);
  named.replace(named.find("\"name\":\"m\""), 10, "\"name\":\"Win 12 rounds\"");
  EXPECT_TRUE(mentions(checkTaskConfigText(named, "t"), "entry 0", "the name says 12"));
  named.replace(named.find("Win 12 rounds"), 13, "Use +5 Cards 10 times");
  EXPECT_TRUE(checkTaskConfigText(named, "t").empty());
}

TEST(CommittedContent, PassesTheChecker) {
  const AssetsReport report = checkAssets(std::filesystem::path(TARNVALE_SOURCE_DIR) / "assets");
  EXPECT_EQ(report.levelsChecked, kLevelCount);
  EXPECT_EQ(report.pagesChecked, static_cast<int>(kMapPages.size()));
  EXPECT_EQ(all(report.problems), "");
}

}  // namespace
