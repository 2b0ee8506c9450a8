/*
 * Checks a parsed level against the limits the round relies on and collects the faults instead of
 * stopping at the first. The board cards are examined first, then the stock size, then the stock
 * entries. Bad covering links also clear `linksSound`, so a caller can tell whether the links may
 * be followed. An empty fault list means the level passed.
 */
#include "game/table/LevelRules.h"

#include <cmath>
#include <set>

#include "game/table/TableRules.h"

namespace tarnvale {
namespace {

std::string cardWhere(size_t i) { return "card " + std::to_string(i); }

}  // namespace

std::string LevelFaults::summary() const {
  if (faults.empty()) return {};
  std::string s = faults.front().where + ": " + faults.front().rule;
  // Three faults give the first one followed by "(and 2 more)".
  if (faults.size() > 1) s += " (and " + std::to_string(faults.size() - 1) + " more)";
  return s;
}

LevelFaults levelFaults(int level, const MapData& map) {
  LevelFaults out;
  auto add = [&](std::string where, std::string rule) { out.faults.push_back({std::move(where), std::move(rule)}); };
  const size_t n = map.gameCardList.size();
  if (n > static_cast<size_t>(kMaxBoardCards))
    add("gameCardList", "the board has " + std::to_string(n) + " cards, more than " + std::to_string(kMaxBoardCards));
  // An oversized board is already reported above, so the loop stops after index 1000 to bound the
  // work and the length of the report.
  for (size_t i = 0; i < n && i <= static_cast<size_t>(kMaxBoardCards); ++i) {
    const CardData& c = map.gameCardList[i];
    if (c.key != static_cast<int32_t>(i))
      add(cardWhere(i), "key is " + std::to_string(c.key) + "; it must equal the card's index");
    if (!isLegalKind(c.specialType))
      add(cardWhere(i), "specialType " + std::to_string(c.specialType) + " is not a card kind");
    if (c.point < 0 || c.point > 13)
      add(cardWhere(i), "point " + std::to_string(c.point) + " is not a rank (1 to 13, or 0 for a random card)");
    if (c.color < 0 || c.color > 4)
      add(cardWhere(i), "color " + std::to_string(c.color) + " is not a suit (1 to 4, or 0 for a random one)");
    if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y) || !std::isfinite(c.rotate))
      add(cardWhere(i), "position and rotate must be finite numbers");
    std::set<int32_t> seen;
    for (int32_t j : c.preCardList) {
      if (j == 0) continue;  // the round skips 0: card 0 lies below every other card
      if (j < 0 || static_cast<size_t>(j) >= n) {
        add(cardWhere(i), "preCardList names card " + std::to_string(j) + ", which is not on the board");
        out.linksSound = false;
      } else if (static_cast<size_t>(j) == i) {
        add(cardWhere(i), "preCardList names the card itself");
        // Any of the three link faults clears the flag, including a self-reference and a repeat,
        // not only an unknown card.
        out.linksSound = false;
      } else if (!seen.insert(j).second) {
        add(cardWhere(i), "preCardList names card " + std::to_string(j) +
                              " twice, so the card would wait for a cover that never leaves");
        out.linksSound = false;
      }
    }
  }
  // Up to level 6 the stock size is read from the file, so it must be at least 1; later levels may
  // leave it at 0.
  const bool sizedByFile = level <= 6;
  if (map.drawCardSize < (sizedByFile ? 1 : 0) || map.drawCardSize > kMaxStock)
    add("drawCardSize", "drawCardSize " + std::to_string(map.drawCardSize) + " must be " + (sizedByFile ? "1" : "0") +
                            " to " + std::to_string(kMaxStock) +
                            (sizedByFile ? " (it is the stock size on this level)" : ""));
  for (const std::string& text : map.drawCardList) {
    const std::string where = "stock entry \"" + text + "\"";
    const auto entry = parseStockEntry(text);
    if (!entry) {
      add(where, "is not \"position#value\"");
      continue;
    }
    const int v = entry->value;
    // A value of 0 passes as well, beside the 52 cards and the three wilds. So "3#52" is accepted
    // and "3#53" is reported.
    if (!(v == 0 || (v >= 1 && v <= 52) || v == kStockWild || v == kStockRedWild || v == kStockBlackWild))
      add(where, "value " + std::to_string(v) + " is not a card (1 to 52) or a wild (100 to 102)");
  }
  return out;
}

}  // namespace tarnvale
