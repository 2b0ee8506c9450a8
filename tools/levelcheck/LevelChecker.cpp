/*
 * Checks level files, map pages and the mission catalogue against the game's rules and collects
 * every finding as a Problem. The text entry points parse first and hand the result to the checks,
 * which append through a shared Sink and mostly carry on after a finding. For a level the order
 * matters: checks that follow covering links run after the links have proved sound and free of
 * cycles. The guided-level checks then replay the opening plays to see which card the guide would
 * point at. checkAssets() runs all of this over a whole assets folder and also compares
 * neighbouring pages.
 */
#include "tools/levelcheck/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "engine/resources/Resources.h"
#include "game/missions/TaskManager.h"
#include "game/table/CardTypes.h"
#include "game/table/LevelRules.h"
#include "game/table/TableRules.h"
#include "tools/levelcheck/BoardFacts.h"
#include "tools/levelcheck/CoverGeometry.h"

namespace tarnvale::content {
namespace {

// Sections: small helpers; board structure; picture; stock; frozen cards and hammers;
// guided levels; kinds before their guide; pages; catalogue; the whole assets folder.

std::string cardWhere(size_t i) { return "card " + std::to_string(i); }

std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Gives a spot in the same number format as the card positions in the messages, so the two can be
// compared by eye.
std::string spotText(const Spot& s) { return "(" + fmt(s.x) + ", " + fmt(s.y) + ")"; }

// Double-rank kinds get their number after the name so that a message tells them apart. A kind
// that level files may not use is shown by number alone.
std::string kindName(int kind) {
  const CardKind& k = cardKind(kind);
  if (isPlusKind(kind)) return std::string(k.name) + " " + std::to_string(kind);
  if (!k.inLevelFiles) return "kind " + std::to_string(kind);
  return k.name;
}

// Holds references, so the file name and the problem list must outlive it. Problems come out in
// the order in which the checks ran.
struct Sink {
  const std::string& file;
  std::vector<Problem>& out;
  void add(std::string where, std::string rule) { out.push_back({file, std::move(where), std::move(rule)}); }
};

// The tolerance applies to each axis on its own, so the accepted area is a square. For a spot at x
// = -56 with tolerance 0.5, a card at -55.5 fits and one at -55.4 does not.
bool nearSpot(const CardData& c, const Spot& s) {
  return std::fabs(c.position.x - s.x) <= kSpotTolerance && std::fabs(c.position.y - s.y) <= kSpotTolerance;
}

std::optional<size_t> cardAtSpot(const MapData& map, const Spot& s) {
  // The topmost card wins, as a tap would.
  for (size_t i = map.gameCardList.size(); i-- > 0;)
    if (nearSpot(map.gameCardList[i], s)) return i;
  return std::nullopt;
}

// ---- board structure ------------------------------------------------------------------

// The numbers every level must keep are the game's own rules (the round refuses a level
// that breaks them); the checker adds the fixed-card rules. Returns false when the links
// are too broken for the checks that walk them.
bool checkStructure(int level, const MapData& map, Sink& sink) {
  // The shared faults are copied first, so they stand ahead of the checker's own findings for the
  // level.
  const LevelFaults shared = levelFaults(level, map);
  for (const LevelFault& f : shared.faults) sink.add(f.where, f.rule);
  std::map<int, size_t> fixedCards;
  for (size_t i = 0; i < map.gameCardList.size(); ++i) {
    const CardData& c = map.gameCardList[i];
    // Only ordinary cards with both a suit and a rank go on to the duplicate test. Of those
    // skipped, the one reported here is an ordinary card that has a valid rank but suit 0.
    if (c.color < 1 || c.color > 4 || c.specialType != CardSpecial::Normal || c.point < 1 || c.point > 13) {
      if (c.color == 0 && c.specialType == CardSpecial::Normal && c.point >= 1 && c.point <= 13)
        sink.add(cardWhere(i), "a fixed ordinary card needs a suit 1 to 4; the round would deal a random card");
      continue;
    }
    const int code = cardCode(c.color, c.point);
    // emplace() keeps the first holder of a code, so each repeat is reported against that one. If
    // cards 4, 9 and 12 share a suit and rank, both 9 and 12 are said to be the same as card 4.
    auto [it, fresh] = fixedCards.emplace(code, i);
    if (!fresh)
      sink.add(cardWhere(i),
               "is the same card as card " + std::to_string(it->second) + "; the round deals it a random card instead");
  }
  return shared.linksSound;
}

// A cycle of covering links keeps every card on it face down for ever.
bool checkNoCycle(const std::vector<std::vector<int>>& covers, Sink& sink) {
  // A depth-first walk with its own stack: the cards in state 1 are exactly those on the stack, so
  // meeting one of them again means that the path has closed on itself.
  const size_t n = covers.size();
  std::vector<int> state(n, 0);  // 0 unseen, 1 on the current path, 2 done
  for (size_t root = 0; root < n; ++root) {
    if (state[root]) continue;
    std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
    state[root] = 1;
    while (!stack.empty()) {
      auto& [card, next] = stack.back();
      if (next == covers[card].size()) {
        state[card] = 2;
        stack.pop_back();
        continue;
      }
      // The position is advanced before the push below, because push_back() may move the stack's
      // storage and leave the references card and next dangling.
      const size_t up = static_cast<size_t>(covers[card][next++]);
      if (state[up] == 1) {
        // The stack may begin with cards that merely lead to the cycle, so the path starts at the
        // repeated card. With 3, 5, 8 on the stack and 5 covering 8, the text reads "5 -> 8 -> 5"
        // and leaves out 3.
        std::string path;
        bool onCycle = false;
        for (const auto& entry : stack) {
          onCycle = onCycle || entry.first == up;
          if (onCycle) path += std::to_string(entry.first) + " -> ";
        }
        sink.add(cardWhere(up), "covering links form a cycle (" + path + std::to_string(up) +
                                    "), so none of these cards can ever turn face up");
        // One cycle is enough to stop: the walk ends here, and checkLevel() skips the checks that
        // need an order among the cards.
        return false;
      }
      if (state[up] == 0) {
        state[up] = 1;
        stack.push_back({up, 0});
      }
    }
  }
  return true;
}

// ---- picture --------------------------------------------------------------------------

void checkPicture(const MapData& map, Sink& sink) {
  // Each picture list holds indices above the card's own, in increasing order; the binary search
  // further down relies on that order.
  const auto picture = coverListsFromPicture(map.gameCardList);
  for (size_t i = 0; i < map.gameCardList.size(); ++i) {
    const CardData& c = map.gameCardList[i];
    if (!insideTable(cardOutline(c)))
      sink.add(cardWhere(i), "lies partly outside the table area (at " + fmt(c.position.x) + ", " + fmt(c.position.y) +
                                 ", turned " + fmt(c.rotate) + ")");
    // The set drops repeated entries, and zeros are left out. Nothing is lost by that, since card
    // 0 is drawn lowest and so cannot appear in a picture list.
    std::set<int32_t> listed;
    for (int32_t j : c.preCardList)
      if (j != 0) listed.insert(j);
    // The two loops compare the lists in both directions: first covers that the file leaves out,
    // then covers that it names without the picture showing them.
    for (int32_t j : picture[i])
      if (!listed.count(j))
        sink.add(cardWhere(i),
                 "card " + std::to_string(j) + " lies over it in the picture but is not in its preCardList");
    for (int32_t j : listed)
      if (!std::binary_search(picture[i].begin(), picture[i].end(), j))
        sink.add(cardWhere(i), "preCardList names card " + std::to_string(j) +
                                   (j < static_cast<int32_t>(i) ? ", which is drawn below it"
                                                                : ", which does not lie over it in the picture"));
  }
}

// ---- stock ----------------------------------------------------------------------------

bool canonicalPosition(const std::string& key) {
  // Stock positions are looked up by the text that std::to_string() gives, so "7" can match and
  // "07" cannot, while a lone "0" is fine. The limit of three digits also keeps the later
  // std::stoi() from throwing.
  if (key.empty() || key.size() > 3) return false;
  if (key.size() > 1 && key[0] == '0') return false;
  return std::all_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The stock size and the entries' values are checked with the game's rules (checkStructure).
void checkStock(int level, const MapData& map, Sink& sink) {
  const StockRange range = stockRange(level, map);
  // The smallest size is tested because a single possible deal without cards is already a fault,
  // even if larger deals would be fine.
  if (range.smallest < 1) sink.add("stock", "the round can deal an empty stock, with no first waste card");
  std::set<std::string> keys;
  for (const std::string& text : map.drawCardList) {
    const std::string where = "stock entry \"" + text + "\"";
    std::string error;
    auto entry = parseStockEntry(text, &error);
    if (!entry) continue;  // reported with the game's rules
    if (!canonicalPosition(entry->key)) {
      sink.add(where, "position \"" + entry->key + "\" is not written as a plain decimal number and never matches");
      continue;
    }
    // A repeated position is reported once, as a repeat, and skips the range test, which its first
    // entry has already gone through.
    if (!keys.insert(entry->key).second) {
      sink.add(where, "a second entry for stock position " + entry->key);
      continue;
    }
    // Positions count from 0, so with a largest stock of 20 the last one that can be dealt is 19,
    // and an entry for 20 is reported.
    if (std::stoi(entry->key) >= range.largest)
      sink.add(where, "position " + entry->key + " is never dealt: the stock holds at most " +
                          std::to_string(range.largest) + " cards on this level");
  }
}

// ---- frozen cards and hammers ---------------------------------------------------------

bool subsetOf(const std::vector<bool>& a, const std::vector<bool>& b) {
  // Both rows come from the same cardsAbove() table and so have equal length; b must not be
  // shorter than a.
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k] && !b[k]) return false;
  return true;
}

// Whether hammer h can turn face up at a moment when frozen card f lies face up (or, for a
// double-frozen card, when f turning face up would use the waiting hammer).
bool hammerCanReach(size_t h, size_t f, int frozenKind, const std::vector<std::vector<bool>>& above) {
  // If one of the two lies anywhere above the other, it has to leave before the lower one can
  // turn, so they are never face up together.
  if (above[f][h] || above[h][f]) return false;
  // The turning of a double-frozen card calls a waiting hammer, so either of the two may turn
  // first.
  if (frozenKind == CardSpecial::Ice_Double) return true;
  // Plain ice: f must be able to turn before h does. When everything over h also lies over
  // f, h turns first (or in the same moment, and then the lower index turns first).
  if (!subsetOf(above[h], above[f])) return true;
  // With equal sets both are uncovered in the same moment and turn in board order. A frozen card 6
  // is up in time for hammer 9, but hammer 6 would turn before frozen card 9 and find nothing.
  return above[h] == above[f] && f < h;
}

void checkFrozen(const MapData& map, const std::vector<std::vector<int>>& covers, Sink& sink) {
  std::vector<size_t> hammers, frozen;
  int blows = 0;
  for (size_t i = 0; i < map.gameCardList.size(); ++i) {
    const int kind = map.gameCardList[i].specialType;
    if (kind == CardSpecial::Hammer) hammers.push_back(i);
    if (isFrozenKind(kind)) {
      frozen.push_back(i);
      blows += blowsNeeded(kind);
    }
  }
  // Boards with neither kind are done here, which saves building the table of cards above each
  // other.
  if (hammers.empty() && frozen.empty()) return;
  const auto above = cardsAbove(covers);

  // Reported against the last hammer in board order, although any of them may be the one left
  // over. With 3 hammers and one card that needs 2 blows, one hammer stays.
  if (static_cast<int>(hammers.size()) > blows)
    sink.add(cardWhere(hammers.back()), "the board has " + std::to_string(hammers.size()) + " hammers for " +
                                            std::to_string(blows) +
                                            " hammer blows; a hammer with no frozen card left never leaves the board");

  // From here on hammers and frozen cards go by their place in the two lists, not by board index:
  // reach[a] holds places in frozen, and hammers[a] or frozen[b] leads back to the card.
  std::vector<std::vector<size_t>> reach(hammers.size());
  for (size_t a = 0; a < hammers.size(); ++a) {
    for (size_t b = 0; b < frozen.size(); ++b)
      if (hammerCanReach(hammers[a], frozen[b], map.gameCardList[frozen[b]].specialType, above)) reach[a].push_back(b);
    if (reach[a].empty())
      sink.add(cardWhere(hammers[a]), frozen.empty()
                                          ? "hammer on a board without frozen cards never leaves the board"
                                          : "this hammer can only turn face up while no frozen card it could break "
                                            "is face up, so it is spent on nothing and stays on the board");
  }

  // Each blow needs its own hammer: match hammers to the blows of the frozen cards.
  std::vector<int> served(frozen.size(), 0);
  // owner[a] is the place in frozen of the card that hammer a is assigned to, or -1 while the
  // hammer is free.
  std::vector<int> owner(hammers.size(), -1);
  std::vector<std::vector<size_t>> servedBy(frozen.size());
  // Finds one more hammer for frozen card f, moving earlier assignments if need be. Say hammer 0
  // reaches cards 0 and 1 while hammer 1 reaches only card 0. Card 0 takes hammer 0 first; when
  // card 1 asks for it, card 0 is moved to hammer 1 and card 1 gets hammer 0.
  std::function<bool(size_t, std::vector<bool>&)> augment = [&](size_t f, std::vector<bool>& seen) -> bool {
    for (size_t a = 0; a < hammers.size(); ++a) {
      if (seen[a] || std::find(reach[a].begin(), reach[a].end(), f) == reach[a].end()) continue;
      seen[a] = true;
      if (owner[a] < 0) {
        owner[a] = static_cast<int>(f);
        return true;
      }
      const size_t other = static_cast<size_t>(owner[a]);
      // The hammer is released while its holder looks for another one. The seen flag keeps the
      // recursion from taking it back, and the old owner is restored when the search fails.
      owner[a] = -1;
      if (augment(other, seen)) {
        owner[a] = static_cast<int>(f);
        return true;
      }
      owner[a] = static_cast<int>(other);
    }
    return false;
  };
  for (size_t b = 0; b < frozen.size(); ++b) {
    const int need = blowsNeeded(map.gameCardList[frozen[b]].specialType);
    for (int k = 0; k < need; ++k) {
      // Each blow is a search of its own and needs fresh flags. A card that needs two blows goes
      // through this twice and ends up with two different hammers. served never has to go down,
      // because a card that gives up a hammer has received another in exchange.
      std::vector<bool> seen(hammers.size(), false);
      if (augment(b, seen)) ++served[b];
    }
  }
  bool matched = true;
  for (size_t b = 0; b < frozen.size(); ++b) {
    const int need = blowsNeeded(map.gameCardList[frozen[b]].specialType);
    if (served[b] < need) {
      matched = false;
      // Counts the hammers that could reach this card at all. If that is more than were served,
      // the shortage comes from other frozen cards that need the same hammers.
      int reachable = 0;
      for (size_t a = 0; a < hammers.size(); ++a)
        if (std::find(reach[a].begin(), reach[a].end(), b) != reach[a].end()) ++reachable;
      sink.add(cardWhere(frozen[b]), "this frozen card needs " + std::to_string(need) + " hammer blow" +
                                         (need > 1 ? "s" : "") + " but only " + std::to_string(served[b]) + " hammer" +
                                         (served[b] == 1 ? "" : "s") + " can be spent on it (" +
                                         std::to_string(reachable) + " can turn face up while it is face up)");
    }
  }
  // Whatever leaves here has been reported already: too many hammers above, too few as an unserved
  // blow. The search for an order is therefore kept for boards whose numbers add up.
  if (!matched || static_cast<int>(hammers.size()) != blows) return;
  for (const auto& r : reach)
    if (r.empty()) return;
  // Every hammer has a frozen card it could reach; now the order: hammers that lie under
  // frozen cards can make the frees depend on each other in a circle.
  int stuck = -1;
  if (!clearableIgnoringRanks(map, covers, &stuck)) {
    // stuck starts at -1 and is clamped so that it can serve as an index in any case.
    const size_t s = static_cast<size_t>(std::max(stuck, 0));
    const bool hammer = map.gameCardList[s].specialType == CardSpecial::Hammer;
    sink.add(cardWhere(s), hammer
                               ? "no order of plays lets this hammer turn face up while a frozen card is free "
                                 "to take its blow"
                               : "no order of plays frees this frozen card: a hammer it needs either turns face up "
                                 "while the card is already under another blow, or lies under cards that wait for it");
  }
}

// ---- guided levels --------------------------------------------------------------------

// The board as the guide sees it: which cards are gone, which are face up.
struct BoardState {
  const MapData& map;
  const std::vector<std::vector<int>>& covers;
  std::vector<bool> gone;

