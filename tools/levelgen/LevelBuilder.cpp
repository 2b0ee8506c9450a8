#include "tools/levelgen/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/core/Random.h"
#include "game/table/CardKinds.h"
#include "game/table/CardTypes.h"
#include "game/table/TableRules.h"
#include "tools/levelcheck/BoardFacts.h"
#include "tools/levelcheck/BoardFlow.h"
#include "tools/levelcheck/ContentRules.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelgen/Layouts.h"

namespace tarnvale::levelgen {
namespace {

// Index of the file: the level's features; slots for special cards; the rank design;
// guided levels; one candidate; choosing among candidates; level 1.

using namespace CardSpecial;

uint64_t mix(uint64_t a, uint64_t b) {
  uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  return x;
}

// ---- the level's features -------------------------------------------------------------

struct FeaturePick {
  Feature feature;
  int count;
};

int teachingFeatureLevel(Feature f) { return kindSchedule(f).firstLevel; }

std::vector<FeaturePick> featuresFor(int level, engine::Random& rng) {
  std::vector<FeaturePick> picks;
  // Guided levels show the one kind their guide is about, and nothing else new.
  switch (level) {
    case 10: return {{Feature::PlusAK, 1}};
    case 15: return {{Feature::Give, 1}};
    case 30: return {{Feature::Ice, 1}};
    case 50: return {{Feature::Wild, 1}};
    case 70: return {{Feature::Colour, 1}};
    case 90: return {{Feature::ColourWild, 1}};
    default: break;
  }
  if (level < 10) return picks;
  const int most = level < 50 ? 1 : level < 150 ? 2 : 3;
  // A kind without a guide comes in on its first level for sure.
  for (int f = 0; f < static_cast<int>(Feature::Count); ++f)
    if (teachingFeatureLevel(static_cast<Feature>(f)) == level) picks.push_back({static_cast<Feature>(f), 1});
  std::vector<Feature> order;
  for (int f = 0; f < static_cast<int>(Feature::Count); ++f) order.push_back(static_cast<Feature>(f));
  for (size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[static_cast<size_t>(rng.range(0, static_cast<int>(i)))]);
  for (Feature f : order) {
    if (static_cast<int>(picks.size()) >= most) break;
    const KindSchedule& k = kindSchedule(f);
    if (level <= k.firstLevel) continue;
    const double t = std::min(1.0, (level - k.firstLevel) / 300.0);
    const double share = k.shareAtStart + (k.shareLater - k.shareAtStart) * t;
    if (rng.value01() >= share) continue;
    const int maxCount = k.minCount + static_cast<int>(std::lround((k.maxCountLater - k.minCount) * t));
    picks.push_back({f, rng.rangeInclusive(k.minCount, std::max(k.minCount, maxCount))});
  }
  return picks;
}

// ---- the rank design ------------------------------------------------------------------

int wrapRank(int r) { return ((r - 1) % 13 + 13) % 13 + 1; }

// The double-rank kinds by the pair of ranks they stand for (A-K, Q-K, J-Q): n = 1..3 for
// a black suit, 4..6 for a red one.
int plusKind(int pair, int suit) { return Plus + pair + (isRedColor(suit) ? 3 : 0); }
const int kPairRanks[4][2] = {{0, 0}, {1, 13}, {12, 13}, {11, 12}};

// The waste card as the design follows it; unknown after a draw it cannot foresee.
struct Waste {
  bool known = false;
  CardFace face;
};

// Gives the board its ranks by walking one way of clearing it: runs of neighbouring ranks
// (mostly keeping their direction), each run starting at the first open card in board
// order, where the guaranteed card of the stock points; a new run begins where the player
// will have to draw. Kinds with colour or rank rules (colour cards, coloured wilds,
// double-rank cards) take the variant that carries the run on.
class RankDesigner {
 public:
  RankDesigner(int level, std::vector<CardData>& cards, engine::Random& rng, double meanRun, bool allPairs)
      : level_(level),
        cards_(cards),
        rng_(rng),
        meanRun_(meanRun),
        allPairs_(allPairs),
        n_(cards.size()),
        flow_(kindsOf(cards), content::coveringCards(MapData{1, {}, 0, {}, cards}), level == 15) {
    for (size_t i = 0; i < n_; ++i) {
      fixed_.push_back(cards[i].point > 0);
      if (cards[i].specialType == Normal && cards[i].point > 0) used_.insert(cardCode(cards[i].color, cards[i].point));
    }
  }

