#include "tools/levelgen/QuickPlay.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "game/table/CardTypes.h"
#include "game/table/TableRules.h"
#include "tools/levelcheck/BoardFacts.h"
#include "tools/levelcheck/BoardFlow.h"

namespace tarnvale::levelgen {
namespace {

using namespace CardSpecial;

struct StockCard {
  CardFace face;  ///< point 0: chosen when drawn
};

class Round {
 public:
  Round(int level, const MapData& map, uint64_t seed, int add5Budget, TieBreak tieBreak)
      : level_(level), rng_(seed), add5Left_(add5Budget), tier_(guaranteedTier(level)), tieBreak_(tieBreak),
        flow_(kindsOf(map), content::coveringCards(map), level == 15) {
    for (int c = 0; c < 52; ++c) deck_.push_back(c);
    deal(map);
  }

  PlayOutcome play() {
    PlayOutcome out;
    for (int guard = 0; guard < 2000; ++guard) {
      if (flow_.left() == 0) {
        out.won = true;
        break;
      }
      const int pick = choosePlay();
      if (pick >= 0) {
        playBoard(pick);
        ++out.plays;
      } else if (!stock_.empty() && waste_.kind != Wild) {
        draw(Draw::Tap);
        ++out.draws;
      } else if (stock_.empty() && add5Left_ > 0) {
        --add5Left_;
        ++out.add5Used;
        for (int i = 0; i < 5; ++i) stock_.push_back({});
        continue;  // a tool, not a move: the arrows stay
      } else {
        break;
      }
      moveArrows();
    }
    return out;
  }

 private:
  static std::vector<int> kindsOf(const MapData& map) {
    std::vector<int> kinds;
    for (const CardData& c : map.gameCardList) kinds.push_back(c.specialType);
    return kinds;
  }

  int getCard() {
    if (deck_.empty())
      for (int c = 0; c < 52; ++c) deck_.push_back(c);
    const int i = rng_.range(0, static_cast<int>(deck_.size()));
    const int code = deck_[static_cast<size_t>(i)];
    deck_.erase(deck_.begin() + i);
    return code;
  }
  bool subCard(int code) {
    auto it = std::find(deck_.begin(), deck_.end(), code);
    if (it == deck_.end()) return false;
    deck_.erase(it);
    return true;
  }

  void deal(const MapData& map) {
    const size_t n = map.gameCardList.size();
    faces_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const CardData& d = map.gameCardList[i];
      CardFace& f = faces_[i];
      f.kind = d.specialType;
      if (d.specialType > 0) {
        f.point = d.point ? d.point : rng_.rangeInclusive(1, 13);
        f.color = d.color ? d.color : rng_.rangeInclusive(1, 3);
        if (f.kind == Red || f.kind == Red_Wild) f.color = 1;
        if (f.kind == Black || f.kind == Black_Wild) f.color = 2;
      } else if (d.point > 0 && d.color >= 1 && d.color <= 4 && subCard(cardCode(d.color, d.point))) {
        f.color = d.color;
        f.point = d.point;
      } else {
        f.point = 0;
      }
    }
    for (CardFace& f : faces_)
      if (f.point == 0) {
        const int code = getCard();
        f = {Normal, codeColor(code), codePoint(code)};
      }

    const int size = stockSizeFor(level_, static_cast<int>(n), map.drawCardSize, rng_.rangeInclusive(-2, 2));
    auto dict = parseDrawDict(map.drawCardList);
    for (int i = 0; i < size; ++i) {
      StockCard s;
      if (dict) {
        auto it = dict->find(std::to_string(i));
        if (it != dict->end()) {
          const content::KnownCard k = content::cardOfStockValue(it->second);
          s.face = {k.kind, k.color, k.point};
        }
      }
      stock_.push_back(s);
    }
    hitType_ = level_ == 2 ? 2 : rng_.range(0, 3);

    apply(flow_.open());
    if (!stock_.empty()) draw(Draw::Opening);
  }

  CardFace face(int i) const {
    CardFace f = faces_[static_cast<size_t>(i)];
    f.kind = flow_.kind(i);  // frozen cards thaw, chains break
    return f;
  }

  // What turning cards did beyond the board: stock cards from +2 cards, and the waste
  // history cut by +2 and coin cards and used hammers.
  void apply(const content::BoardFlow::Effects& fx) {
    for (int k = 0; k < fx.gives; ++k) addStock(0, {}), addStock(0, {});
    if (fx.gives || fx.coins || fx.hammers) cutHistory();
  }

  // --- stock ---------------------------------------------------------------------------
  void addStock(int pos, StockCard card) {
    pos = std::clamp(pos, 0, static_cast<int>(stock_.size()));
    stock_.insert(stock_.begin() + pos, card);
  }
  /// The opening's first waste card, a tap on the stock, or the card turned when a chain
  /// break finds no earlier waste card (that one does not break the combo meter).
  enum class Draw { Opening, Tap, ChainBreak };
  void draw(Draw why) {
    const bool first = why == Draw::Opening;
    StockCard c = stock_.back();
    stock_.pop_back();
    if (c.face.point == 0 && c.face.kind == Normal) {
      int code = -1;
      if (first || missNum_ > tier_) {
        code = guaranteed();
        missNum_ = 0;
      }
      if (code < 0) code = getCard();
      c.face = {Normal, codeColor(code), codePoint(code)};
    }
    ++missNum_;
    setWaste(c.face);
    if (why == Draw::Tap) hitNums_ = 0;
  }
  int guaranteed() {
    for (int i = 0; i < flow_.size(); ++i)
      if (flow_.present(i) && flow_.up(i) && flow_.kind(i) != Ice)
        return guaranteedCode(faces_[static_cast<size_t>(i)].point, rng_.range(0, 4));
    return -1;
  }
  void setWaste(const CardFace& f) {
    waste_ = f;
    if (level_ >= 3 || history_.empty()) history_.push_back(f);
  }
  void cutHistory() {
    if (history_.size() > 1) history_.erase(history_.begin(), history_.end() - 1);
  }