  // Worked out from gone on every call, with no stored state, so a trial play is undone by
  // clearing its flag again.
  bool faceUp(size_t i) const {
    if (gone[i]) return false;
    for (int j : covers[i])
      if (!gone[static_cast<size_t>(j)]) return false;
    return true;
  }
  /// The card the guide points at (the first face-up playable card in board order), or
  /// nullopt with `unsure` set when a card before it may or may not play.
  std::optional<size_t> firstPlayable(const KnownCard& waste, bool& unsure) const {
    unsure = false;
    for (size_t i = 0; i < gone.size(); ++i) {
      if (!faceUp(i)) continue;
      const CardData& c = map.gameCardList[i];
      if (surelyPlaysOn(c, waste)) return i;
      // A card that may match cannot be passed over: if it does match, the guide points at it, and
      // if not, at a later card. The search stops here instead of naming either.
      if (mayPlayOn(c, waste)) {
        unsure = true;
        return std::nullopt;
      }
    }
    return std::nullopt;
  }
};

// Red and black kinds carry their colour in the kind, so a suit of that colour stands in for it: 1
// for red, 2 for black, as in cardOfStockValue(). For other kinds a suit of 0 is kept and means
// that any suit is possible.
KnownCard wasteAfterPlaying(const CardData& c) {
  int color = c.color;
  if (c.specialType == CardSpecial::Red || c.specialType == CardSpecial::Red_Wild) color = 1;
  if (c.specialType == CardSpecial::Black || c.specialType == CardSpecial::Black_Wild) color = 2;
  return {c.specialType, color, c.point};
}

void checkLevel1(const MapData& map, const std::vector<std::vector<int>>& covers, const std::vector<bool>& up,
                 Sink& sink) {
  auto waste = knownFirstWaste(1, map, up);
  if (!waste) {
    sink.add("stock", "the first waste card must be fixed so that the guide's first step points at a known card");
    return;
  }
  BoardState board{map, covers, std::vector<bool>(map.gameCardList.size(), false)};
  const Spot spots[2] = {kLevel1FirstSpot, kLevel1SecondSpot};
  // The second step starts from the board and the waste card that the first one leaves, so a
  // failure in step 1_1 ends the check; judging step 1_2 after it would say nothing useful.
  for (int step = 0; step < 2; ++step) {
    bool unsure = false;
    auto card = board.firstPlayable(*waste, unsure);
    const std::string stepName = step == 0 ? "step 1_1" : "step 1_2";
    if (!card) {
      sink.add("", std::string(unsure ? "a card of random rank may or may not be playable" : "no card is playable") +
                       " when " + stepName + " points at " + spotText(spots[step]));
      return;
    }
    if (!nearSpot(map.gameCardList[*card], spots[step])) {
      sink.add(cardWhere(*card), "is the card " + stepName + " points at, but it lies at (" +
                                     fmt(map.gameCardList[*card].position.x) + ", " +
                                     fmt(map.gameCardList[*card].position.y) + "), not at " + spotText(spots[step]));
      return;
    }
    // Taking the card away can uncover others, and these count as candidates for the next step.
    board.gone[*card] = true;
    waste = wasteAfterPlaying(map.gameCardList[*card]);
  }
}

void checkLevel2(const MapData& map, const std::vector<std::vector<int>>& covers, const std::vector<bool>& up,
                 Sink& sink) {
  // The number of plays comes from the game's own combo table, so the check follows when the
  // meter's length changes there.
  const int need = hitKindInfo(2).need;
  auto waste = knownFirstWaste(2, map, up);
  if (!waste) {
    sink.add("stock", "the first waste card must be known so that the combo the guide explains can be built");
    return;
  }
  BoardState board{map, covers, std::vector<bool>(map.gameCardList.size(), false)};
  std::string failure;
  // Whatever playable card the player taps, the next play must be there until the meter fills.
  std::function<bool(const KnownCard&, int)> runHolds = [&](const KnownCard& w, int played) -> bool {
    if (played >= need) return true;
    bool any = false;
    for (size_t i = 0; i < board.gone.size(); ++i) {
      if (!board.faceUp(i)) continue;
      const CardData& c = map.gameCardList[i];
      if (!mayPlayOn(c, w)) continue;
      // A card of random rank may match in one round and not in another, so no promise about the
      // combo can rest on it.
      if (!surelyPlaysOn(c, w)) {
        failure = "card " + std::to_string(i) + " has a random rank inside the opening combo";
        return false;
      }
      any = true;
      // The card is taken off for the branch and put back before the next candidate is tried, so
      // that every branch starts from the same board.
      board.gone[i] = true;
      const bool ok = runHolds(wasteAfterPlaying(c), played + 1);
      board.gone[i] = false;
      if (!ok) return false;
    }
    // Set where a branch ends. The callers return false at once without touching it, so the
    // message describes the point where play broke off.
    if (!any) failure = "a way of playing leaves no match after " + std::to_string(played) + " plays";
    return any;
  };
  if (!runHolds(*waste, 0))
    sink.add("", "the guide's combo needs " + std::to_string(need) + " plays in a row from the first waste card, but " +
                     failure);
}

void checkLevel5(const MapData& map, const std::vector<bool>& up, Sink& sink) {
  auto waste = knownFirstWaste(5, map, up);
  if (!waste) {
    sink.add("stock", "the first waste card must be fixed: the wild tip says that nothing plays on it");
    return;
  }
  // The test is mayPlayOn(), not surelyPlaysOn(): a card that matches in some deals is enough to
  // make the tip wrong. Every such card is reported, not just the first.
  for (size_t i = 0; i < map.gameCardList.size(); ++i)
    if (up[i] && mayPlayOn(map.gameCardList[i], *waste))
      sink.add(cardWhere(i), "can be played on the first waste card, but the wild tip says there is no match");
}

void checkLevel15(const MapData& map, const std::vector<std::vector<int>>& covers, const std::vector<bool>& up,
                  Sink& sink) {
  bool anyGive = false;
  for (size_t i = 0; i < map.gameCardList.size(); ++i) {
    if (map.gameCardList[i].specialType != CardSpecial::Give) continue;
    anyGive = true;
    // One suitable card settles the check. A +2 card without covers passes as well, since all_of()
    // is true for an empty list; with two covers, both must be face up from the start.
    if (covers[i].size() <= 2 &&
        std::all_of(covers[i].begin(), covers[i].end(), [&](int j) { return up[static_cast<size_t>(j)]; }))
      return;
  }
  sink.add("", anyGive ? "no +2 card turns face up early (under at most two cards that are face up from the start) "
                         "for the +2 tip"
                       : "the board has no +2 card for the +2 tip");
}

bool guidedKindFits(int level, int kind) {
  using namespace CardSpecial;
  // A guided level without a case here falls to the default and every card on its spot is refused,
  // so a new entry in kGuidedCards needs a case as well.
  switch (level) {
    case 10: return kind == Plus + 1 || kind == Plus + 4;
    case 30: return isFrozenKind(kind);
    case 50: return kind == Wild;
    case 70: return kind == Red || kind == Black;
    case 90: return kind == Red_Wild || kind == Black_Wild;
    default: return false;
  }
}

void checkGuidedCard(const GuidedCard& guide, const MapData& map, const std::vector<std::vector<int>>& covers,
                     const std::vector<bool>& up, Sink& sink) {
  // The tests build on each other: a card at the spot, then its kind, then its face. Each one
  // returns on failure, so a wrong card is not also blamed for being covered.
  auto at = cardAtSpot(map, guide.spot);
  if (!at) {
    sink.add("", "no card lies at " + spotText(guide.spot) + ", where the guide shows " + guide.what);
    return;
  }
  const size_t i = *at;
  const CardData& c = map.gameCardList[i];
  if (!guidedKindFits(guide.level, c.specialType)) {
    sink.add(cardWhere(i),
             "lies where the guide shows " + std::string(guide.what) + ", but it is a " + kindName(c.specialType));
    return;
  }
  if (!up[i]) {
    sink.add(cardWhere(i), std::string(guide.what) + " is covered when the round opens, so the guide shows a back");
    return;
  }
  if (guide.level == 10) {
    auto waste = knownFirstWaste(10, map, up);
    if (!waste) {
      sink.add("stock", "the first waste card is not known, so the guide may not point at " + std::string(guide.what));
      return;
    }
    BoardState board{map, covers, std::vector<bool>(map.gameCardList.size(), false)};
    bool unsure = false;
    auto first = board.firstPlayable(*waste, unsure);
    // Being playable is not enough, because an earlier card that also matches would draw the guide
    // to itself. When a random rank leaves the answer open, first is empty and the guided card is
    // reported instead.
    if (!first || *first != i)
      sink.add(cardWhere(first ? *first : i),
               first ? "is the first playable card, so the guide points at it instead of " + std::string(guide.what)
                     : std::string(guide.what) + " is not sure to be the first playable card on the first waste card");
  }
  if (guide.level == 30) {
    // One hammer that starts face down is enough; others may be face up.
    bool hidden = false;
    for (size_t h = 0; h < map.gameCardList.size(); ++h)
      hidden = hidden || (map.gameCardList[h].specialType == CardSpecial::Hammer && !up[h]);
    if (!hidden) sink.add("", "the guide asks the player to find a hidden hammer, but no hammer starts face down");
  }
}

// ---- kinds before their guide ---------------------------------------------------------

void checkKindsTaught(int level, const MapData& map, Sink& sink) {
  for (size_t i = 0; i < map.gameCardList.size(); ++i) {
    const int kind = map.gameCardList[i].specialType;
    // Kinds without a guide give 0 and so pass on every level. The comparison is strict: a kind
    // taught on level 30 is reported on level 29 and accepted on level 30 itself.
    const int taught = teachingLevel(kind);
    if (taught > level)
      sink.add(cardWhere(i),
               "a " + kindName(kind) + " before level " + std::to_string(taught) + ", whose guide introduces it");
  }
  for (const std::string& text : map.drawCardList) {
    auto entry = parseStockEntry(text);
    if (!entry) continue;
    // Only the three wild values stand for a kind that may have a guide; any other stock value
    // counts as an ordinary card.
    const int kind = entry->value == kStockWild        ? CardSpecial::Wild
                     : entry->value == kStockRedWild   ? CardSpecial::Red_Wild
                     : entry->value == kStockBlackWild ? CardSpecial::Black_Wild
                                                       : CardSpecial::Normal;
    const int taught = teachingLevel(kind);
    if (taught > level)
      sink.add("stock entry \"" + text + "\"",
               "a " + kindName(kind) + " before level " + std::to_string(taught) + ", whose guide introduces it");
  }
}

// ---- pages ----------------------------------------------------------------------------

std::string recordWhere(size_t k) { return "record " + std::to_string(k); }

}  // namespace