  void run() {
    flow_.open();
    int runLeft = 0;
    int dir = rng_.range(0, 2) ? 1 : -1;
    for (size_t guard = 0; guard < 4 * n_ + 8; ++guard) {
      std::vector<int> cands;
      for (int i = 0; i < flow_.size(); ++i)
        if (flow_.playable(i)) cands.push_back(i);
      if (cands.empty()) break;

      int pick = -1;
      bool start = runLeft <= 0 || !waste_.known;
      if (!start) {
        std::vector<int> fits, open;
        for (int c : cands) {
          if (fixed_[static_cast<size_t>(c)]) {
            if (checkPickCard(face(c), waste_.face)) fits.push_back(c);
          } else if (!isArrowKind(flow_.kind(c))) {
            open.push_back(c);
          }
        }
        // A player who sees equal plays most often takes the first one on the board, so the
        // design's way through takes it too, more often than not.
        auto choose = [&](const std::vector<int>& from) {
          return rng_.value01() < 0.6 ? from.front()
                                      : from[static_cast<size_t>(rng_.range(0, static_cast<int>(from.size())))];
        };
        if (!fits.empty()) pick = choose(fits);
        else if (!open.empty()) pick = choose(open);
        else start = true;
      }
      // A new run starts where the guaranteed card points: the first open card in board order.
      if (start) pick = cands.front();
      const size_t p = static_cast<size_t>(pick);

      const bool carries = fixed_[p] ? !start : assign(p, start, dir);
      if (!carries) runLeft = std::max(1, static_cast<int>(std::lround(meanRun_ * (0.4 + 1.2 * rng_.value01()))));
      play(p);
      --runLeft;
      if (!waste_.known) runLeft = 0;
      if (rng_.value01() < 0.2) dir = -dir;
    }
  }

 private:
  static std::vector<int> kindsOf(const std::vector<CardData>& cards) {
    std::vector<int> kinds;
    for (const CardData& c : cards) kinds.push_back(c.specialType);
    return kinds;
  }

  CardFace face(int i) const {
    const CardData& c = cards_[static_cast<size_t>(i)];
    return {flow_.kind(i), c.color, c.point};
  }

