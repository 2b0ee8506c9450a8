// The level tools' fast model of a round: the deal, the stock with its guaranteed cards,
// the waste history, the combo meter's reward cards, +5 cards and the board as BoardFlow
// unfolds it, with no nodes, tweens or sounds. Every card kind's behaviour is read from
// the kind table (game/table/CardKinds.h) that the round reads too, and a test plays the
// same moves on both (tests/kinds). The quick player (QuickPlay.h) plays it greedily.
// Depends on the level records, the round's rules and BoardFlow.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "game/table/GreedyPlay.h"
#include "game/table/MapData.h"
#include "game/table/TableRules.h"
#include "tools/levelcheck/BoardFlow.h"

namespace tarnvale::levelgen {

/// How the greedy player chooses among plays that start equally long runs: the first in
/// board order (as tarnvale-sim's player does), or the one that turns the most cards over
/// (closer to how people play).
enum class TieBreak { BoardOrder, MostUncovered };

/// The random choices of a round. Without one the round draws them from its own seeded
/// generator; a test hands in the choices the real round made.
class RoundChance {
 public:
  virtual ~RoundChance() = default;
  /// The face of a stock card drawn with no face yet; `guaranteedDue` when the guaranteed
  /// card is due.
  virtual CardFace drawnFace(bool guaranteedDue) = 0;
  /// The combo meter's next kind once it has filled.
  virtual int nextHitType() = 0;
  /// Where the meter's reward card goes in a stock of n (0 = bottom).
  virtual int rewardSlot(int n) = 0;
};

class QuickRound {
 public:
  /// A round of `level` dealt from `seed`, as the quick player has always dealt it.
  QuickRound(int level, const MapData& map, uint64_t seed);

  /// A round whose deal is given: board faces in board order, the stock bottom first (point
  /// 0 and kind Normal: chosen when drawn), the meter's first kind. The opening (cards
  /// turning, the first draw) is played at once; `chance` makes every random choice.
  struct Deal {
    std::vector<CardFace> board;
    std::vector<CardFace> stock;
    int hitType = 0;
  };
  QuickRound(int level, const MapData& map, const Deal& deal, RoundChance& chance);

  // --- moves ---------------------------------------------------------------------------
  /// Whether a tap on board card i is accepted (the round plays it).
  bool canTap(int i) const;
  /// Plays board card i, arrows included; the caller has checked canTap.
  void tap(int i);
  /// Whether a tap on the stock is accepted.
  bool canDraw() const;
  /// Draws, arrows included; the caller has checked canDraw.
  void draw();
  /// Five cards from the +5 tool (a tool, not a move: arrows stay).
  void addFive();
  /// The greedy player's pick: the playable card that starts the longest run among the
  /// face-up cards; -1 when nothing plays.
  int choosePlay(TieBreak tieBreak) const;

  // --- the table -----------------------------------------------------------------------
  const content::BoardFlow& board() const { return flow_; }
  /// Board card i's face now (frozen cards thaw, chains break, arrows move).
  CardFace face(int i) const;
  const CardFace& waste() const { return waste_; }
  /// The stock, bottom first.
  const std::vector<CardFace>& stock() const { return stock_; }
  void setStock(std::vector<CardFace> stock) { stock_ = std::move(stock); }
  int historySize() const { return static_cast<int>(history_.size()); }
  int missNum() const { return missNum_; }
  int hitType() const { return hitType_; }
  int hitNums() const { return hitNums_; }

 private:
  /// The opening's first waste card, a tap on the stock, or the card turned when a chain
  /// break finds no earlier waste card (that one does not break the combo meter).
  enum class Draw { Opening, Tap, ChainBreak };
  static std::vector<int> kindsOf(const MapData& map);
  int getCard();
  bool subCard(int code);
  void deal(const MapData& map);
  void open();
  void apply(const content::BoardFlow::Effects& fx);
  void addStock(int pos, CardFace card);
  void drawCard(Draw why);
  int guaranteed();
  void setWaste(const CardFace& f);
  void cutHistory();
  void onHit();
  /// What a move does to the arrow cards, as the round does it: at the tap, before the
  /// cards it uncovers turn (they do not move yet), `leaving` (the card played) aside.
  void moveArrows(int leaving);

  // The greedy player's working room, kept between picks so that a pick does not allocate.
  struct Scratch {
    std::vector<int> open;
    std::vector<CardFace> faces;
    std::vector<char> tappable;
    GreedyScratch look;
  };

  int level_;
  mutable Scratch scratch_;
  engine::Random rng_;
  RoundChance* chance_ = nullptr;
  int tier_;
  content::BoardFlow flow_;
  std::vector<int> deck_;
  std::vector<CardFace> faces_;
  std::vector<CardFace> stock_;  ///< bottom first; point 0: chosen when drawn
  CardFace waste_{};
  std::vector<CardFace> history_;
  int missNum_ = -1;
  int hitType_ = 0;
  int hitNums_ = 0;
};

}  // namespace tarnvale::levelgen