std::string Problem::line() const {
  // The place is left out when empty, so a finding about a whole file reads "file: rule" and one
  // about a card "file: card 4: rule".
  std::string s = file;
  if (!where.empty()) s += ": " + where;
  return s + ": " + rule;
}

std::vector<Problem> checkLevelText(int level, std::string_view text, const std::string& file) {
  std::string error;
  auto map = parseMapData(text, &error);
  // Without a parsed map there is nothing further to check, so the parser's error is the one
  // problem returned.
  if (!map) return {Problem{file, "", "not a level file: " + error}};
  return checkLevel(level, *map, file);
}

std::vector<Problem> checkLevel(int level, const MapData& map, const std::string& file) {
  std::vector<Problem> out;
  Sink sink{file, out};
  // The later checks go by the level passed in, not by the number in the file, so a wrong number
  // does not switch on another level's guide checks.
  if (map.level != level)
    sink.add("level", "\"level\" is " + std::to_string(map.level) + ", not the file's level " + std::to_string(level));
  if (map.gameCardList.empty()) {
    sink.add("", "the board has no cards");
    return out;
  }
  // The result is kept and acted on later, because the stock and the taught kinds can be judged
  // without following any link and should be reported even when the links are broken.
  const bool linksSound = checkStructure(level, map, sink);
  checkStock(level, map, sink);
  checkKindsTaught(level, map, sink);
  if (!linksSound) return out;
  const auto covers = coveringCards(map);
  // This has to come before checkFrozen(), since cardsAbove() assumes links without a cycle, and
  // before the guide checks, which wait for covers to leave.
  if (!checkNoCycle(covers, sink)) return out;
  checkPicture(map, sink);
  checkFrozen(map, covers, sink);
  const auto up = faceUpAtStart(covers);
  if (level == 1) checkLevel1(map, covers, up, sink);
  if (level == 2) checkLevel2(map, covers, up, sink);
  if (level == 5) checkLevel5(map, up, sink);
  if (level == 15) checkLevel15(map, covers, up, sink);
  for (const GuidedCard& guide : kGuidedCards)
    if (guide.level == level) checkGuidedCard(guide, map, covers, up, sink);
  return out;
}

