/*
 * Plays a board forward move by move, ranks aside, and reports what each move set off. The
 * constructor turns the cover lists around into below_ and counts the covers of each card; open()
 * has to run before the first remove(), since no card is face up until then. Both moves queue
 * uncovered cards in pending_, and settle() turns them one by one. Turning can make a card leave
 * at once, which queues more cards in the same pass. Blows collect in landing_ and take effect
 * when the queue is empty.
 */
#include "tools/levelcheck/BoardFlow.h"

#include "game/table/CardKinds.h"
#include "tools/levelcheck/ContentRules.h"

namespace tarnvale::content {

BoardFlow::BoardFlow(const std::vector<int>& kinds, const std::vector<std::vector<int>>& covers, bool giveWaits)
    : giveWaits_(giveWaits),
      kind_(kinds),
      below_(kinds.size()),
      coversLeft_(kinds.size(), 0),
      present_(kinds.size(), 1),
      up_(kinds.size(), 0),
      marked_(kinds.size(), 0),
      blowsLeft_(kinds.size(), 0),
      left_(static_cast<int>(kinds.size())) {
  for (size_t i = 0; i < kinds.size(); ++i) {
    blowsLeft_[i] = blowsNeeded(kinds[i]);
    coversLeft_[i] = static_cast<int>(covers[i].size());
    // A cover listed twice is counted twice in coversLeft_ and entered twice in below_, so its
    // leaving still brings the count down to zero.
    for (int j : covers[i]) below_[static_cast<size_t>(j)].push_back(static_cast<int>(i));
  }
}

BoardFlow::Effects BoardFlow::open() {
  Effects fx;
  for (size_t i = 0; i < kind_.size(); ++i)
    if (coversLeft_[i] == 0) pending_.push_back(static_cast<int>(i));
  settle(fx);
  return fx;
}

BoardFlow::Effects BoardFlow::remove(int i) {
  Effects fx;
  leave(i, fx);
  settle(fx);
  return fx;
}

bool BoardFlow::playable(int i) const {
  const size_t k = static_cast<size_t>(i);
  if (!present_[k] || !up_[k] || blowsLeft_[k] > 0) return false;
  // Cards that act as they turn are never tapped, except the +2 card that waits for its tap.
  const OnTurn t = cardKind(kind_[k]).onTurn;
  return t != OnTurn::StrikeFrozen && t != OnTurn::CollectCoins && (t != OnTurn::CollectStock || giveWaits_);
}

int BoardFlow::wouldTurn(int i) const {
  int n = 0;
  for (int b : below_[static_cast<size_t>(i)])
    if (present_[static_cast<size_t>(b)] && coversLeft_[static_cast<size_t>(b)] == 1) ++n;
  return n;
}

void BoardFlow::leave(int i, Effects&) {
  const size_t k = static_cast<size_t>(i);
  present_[k] = 0;
  --left_;
  for (int b : below_[k]) {
    const size_t bk = static_cast<size_t>(b);
    // The count drops even for a card that has already left, but such a card is not queued, so it
    // cannot turn again.
    if (--coversLeft_[bk] == 0 && present_[bk]) pending_.push_back(b);
  }
}

// Everything uncovered in one moment turns in board order of the uncovering; a card that
// is collected as it turns lets its own cards turn in the same moment. The blows struck
// meanwhile land afterwards, which is when their marks are lifted.
void BoardFlow::settle(Effects& fx) {
  // The loop goes by index because turn() can append to pending_ through leave(), which may move
  // the vector's storage.
  for (size_t n = 0; n < pending_.size(); ++n) turn(pending_[n], fx);
  pending_.clear();
  for (int t : landing_) {
    const size_t k = static_cast<size_t>(t);
    marked_[k] = 0;
    // A card that needs two blows drops to one here and takes its next kind; with the mark lifted,
    // a later hammer can pick it again.
    --blowsLeft_[k];
    kind_[k] = cardKind(kind_[k]).afterBlow;
  }
  landing_.clear();
}

void BoardFlow::turn(int i, Effects& fx) {
  const size_t k = static_cast<size_t>(i);
  up_[k] = 1;
  const CardKind& kind = cardKind(kind_[k]);
  auto strike = [&](int hammer, int target) {
    marked_[static_cast<size_t>(target)] = 1;
    landing_.push_back(target);
    ++fx.hammers;
    fx.historyCut = fx.historyCut || cardKind(kind_[static_cast<size_t>(hammer)]).cutsHistory;
    leave(hammer, fx);
  };
  auto collect = [&] {
    fx.historyCut = fx.historyCut || kind.cutsHistory;
    leave(i, fx);
  };
  if (kind.blows > 0) fx.frozenOrHammerTurned = true;
  switch (kind.onTurn) {
    case OnTurn::CollectStock:
      if (giveWaits_) break;
      ++fx.gives;
      fx.stockCards += kind.collectStockCards;
      collect();
      break;
    case OnTurn::CollectCoins:
      ++fx.coins;
      collect();
      break;
    case OnTurn::StrikeFrozen:
      fx.frozenOrHammerTurned = true;
      if (const int t = firstFrozenUp(); t >= 0) strike(i, t);
      break;
    case OnTurn::CallHammer:
      // The card that has just turned is already up, so it can take the blow itself, but a frozen
      // card with a lower index goes first.
      if (const int h = firstWaitingHammer(); h >= 0)
        if (const int t = firstFrozenUp(); t >= 0) strike(h, t);
      break;
    case OnTurn::Flip:
    case OnTurn::Stay: break;
  }
}

int BoardFlow::firstFrozenUp() const {
  for (size_t i = 0; i < kind_.size(); ++i)
    if (present_[i] && up_[i] && blowsLeft_[i] > 0 && !marked_[i]) return static_cast<int>(i);
  return -1;
}

int BoardFlow::firstWaitingHammer() const {
  // A hammer that struck has left the board, so one still present and face up is one that found no
  // target.
  for (size_t i = 0; i < kind_.size(); ++i)
    if (present_[i] && up_[i] && cardKind(kind_[i]).onTurn == OnTurn::StrikeFrozen) return static_cast<int>(i);
  return -1;
}

}  // namespace tarnvale::content