  // Chooses kind variant, suit and rank of card p: one that plays on the waste card when the
  // run goes on (the next rank in the run's direction first), any when a run starts.
  // Returns whether the card carries the run on.
  bool assign(size_t p, bool start, int dir) {
    CardData& c = cards_[p];
    const int fileKind = c.specialType;
    const int matchKind = flow_.kind(static_cast<int>(p));
    if (fileKind == Wild || fileKind == Hammer || fileKind == Give || fileKind == Coin || isArrowKind(fileKind)) {
      fixed_[p] = true;
      return !start && fileKind == Wild;
    }
    struct Option {
      int fileKind, matchKind, color, point;
    };
    std::vector<Option> options;
    if (fileKind == Red || fileKind == Black) {
      for (int r = 1; r <= 13; ++r) {
        options.push_back({Red, Red, 1, r});
        options.push_back({Black, Black, 2, r});
      }
    } else if (fileKind == Red_Wild || fileKind == Black_Wild) {
      options.push_back({Red_Wild, Red_Wild, 1, 0});
      options.push_back({Black_Wild, Black_Wild, 2, 0});
    } else if (isPlusKind(fileKind)) {
      for (int pair = 1; pair <= (allPairs_ ? 3 : 1); ++pair)
        for (int suit = 1; suit <= 4; ++suit)
          for (int r : kPairRanks[pair]) options.push_back({plusKind(pair, suit), plusKind(pair, suit), suit, r});
    } else {
      for (int r = 1; r <= 13; ++r)
        for (int suit = 1; suit <= 4; ++suit) {
          if (fileKind == Normal && used_.count(cardCode(suit, r))) continue;
          options.push_back({fileKind, matchKind, suit, r});
        }
    }
    if (options.empty()) return false;  // every card of the ranks is taken: dealt at random
    bool carries = !start;
    if (carries) {
      std::vector<Option> playable;
      for (const Option& o : options)
        if (checkPickCard({o.matchKind, o.color, o.point}, waste_.face)) playable.push_back(o);
      if (playable.empty()) carries = false;
      else options = std::move(playable);
    }
    // Within a run, the next rank along the run's direction comes first, then the rank back;
    // a rank that an open card already shows comes last, so that the player is not left to
    // guess which of two equal cards carries the run on.
    std::set<int> shown;
    for (int i = 0; i < flow_.size(); ++i)
      if (static_cast<size_t>(i) != p && flow_.present(i) && flow_.up(i) && fixed_[static_cast<size_t>(i)] &&
          cards_[static_cast<size_t>(i)].point > 0)
        shown.insert(cards_[static_cast<size_t>(i)].point);
    auto preference = [&](const Option& o) {
      int rank = 2;
      if (carries && waste_.face.point != 0) {
        if (o.point == wrapRank(waste_.face.point + dir)) rank = 0;
        else if (o.point == wrapRank(waste_.face.point - dir)) rank = 1;
      }
      return rank + (shown.count(o.point) ? 3 : 0);
    };
    int best = 9;
    for (const Option& o : options) best = std::min(best, preference(o));
    std::vector<Option> top;
    for (const Option& o : options)
      if (preference(o) == best) top.push_back(o);
    const Option& o = top[static_cast<size_t>(rng_.range(0, static_cast<int>(top.size())))];
    c.specialType = o.fileKind;
    if (matchKind == fileKind) flow_.setKind(static_cast<int>(p), o.matchKind);
    c.color = o.color;
    c.point = o.point;
    if (o.fileKind == Normal) used_.insert(cardCode(o.color, o.point));
    fixed_[p] = true;
    return carries;
  }

  void play(size_t p) {
    const int i = static_cast<int>(p);
    const int kind = flow_.kind(i);
    const OnPlay onPlay = cardKind(kind).onPlay;
    if (onPlay == OnPlay::Collect) {  // the level-15 +2 card waits for a tap and never becomes the waste
      flow_.remove(i);
      return;
    }
    if (onPlay == OnPlay::BreakChain) {
      // The chain breaks and takes the waste card with it; the card stays, now ordinary.
      flow_.setKind(i, Normal);
      if (!chainBreakDrawsFromStock(static_cast<int>(history_.size()))) {
        history_.pop_back();
        waste_ = {true, history_.back()};
      } else {
        history_.clear();
        waste_.known = false;
      }
      return;
    }
    const CardFace played = face(i);
    const auto fx = flow_.remove(i);
    if (isArrowKind(kind)) {
      waste_.known = false;
      return;
    }
    waste_ = {true, played};
    if (level_ >= 3 || history_.empty()) history_.push_back(played);
    if (fx.historyCut)
      if (history_.size() > 1) history_.erase(history_.begin(), history_.end() - 1);
  }