std::vector<Problem> checkPageText(int pageIndex, std::string_view text, const std::string& file) {
  std::string error;
  auto page = parseLvDataList(text, &error);
  if (!page) return {Problem{file, "", "not a page file: " + error}};
  return checkPage(pageIndex, *page, file);
}

std::vector<Problem> checkPage(int pageIndex, const LvDataList& page, const std::string& file) {
  std::vector<Problem> out;
  Sink sink{file, out};
  // The page index counts from 0, and at() throws std::out_of_range for a page that does not
  // exist.
  const MapPage& info = kMapPages.at(static_cast<size_t>(pageIndex));
  const size_t items = static_cast<size_t>(info.levelCount());
  if (page.list.size() != items)
    sink.add("", "holds " + std::to_string(page.list.size()) + " records; the page shows " + std::to_string(items) +
                     " levels (" + std::to_string(info.first) + " to " + std::to_string(info.last) + ")");
  // Bounded by both counts: surplus records have no level to be compared with, and missing ones
  // cannot be read. The difference itself was reported above.
  for (size_t k = 0; k < page.list.size() && k < items; ++k) {
    const LvData& d = page.list[k];
    const int level = info.startLv() + static_cast<int>(k) + 1;
    if (d.lv != level)
      sink.add(recordWhere(k), "lv is " + std::to_string(d.lv) + ", but the record is level " + std::to_string(level));
    if (d.difficulty != 0 && d.difficulty != 1)
      sink.add(recordWhere(k), "difficulty " + std::to_string(d.difficulty) + " is not 0 or 1 (hard)");
    if (!isKnownReward(d.rewardType))
      sink.add(recordWhere(k), "rewardType " + std::to_string(d.rewardType) + " is not a reward kind (0 to 5, 10)");
    // Last means the last place the page should have, not the last record present. If a page of 20
    // levels holds 18 records, none of them counts as last, and a chest on the eighteenth is
    // reported as too early.
    const bool last = k + 1 == items;
    if (last && d.rewardType != kRewardChest)
      sink.add(recordWhere(k), "the page's last record must carry the end-of-page chest (rewardType 10)");
    if (!last && d.rewardType == kRewardChest)
      sink.add(recordWhere(k), "an end-of-page chest before the page's last record opens the next page too early");
    // The first record of a later page repeats the level that ended the page before. A chest is
    // left out of this test because the one above already covers it.
    if (pageIndex > 0 && k == 0 && d.rewardType > 0 && d.rewardType != kRewardChest)
      sink.add(recordWhere(k), "this level is reached on the page before, so a reward here is never paid");
  }
  return out;
}