  // --- plays ---------------------------------------------------------------------------
  // The longest run of plays that can start with open card `open[i]` among the open cards
  // (looking `depth` cards ahead), as a player reads the face-up cards.
  int runFrom(const std::vector<int>& open, std::vector<bool>& used, size_t i, int depth) const {
    if (depth <= 1) return 1;
    used[i] = true;
    int best = 0;
    for (size_t j = 0; j < open.size(); ++j)
      if (!used[j] && checkPickCard(face(open[j]), face(open[i]))) best = std::max(best, runFrom(open, used, j, depth - 1));
    used[i] = false;
    return 1 + best;
  }
  // The greedy player: the play that starts the longest run among the open cards; among
  // equals the first in board order, or the one that turns the most cards over.
  int choosePlay() const {
    std::vector<int> open;
    for (int i = 0; i < flow_.size(); ++i)
      if (flow_.present(i) && flow_.up(i)) open.push_back(i);
    // On level 15 the +2 tip lies over the table until its card is tapped.
    for (int i : open)
      if (flow_.kind(i) == Give) return i;
    // A chain breaks only by spending the waste card; with an empty stock and a history of
    // one card the round has no card to put back, so the player keeps the chain.
    const bool chainAllowed = history_.size() > 1 || !stock_.empty();
    std::vector<bool> used(open.size(), false);
    int best = -1, bestRun = 0, bestTurns = 0;
    for (size_t k = 0; k < open.size(); ++k) {
      const int i = open[k];
      if (!flow_.playable(i) || !checkPickCard(face(i), waste_)) continue;
      const bool chain = isChainKind(flow_.kind(i));
      if (chain && !chainAllowed) continue;
      const int run = chain ? 1 : runFrom(open, used, k, 3);
      const int turns = flow_.wouldTurn(i);
      if (best < 0 || run > bestRun || (run == bestRun && tieBreak_ == TieBreak::MostUncovered && turns > bestTurns)) {
        best = i;
        bestRun = run;
        bestTurns = turns;
      }
    }
    return best;
  }
  void playBoard(int i) {
    const int kind = flow_.kind(i);
    if (kind == Give) {  // the level-15 +2 card, waiting for its tap
      apply(flow_.remove(i));
      addStock(0, {}), addStock(0, {});
      cutHistory();
      return;
    }
    if (isChainKind(kind)) {
      flow_.setKind(i, Normal);
      if (history_.size() >= 2) {
        history_.pop_back();
        waste_ = history_.back();
      } else {
        history_.clear();
        draw(Draw::ChainBreak);
      }
      return;
    }
    const CardFace played = face(i);
    const auto fx = flow_.remove(i);
    setWaste(played);
    onHit();
    apply(fx);
  }
  void onHit() {
    missNum_ = 0;
    if (level_ == 1) return;
    ++hitNums_;
    if (hitNums_ < hitKindInfo(hitType_).need) return;
    hitNums_ = 0;
    const int full = hitType_;
    hitType_ = rng_.range(0, 3);
    const int n = static_cast<int>(stock_.size());
    const int pos = n == 0 ? 0 : rng_.range(0, n);
    if (full == 0) addStock(pos, {{Wild, 1, 1}});
    if (full == 1) addStock(pos, {});
  }
  void moveArrows() {
    for (int i = 0; i < flow_.size(); ++i) {
      if (!flow_.present(i)) continue;
      CardFace& f = faces_[static_cast<size_t>(i)];
      if (flow_.kind(i) == Arrow_Down) f.point = f.point == 1 ? 13 : f.point - 1;
      if (flow_.kind(i) == Arrow_Up && flow_.up(i)) f.point = f.point == 13 ? 1 : f.point + 1;
    }
  }

  int level_;
  engine::Random rng_;
  int add5Left_;
  int tier_;
  TieBreak tieBreak_;
  content::BoardFlow flow_;
  std::vector<int> deck_;
  std::vector<CardFace> faces_;
  std::vector<StockCard> stock_;  // bottom first
  CardFace waste_{};
  std::vector<CardFace> history_;
  int missNum_ = -1;
  int hitType_ = 0;
  int hitNums_ = 0;
};

}  // namespace

PlayOutcome quickPlay(int level, const MapData& map, uint64_t seed, int add5Budget, TieBreak tieBreak) {
  Round round(level, map, seed, add5Budget, tieBreak);
  return round.play();
}

WinEstimate estimateWins(int level, const MapData& map, int games, uint64_t seed, int add5Budget, TieBreak tieBreak) {
  WinEstimate e;
  e.games = games;
  for (int g = 0; g < games; ++g) {
    const uint64_t s = seed * 1000003ull + static_cast<uint64_t>(g) * 7919ull + 17;
    if (quickPlay(level, map, s, 0, tieBreak).won) ++e.wins;
    if (quickPlay(level, map, s, add5Budget, tieBreak).won) ++e.winsWithAdd5;
  }
  return e;
}

}  // namespace tarnvale::levelgen
