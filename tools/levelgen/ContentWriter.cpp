/*
 * Builds the text of three kinds of content file by joining JSON strings by hand, so that each
 * card, page record or mission takes one line. Each function returns the whole text and leaves
 * writing it to the caller. The level and page writers keep the order of the lists they are given,
 * while the mission catalogue comes from a fixed table.
 */
#include "tools/levelgen/ContentWriter.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace tarnvale::levelgen {
namespace {

// Six significant digits without trailing zeros: 12.5 gives "12.5" and 640.0 gives "640". The
// value must be finite, since JSON has no form for infinity or NaN.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// The keys the round reads; "direction", "group" and the depth "z" are not read and keep
// their defaults.
std::string cardLine(const CardData& c) {
  std::string s = "{\"key\":" + std::to_string(c.key) + ",\"point\":" + std::to_string(c.point) +
                  ",\"specialType\":" + std::to_string(c.specialType) + ",\"color\":" + std::to_string(c.color) +
                  ",\"rotate\":" + number(c.rotate) + ",\"position\":{\"x\":" + number(c.position.x) +
                  ",\"y\":" + number(c.position.y) + "},\"preCardList\":[";
  // The comma goes before every index but the first, so 4 and 7 give "4,7" and an empty list gives
  // "[]".
  for (size_t i = 0; i < c.preCardList.size(); ++i) s += (i ? "," : "") + std::to_string(c.preCardList[i]);
  return s + "]}";
}

}  // namespace

std::string levelFileText(const MapData& map) {
  std::string s = "{\n\"level\": " + std::to_string(map.level) +
                  ",\n\"drawCardSize\": " + std::to_string(map.drawCardSize) + ",\n\"drawCardList\": [";
  // Stock entries go through the JSON library, which adds any quotes and escapes they need.
  for (size_t i = 0; i < map.drawCardList.size(); ++i)
    s += (i ? ", " : "") + nlohmann::json(map.drawCardList[i]).dump();
  s += "],\n\"gameCardList\": [\n";
  // JSON allows no comma after the last card; testing i + 1 also avoids subtracting from an
  // unsigned size.
  for (size_t i = 0; i < map.gameCardList.size(); ++i)
    s += cardLine(map.gameCardList[i]) + (i + 1 < map.gameCardList.size() ? ",\n" : "\n");
  return s + "]\n}\n";
}

std::string pageFileText(const LvDataList& page) {
  std::string s = "{\"list\": [\n";
  for (size_t i = 0; i < page.list.size(); ++i) {
    const LvData& d = page.list[i];
    s += "{\"lv\":" + std::to_string(d.lv) + ",\"difficulty\":" + std::to_string(d.difficulty) +
         ",\"rewardType\":" + std::to_string(d.rewardType) + ",\"num\":" + std::to_string(d.num) + "}" +
         (i + 1 < page.list.size() ? ",\n" : "\n");
  }
  return s + "]}\n";
}

std::string taskConfigText() {
  struct Mission {
    const char* name;  ///< "{n}" stands for the target
    const char* detail;
    int normal;
  };
  // Kind k stands at position k - 1; kind 6 is listed so that the positions hold, though no
  // event counts it and it is never dealt.
  const Mission missions[] = {
      {"Play {n} Diamond cards", "Play ordinary Diamond cards from the board.", 30},
      {"Play {n} Club cards", "Play ordinary Club cards from the board.", 30},
      {"Play {n} Heart cards", "Play ordinary Heart cards from the board.", 30},
      {"Play {n} Spade cards", "Play ordinary Spade cards from the board.", 30},
      {"Use {n} Wild Cards", "Use the wild card tool.", 2},
      {"Reserved", "Not dealt: kept so that every mission stands at its place.", 1},
      {"Collect {n} stars", "Win rounds; every star counts.", 9},
      {"Win {n} rounds", "Clear the board.", 3},
      {"Win {n} rounds with 3 stars", "Clear the board with three stars.", 2},
      {"Earn {n} coins in rounds", "Coins paid at the end of a round.", 500},
      {"Fill the Combo Meter {n} times", "Play cards in a row until the meter is full.", 5},
      {"Use Undo {n} times", "Take back a move.", 3},
      {"Use +5 Cards {n} times", "Add five cards to an empty stock.", 2},
  };
  std::string s = "{\n  \"task\": [\n";
  // Counts from 1 in step with the table, so reordering or removing a row changes the ids after
  // it.
  int id = 1;
  for (const Mission& m : missions) {
    std::string name = m.name;
    // Kind 1 becomes "Play 30 Diamond cards"; a name without the mark, such as "Reserved", stays
    // as it is.
    if (const size_t at = name.find("{n}"); at != std::string::npos) name.replace(at, 3, std::to_string(m.normal));
    // The ordered type keeps keys as inserted; plain json would sort them by name.
    nlohmann::ordered_json e;
    e["id"] = id;
    e["name"] = name;
    e["detail"] = m.detail;
    e["normal"] = m.normal;
    e["without"] = 0;
    s += "    " + e.dump() + (id < static_cast<int>(std::size(missions)) ? ",\n" : "\n");
    ++id;
  }
  return s + "  ]\n}\n";
}

}  // namespace tarnvale::levelgen