std::vector<Problem> checkTaskConfigText(std::string_view text, const std::string& file) {
  std::vector<Problem> out;
  Sink sink{file, out};
  std::string error;
  auto config = parseTaskConfig(text, &error);
  if (!config) {
    sink.add("", "not a mission catalogue: " + error);
    return out;
  }
  // A wrong count does not end the check; the entries that are there are still examined one by
  // one.
  if (config->task.size() != static_cast<size_t>(kMissionKinds))
    sink.add("", "holds " + std::to_string(config->task.size()) + " missions; the game counts " +
                     std::to_string(kMissionKinds) + " kinds, each looked up by its position");
  for (size_t k = 0; k < config->task.size(); ++k) {
    const TaskData& t = config->task[k];
    const std::string where = "entry " + std::to_string(k);
    // Ids count from 1 while positions count from 0, so entry 0 must have id 1.
    if (t.id != static_cast<int32_t>(k) + 1)
      sink.add(where, "id " + std::to_string(t.id) + " must be its position + 1 (" + std::to_string(k + 1) + ")");
    if (t.normal <= 0) sink.add(where, "target (normal) " + std::to_string(t.normal) + " must be above 0");
    if (t.name.empty()) sink.add(where, "has no name to show on its row");
    // A title that names the count ("Win 3 rounds") must name the target it counts to; a
    // number right after "+" is a tool's name ("+5 Cards"), not a count.
    for (size_t at = t.name.find_first_of("0123456789"); at != std::string::npos;
         at = t.name.find_first_of("0123456789", at)) {
      // A number at the very end of the name has no character after it, so the search gives npos
      // and is cut back to the length of the name.
      const size_t end = std::min(t.name.find_first_not_of("0123456789", at), t.name.size());
      if (at > 0 && t.name[at - 1] == '+') {
        // Moves past the tool's number and searches on: in "Use +5 Cards 3 times" the 5 is skipped
        // and the 3 is compared with the target.
        at = end;
        continue;
      }
      const std::string shown = t.name.substr(at, end - at);
      // Compared as text, so a count written with a leading zero does not match its target.
      if (shown != std::to_string(t.normal))
        sink.add(where, "the name says " + shown + " but the target (normal) is " + std::to_string(t.normal));
      // The first number that is not part of a tool's name decides; later ones are not looked at.
      break;
    }
  }
  return out;
}

