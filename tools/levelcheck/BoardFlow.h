// How a board unfolds as cards leave it, ranks aside: which cards turn face up, +2 and
// coin cards collected as they turn, hammers striking the first face-up frozen card (or
// waiting for a double-frozen card to turn), and frozen cards freed blow by blow. Cards
// that turn because of one play turn together, while a hammer blow takes its time: a
// frozen card under a blow is marked, and a second hammer turning in the same moment does
// not pick it (it waits instead). The level checker, the generator's rank design and its
// quick player all follow the board through this one model. What each kind does as it
// turns, is struck or is tapped is read from the kind table (game/table/CardKinds.h), the
// same table the round reads.
#pragma once

#include <cstddef>
#include <vector>

namespace tarnvale::content {

class BoardFlow {
 public:
  /// `kinds` are the file's card kinds, `covers` the covering cards of each card. With
  /// `giveWaits` a +2 card that turns stays for a tap (the level-15 tip) instead of being
  /// collected.
  BoardFlow(const std::vector<int>& kinds, const std::vector<std::vector<int>>& covers, bool giveWaits = false);

  /// What a move did beyond the card itself.
  struct Effects {
    int gives = 0;                      ///< +2 cards collected (two stock cards each)
    int coins = 0;                      ///< coin cards collected
    int hammers = 0;                    ///< hammers used
    int stockCards = 0;                 ///< cards the collected cards put under the stock
    bool historyCut = false;            ///< a card that left by its own effect cut the waste history
    bool frozenOrHammerTurned = false;  ///< a hammer or a frozen card turned face up
  };

  /// The opening: every uncovered card turns, in board order.
  Effects open();
  /// Card i leaves the board (played, or a waiting +2 card tapped).
  Effects remove(int i);

  int size() const { return static_cast<int>(kind_.size()); }
  bool present(int i) const { return present_[static_cast<std::size_t>(i)]; }
  bool up(int i) const { return up_[static_cast<std::size_t>(i)]; }
  /// The kind now: frozen cards thaw (double-frozen, frozen, ordinary) as blows land.
  int kind(int i) const { return kind_[static_cast<std::size_t>(i)]; }
  /// Present, face up, and neither a hammer nor still frozen: a tap could play it.
  bool playable(int i) const;
  /// Cards still on the board.
  int left() const { return left_; }
  /// A chained card whose chain broke plays on as an ordinary card.
  void setKind(int i, int kind) { kind_[static_cast<std::size_t>(i)] = kind; }
  /// Hammer blows card i still needs.
  int blowsLeft(int i) const { return blowsLeft_[static_cast<std::size_t>(i)]; }
  /// Cards whose last cover is card i (they turn when it leaves).
  int wouldTurn(int i) const;
  const std::vector<int>& below(int i) const { return below_[static_cast<std::size_t>(i)]; }

 private:
  void turn(int i, Effects& fx);
  void leave(int i, Effects& fx);
  void settle(Effects& fx);
  int firstFrozenUp() const;
  int firstWaitingHammer() const;

  bool giveWaits_;
  std::vector<int> kind_;
  std::vector<std::vector<int>> below_;
  std::vector<int> coversLeft_;
  std::vector<char> present_, up_, marked_;
  std::vector<int> blowsLeft_;
  std::vector<int> pending_;  ///< cards to turn in this moment, in order
  std::vector<int> landing_;  ///< frozen cards a blow is on its way to
  int left_ = 0;
};

}  // namespace tarnvale::content