  int level_;
  std::vector<CardData>& cards_;
  engine::Random& rng_;
  double meanRun_;
  bool allPairs_;
  size_t n_;
  content::BoardFlow flow_;
  std::vector<bool> fixed_;
  std::set<int> used_;
  Waste waste_;
  std::vector<CardFace> history_;
};

// ---- slots for special cards ----------------------------------------------------------

std::vector<bool> openAtStart(const std::vector<CardData>& cards) {
  std::vector<bool> up(cards.size());
  for (size_t i = 0; i < cards.size(); ++i) up[i] = cards[i].preCardList.empty();
  return up;
}

template <class Pred>
std::vector<int> slotsWhere(const std::vector<CardData>& cards, const std::set<int>& taken, Pred pred) {
  std::vector<int> out;
  for (size_t i = 0; i < cards.size(); ++i)
    if (!taken.count(static_cast<int>(i)) && cards[i].specialType == Normal && pred(i))
      out.push_back(static_cast<int>(i));
  return out;
}

int takeOne(std::vector<int>& from, engine::Random& rng) {
  if (from.empty()) return -1;
  const size_t i = static_cast<size_t>(rng.range(0, static_cast<int>(from.size())));
  const int v = from[i];
  from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
  return v;
}

struct GuideSlot {
  int slot = -1;  ///< the card the guide is about, -1 for none
  int kind = Normal;
};

// Places every special card but the double-rank ones (which change the picture and are
// placed first). A feature gets as many of its cards as the board has room for, at least
// one; false when a feature finds no room at all.
bool placeSpecials(int level, std::vector<CardData>& cards, const std::vector<FeaturePick>& features,
                   const GuideSlot& guide, engine::Random& rng, std::string& why) {
  const auto up = openAtStart(cards);
  const auto above = content::cardsAbove(content::coveringCards(MapData{1, {}, 0, {}, cards}));
  std::set<int> taken;
  if (guide.slot >= 0) taken.insert(guide.slot);
  auto setKind = [&](int slot, int kind) {
    cards[static_cast<size_t>(slot)].specialType = kind;
    taken.insert(slot);
  };
  if (guide.slot >= 0 && !isPlusKind(guide.kind)) cards[static_cast<size_t>(guide.slot)].specialType = guide.kind;

  std::vector<int> frozen;  // in the order placed; the guided frozen card first
  if (guide.kind == Ice) frozen.push_back(guide.slot);
  const int openCount = static_cast<int>(std::count(up.begin(), up.end(), true));
  for (const FeaturePick& f : features) {
    int placed = 0;
    for (int k = 0; k < f.count; ++k) {
      if (guide.slot >= 0 && k == 0 &&
          (f.feature == Feature::Ice || f.feature == Feature::Wild || f.feature == Feature::Colour ||
           f.feature == Feature::ColourWild)) {
        ++placed;
        continue;  // the guided card is this one
      }
      int slot = -1;
      int kind = Normal;
      switch (f.feature) {
        case Feature::Ice:
        case Feature::IceDouble: {
          // Frozen cards lie open from the start, so that every hammer finds one, and at
          // least two other open cards are left to play from.
          if (openCount - static_cast<int>(frozen.size()) < 3) break;
          auto open = slotsWhere(cards, taken, [&](size_t i) { return up[i]; });
          slot = takeOne(open, rng);
          kind = f.feature == Feature::Ice ? Ice : Ice_Double;
          if (slot >= 0) frozen.push_back(slot);
          break;
        }
        case Feature::Give:
        case Feature::Coin: {
          auto hidden = slotsWhere(cards, taken, [&](size_t i) {
            if (up[i]) return false;
            // On level 15 the +2 card turns early: under one card that is open from the start.
            if (level == 15)
              return cards[i].preCardList.size() == 1 && up[static_cast<size_t>(cards[i].preCardList[0])];
            return true;
          });
          slot = takeOne(hidden, rng);
          kind = f.feature == Feature::Give ? Give : Coin;
          break;
        }
        case Feature::Chain:
        case Feature::Wild:
        case Feature::Colour:
        case Feature::ColourWild:
        case Feature::Arrow: {
          auto any = slotsWhere(cards, taken, [&](size_t) { return true; });
          slot = takeOne(any, rng);
          kind = f.feature == Feature::Chain        ? Cane
                 : f.feature == Feature::Wild       ? Wild
                 : f.feature == Feature::Colour     ? Red
                 : f.feature == Feature::ColourWild ? Red_Wild
                                                    : (rng.range(0, 2) ? Arrow_Up : Arrow_Down);
          break;
        }
        case Feature::PlusAK:
        case Feature::PlusOther:
        case Feature::StockWild:
        case Feature::Count: placed = f.count; break;
      }
      if (slot < 0) break;
      setKind(slot, kind);
      ++placed;
    }
    if (placed == 0) {
      why = std::string("no room for a ") + kindSchedule(f.feature).what;
      return false;
    }
  }
  // One hidden hammer per blow. A hammer never lies under a frozen card or another hammer
  // (it would have to wait for the card it is meant to free), nor under a card that also
  // lies on another hammer. A frozen card whose hammers find no room goes back to being an
  // ordinary card.
  for (int f : frozen) {
    const int blows = content::blowsNeeded(cards[static_cast<size_t>(f)].specialType);
    std::vector<int> hammers;
    for (int b = 0; b < blows; ++b) {
      auto hidden = slotsWhere(cards, taken, [&](size_t i) {
        if (up[i]) return false;
        for (size_t k = 0; k < cards.size(); ++k)
          if (above[i][k] && (cards[k].specialType == Hammer || content::isFrozenKind(cards[k].specialType)))
            return false;
        for (size_t k = 0; k < cards.size(); ++k) {
          if (cards[k].specialType != Hammer) continue;
          if (above[k][i]) return false;
          // Two hammers under one card would turn in the same moment, and the second
          // finds the frozen card already under the first one's blow.
          for (int32_t j : cards[i].preCardList)
            if (std::find(cards[k].preCardList.begin(), cards[k].preCardList.end(), j) != cards[k].preCardList.end())
              return false;
        }
        return true;
      });
      const int s = takeOne(hidden, rng);
      if (s < 0) break;
      setKind(s, Hammer);
      hammers.push_back(s);
    }
    if (static_cast<int>(hammers.size()) < blows) {
      for (int h : hammers) cards[static_cast<size_t>(h)].specialType = Normal;
      if (f == guide.slot) {
        why = "no room for the guided frozen card's hammer";
        return false;
      }
      cards[static_cast<size_t>(f)].specialType = Normal;
    }
  }
  const bool anyFrozen =
      std::any_of(cards.begin(), cards.end(), [](const CardData& c) { return content::isFrozenKind(c.specialType); });
  for (const FeaturePick& f : features)
    if ((f.feature == Feature::Ice || f.feature == Feature::IceDouble) && !anyFrozen) {
      why = "no room for the hammers";
      return false;
    }
  return true;
}

// Double-rank cards are drawn bigger, so they go in first and the links are redrawn.
bool placePlus(int level, std::vector<CardData>& cards, const std::vector<FeaturePick>& features,
               const GuideSlot& guide, engine::Random& rng) {
  int count = 0;
  for (const FeaturePick& f : features)
    if (f.feature == Feature::PlusAK || f.feature == Feature::PlusOther) count += f.count;
  if (guide.slot >= 0 && isPlusKind(guide.kind)) {
    cards[static_cast<size_t>(guide.slot)].specialType = guide.kind;
    --count;
  }
  for (int k = 0; k < count; ++k) {
    bool placed = false;
    for (int attempt = 0; attempt < 12 && !placed; ++attempt) {
      const int s = rng.range(0, static_cast<int>(cards.size()));
      if (s == guide.slot || cards[static_cast<size_t>(s)].specialType != Normal) continue;
      std::vector<CardData> trial = cards;
      trial[static_cast<size_t>(s)].specialType = level < 12 ? Plus + 1 : Plus + 2;
      if (!boardFits(trial)) continue;
      cards = std::move(trial);
      placed = true;
    }
    if (!placed) return false;
  }
  linkCovers(cards);
  return boardFits(cards);
}

// ---- guided levels --------------------------------------------------------------------

struct GuideNeed {
  content::Spot spot;
  int kind;
  bool lowestOpen;  ///< the card must be the first open card in board order
};

std::optional<GuideNeed> guideFor(int level) {
  for (const content::GuidedCard& g : content::kGuidedCards) {
    if (g.level != level) continue;
    switch (level) {
      case 10: return GuideNeed{g.spot, Plus + 1, true};
      case 30: return GuideNeed{g.spot, Ice, false};
      case 50: return GuideNeed{g.spot, Wild, false};
      case 70: return GuideNeed{g.spot, Red, false};
      case 90: return GuideNeed{g.spot, Red_Wild, false};
      default: break;
    }
  }
  return std::nullopt;
}

// Moves a layout so that one of its open cards lies on the guide's spot.
std::optional<std::pair<std::vector<CardData>, int>> placeOnSpot(const Layout& layout, const GuideNeed& g,
                                                                 engine::Random& rng) {
  std::vector<int> slots;
  for (size_t i = 0; i < layout.cards.size(); ++i)
    if (layout.cards[i].preCardList.empty()) slots.push_back(static_cast<int>(i));
  if (g.lowestOpen && !slots.empty()) slots.erase(slots.begin() + 1, slots.end());  // only the first open card
  while (!slots.empty()) {
    const int s = takeOne(slots, rng);
    std::vector<CardData> cards = layout.cards;
    const CardData& c = cards[static_cast<size_t>(s)];
    if (!shiftBoard(cards, g.spot.x - c.position.x, g.spot.y - c.position.y)) continue;
    if (isPlusKind(g.kind)) {
      cards[static_cast<size_t>(s)].specialType = g.kind;
      if (!boardFits(cards)) continue;
      linkCovers(cards);
      const auto up = openAtStart(cards);
      if (!up[static_cast<size_t>(s)]) continue;
      if (g.lowestOpen && std::find(up.begin(), up.end(), true) - up.begin() != s) continue;
      cards[static_cast<size_t>(s)].specialType = Normal;
    }
    return std::make_pair(std::move(cards), s);
  }
  return std::nullopt;
}

// ---- one candidate --------------------------------------------------------------------

struct Knob {
  double meanRun;
  double fixShare;
};

const Knob kKnobs[] = {{1.8, 0.7}, {2.2, 0.85}, {2.6, 1.0}, {3.0, 0.85}, {3.5, 1.0}, {4.2, 0.85},
                       {5.0, 1.0}, {6.0, 0.85}, {7.5, 1.0}, {10.0, 1.0}, {14.0, 1.0}};
constexpr int kKnobCount = sizeof kKnobs / sizeof kKnobs[0];

std::optional<MapData> makeCandidate(int level, std::vector<CardData> cards, const std::vector<FeaturePick>& features,
                                     GuideSlot guide, Knob knob, engine::Random& rng, std::string& why) {
  if (!placePlus(level, cards, features, guide, rng)) {
    why = "no room for the double-rank cards";
    return std::nullopt;
  }
  if (!placeSpecials(level, cards, features, guide, rng, why)) return std::nullopt;
  const bool allPairs = level >= kindSchedule(Feature::PlusOther).firstLevel;
  {
    RankDesigner designer(level, cards, rng, knob.meanRun, allPairs);
    designer.run();
  }
  // Leave some ordinary cards to chance, so that a level is not the same puzzle every time.
  if (knob.fixShare < 1.0 && level > 6)
    for (size_t i = 0; i < cards.size(); ++i)
      if (cards[i].specialType == Normal && static_cast<int>(i) != guide.slot && rng.value01() > knob.fixShare) {
        cards[i].point = 0;
        cards[i].color = 1;
      }
  // Cards whose suit the round chooses (hammers, +2 and coin cards, wilds) are written
  // with suit 0, as the file format has it.
  for (CardData& c : cards)
    if (c.specialType == Hammer || c.specialType == Give || c.specialType == Coin || c.specialType == Wild ||
        isArrowKind(c.specialType))
      if (c.point == 0) c.color = 0;

  MapData map;
  map.level = level;
  map.gameCardList = std::move(cards);
  const int n = static_cast<int>(map.gameCardList.size());
  map.drawCardSize = level <= 6 ? openingStock(level, n) : stockSizeFor(level, n, 0, 0);
  const content::StockRange range = content::stockRange(level, map);

  for (const FeaturePick& f : features)
    if (f.feature == Feature::StockWild) {
      // A wild card somewhere in the lower half of the stock: a help that comes late.
      const int pos = rng.range(0, std::max(1, range.smallest / 2));
      const int value =
          level >= kindSchedule(Feature::ColourWild).firstLevel ? kStockWild + rng.range(0, 3) : kStockWild;
      map.drawCardList.push_back(std::to_string(pos) + "#" + std::to_string(value));
    }
  if (level == 5) {
    // The wild tip says that nothing plays on the first waste card: fix it to such a card.
    const auto up = content::faceUpAtStart(content::coveringCards(map));
    std::vector<int> codes;
    std::set<int> onBoard;
    for (const CardData& c : map.gameCardList)
      if (c.point > 0) onBoard.insert(cardCode(c.color, c.point));
    for (int code = 0; code < 52; ++code) {
      if (onBoard.count(code)) continue;
      content::KnownCard waste{Normal, codeColor(code), codePoint(code)};
      bool any = false;
      for (size_t i = 0; i < map.gameCardList.size(); ++i)
        any = any || (up[i] && content::mayPlayOn(map.gameCardList[i], waste));
      if (!any) codes.push_back(code);
    }
    if (codes.empty()) {
      why = "every first waste card would match an open card";
      return std::nullopt;
    }
    const int code = codes[static_cast<size_t>(rng.range(0, static_cast<int>(codes.size())))];
    map.drawCardList.push_back(std::to_string(map.drawCardSize - 1) + "#" + std::to_string(code + 1));
  }
  const auto problems = content::checkLevel(level, map, "candidate");
  if (!problems.empty()) {
    why = problems.front().line();
    return std::nullopt;
  }
  return map;
}

}  // namespace

// ---- choosing among candidates --------------------------------------------------------

BuiltLevel LevelBuilder::build(int level) {
  BuiltLevel out;
  out.mood = levelMood(level);
  out.target = targetWinRate(level);
  if (level == 1) {
    out.map = levelOne();
    out.layout = "hand-made first board";
    out.estimate = estimateWins(level, out.map, options_.games * 3, mix(options_.seed, 1), options_.add5Budget);
    out.candidates = 1;
    return out;
  }
  engine::Random plan(mix(options_.seed, static_cast<uint64_t>(level) * 2 + 1));
  const std::vector<FeaturePick> features = featuresFor(level, plan);
  int minCards = 0, maxCards = 0;
  cardRange(level, minCards, maxCards);
  const auto guide = guideFor(level);

  const auto& catalogue = layoutCatalogue();
  // Frozen cards lie open from the start, so their boards need more open cards.
  const bool frozenLevel = std::any_of(features.begin(), features.end(), [](const FeaturePick& f) {
    return f.feature == Feature::Ice || f.feature == Feature::IceDouble;
  });
  // A guided level can only use the layouts that have an open card for the guide's spot.
  std::set<const Layout*> guideFits;
  if (guide) {
    engine::Random probe(mix(options_.seed, static_cast<uint64_t>(level)));
    for (const Layout& l : catalogue)
      if (placeOnSpot(l, *guide, probe)) guideFits.insert(&l);
  }
  auto eligible = [&](const Layout& l, int widen) {
    const int n = static_cast<int>(l.cards.size());
    if (guide && !guideFits.count(&l)) return false;
    return n >= minCards - widen && n <= maxCards + widen && l.faceUp >= (frozenLevel ? 4 : 3);
  };

  double bestScore = 1e9;
  const int tries = options_.candidates * (guide || level <= 6 ? 6 : 3);
  for (int c = 0; c < tries && out.candidates < options_.candidates; ++c) {
    engine::Random rng(mix(options_.seed, static_cast<uint64_t>(level) * 1000 + static_cast<uint64_t>(c)));
    // A shape family not seen on the last few levels, when there is one; every family
    // as likely as any other, whatever its number of sizes and orders.
    std::vector<std::string> families;
    for (int pass = 0; pass < 2 && families.empty(); ++pass)
      for (int widen = 0; families.empty() && widen <= 12; widen += 2)
        for (const Layout& l : catalogue) {
          if (!eligible(l, widen)) continue;
          if (pass == 0 && std::find(recentFamilies_.begin(), recentFamilies_.end(), l.family) != recentFamilies_.end())
            continue;
          if (std::find(families.begin(), families.end(), l.family) == families.end()) families.push_back(l.family);
        }
    if (families.empty()) break;
    const std::string& family = families[static_cast<size_t>(rng.range(0, static_cast<int>(families.size())))];
    std::vector<const Layout*> pool;
    for (int widen = 0; pool.empty() && widen <= 12; widen += 2)
      for (const Layout& l : catalogue)
        if (l.family == family && eligible(l, widen)) pool.push_back(&l);
    const Layout& layout = *pool[static_cast<size_t>(rng.range(0, static_cast<int>(pool.size())))];

    std::vector<CardData> cards = layout.cards;
    GuideSlot gs;
    if (guide) {
      auto placed = placeOnSpot(layout, *guide, rng);
      if (!placed) {
        if (options_.explain)
          std::fprintf(stderr, "level %d, %s: no open card fits the guide's spot\n", level, layout.name.c_str());
        continue;
      }
      cards = std::move(placed->first);
      gs = {placed->second, guide->kind};
    }
    // Early and guided levels get long runs; the rest walk the knob ladder.
    Knob knob = kKnobs[(c + level) % kKnobCount];
    if (level <= 6 || guide) knob = kKnobs[kKnobCount - 1 - (c % 3)];
    if (level == 2) knob = {40.0, 1.0};
    std::string why;
    auto map = makeCandidate(level, std::move(cards), features, gs, knob, rng, why);
    if (!map) {
      if (options_.explain) std::fprintf(stderr, "level %d, %s: %s\n", level, layout.name.c_str(), why.c_str());
      continue;
    }
    ++out.candidates;
    const WinEstimate e = estimateWins(level, *map, options_.games, mix(options_.seed, static_cast<uint64_t>(level)),
                                       options_.add5Budget);
    // Closest to the aim; a board nobody wins even with +5 cards is not a level.
    double score = std::fabs(e.rate() - out.target);
    if (e.winsWithAdd5 == 0) score += 10;
    if (score < bestScore) {
      bestScore = score;
      out.map = std::move(*map);
      out.layout = layout.name;
      out.estimate = e;
    }
  }
  if (out.candidates > 0) {
    const std::string family = out.layout.substr(0, out.layout.find('/'));
    recentFamilies_.push_back(family);
    while (recentFamilies_.size() > 8) recentFamilies_.pop_front();
  }
  return out;
}

// ---- level 1 --------------------------------------------------------------------------

MapData levelOne() {
  // The first board: one open card, the 5 on the first waste card 4 (step 1_1 points at
  // it); playing it opens the 6 (step 1_2); the 6 opens the 7; after that nothing plays
  // and step 1_3 sends the player to the stock, whose two jacks finish the board.
  struct Card {
    double x, y;
    int color, point;
  };
  const Card board[] = {
      {-56, 111, 4, 13},  // king of spades, under the two cards below it
      {-110, 0, 2, 12},   // queen of clubs
      {-8, 0, 1, 7},      // seven of diamonds
      {94, 0, 3, 10},     // ten of hearts
      {41, -111, 4, 6},   // six of spades: step 1_2
      {-56, -111, 3, 5},  // five of hearts: step 1_1
  };
  MapData map;
  map.level = 1;
  for (size_t i = 0; i < std::size(board); ++i) {
    CardData c;
    c.key = static_cast<int32_t>(i);
    c.color = board[i].color;
    c.point = board[i].point;
    c.position.x = static_cast<float>(board[i].x);
    c.position.y = static_cast<float>(board[i].y);
    map.gameCardList.push_back(c);
  }
  linkCovers(map.gameCardList);
  // Stock, top first: the 4 of clubs turns first, then the two jacks.
  const int stockTopFirst[] = {cardCode(2, 4), cardCode(1, 11), cardCode(4, 11), cardCode(2, 9),
                               cardCode(3, 8), cardCode(1, 12), cardCode(4, 3),  cardCode(3, 1)};
  map.drawCardSize = openingStock(1, static_cast<int>(map.gameCardList.size()));
  for (int i = 0; i < map.drawCardSize; ++i)
    map.drawCardList.push_back(std::to_string(map.drawCardSize - 1 - i) + "#" + std::to_string(stockTopFirst[i] + 1));
  return map;
}

}  // namespace tarnvale::levelgen