AssetsReport checkAssets(const std::filesystem::path& assets) {
  AssetsReport report;
  engine::Resources res(assets);
  // Names in the report are relative to the assets folder and use forward slashes on every
  // platform. The path is worked out from its text alone, so this also serves for files that do
  // not exist.
  auto fileName = [&](const std::string& path) {
    const std::filesystem::path p(res.sourceName(path));
    return p.lexically_relative(assets).generic_string();
  };
  // Sets name and counts the file before it looks for it, so a missing file is part of
  // filesChecked. An empty result means that the problem has already been reported and the caller
  // just moves on.
  auto load = [&](const std::string& path, std::string& name) -> std::optional<std::string> {
    name = fileName(path);
    ++report.filesChecked;
    if (!res.hasText(path)) {
      report.problems.push_back({name, "", "missing"});
      return std::nullopt;
    }
    auto text = res.text(path);
    if (!text) report.problems.push_back({name, "", "cannot be read"});
    return text;
  };
  auto append = [&](std::vector<Problem> more) {
    // The list was taken by value, so its strings can be moved into the report instead of copied.
    report.problems.insert(report.problems.end(), std::make_move_iterator(more.begin()),
                           std::make_move_iterator(more.end()));
  };

  for (int level = 1; level <= kLevelCount; ++level) {
    std::string name;
    auto text = load("Maps/map" + std::to_string(level), name);
    ++report.levelsChecked;
    if (text) append(checkLevelText(level, *text, name));
  }

  // Holds the page just before the current one. It is reset when a page is missing or does not
  // parse; otherwise the page after the gap would be compared with one that is not its neighbour.
  std::optional<LvDataList> previous;
  for (size_t p = 0; p < kMapPages.size(); ++p) {
    std::string name;
    auto text = load(std::string("data/") + kMapPages[p].name, name);
    ++report.pagesChecked;
    if (!text) {
      previous.reset();
      continue;
    }
    std::string error;
    auto page = parseLvDataList(*text, &error);
    if (!page) {
      report.problems.push_back({name, "", "not a page file: " + error});
      previous.reset();
      continue;
    }
    append(checkPage(static_cast<int>(p), *page, name));
    // The level that ends one page opens the next; the start button reads its record on
    // either page, so both must agree whether it is hard.
    if (previous && !previous->list.empty() && !page->list.empty() &&
        previous->list.back().difficulty != page->list.front().difficulty)
      report.problems.push_back(
          {name, recordWhere(0),
           "difficulty differs from the same level " + std::to_string(kMapPages[p].first) + " on the page before"});
    // Moved last, since checkPage() and the comparison above still read the page.
    previous = std::move(page);
  }

  std::string name;
  if (auto text = load("taskConfig", name)) append(checkTaskConfigText(*text, name));
  return report;
}

}  // namespace tarnvale::content
