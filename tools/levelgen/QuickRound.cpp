/*
 * Plays a round on plain data: BoardFlow tracks which cards are present, face up and playable,
 * while faces_ holds their ranks and colours under the same indices. Construction settles board
 * and stock, turns the opening cards and draws the first waste card; after that the round advances
 * through tap, draw and addFive. A card played to the waste feeds the combo meter, which can put a
 * reward into the stock, and a draw by the player empties the meter. Random choices come from the
 * seeded generator or from a RoundChance, so the order of generator calls decides what a seed
 * produces.
 */
#include "tools/levelgen/QuickRound.h"

#include <algorithm>
#include <string>

#include "game/table/CardKinds.h"
#include "game/table/GreedyPlay.h"
#include "tools/levelcheck/BoardFacts.h"

namespace tarnvale::levelgen {

using namespace CardSpecial;

QuickRound::QuickRound(int level, const MapData& map, uint64_t seed)
    : level_(level),
      rng_(seed),
      tier_(guaranteedTier(level)),
      flow_(kindsOf(map), content::coveringCards(map), level == 15) {
  for (int c = 0; c < 52; ++c) deck_.push_back(c);
  deal(map);
}

// Leaves deck_ empty and the generator unused, since each later choice asks chance. Only its
// address is kept, so chance must outlive the round.
QuickRound::QuickRound(int level, const MapData& map, const Deal& deal, RoundChance& chance)
    : level_(level),
      rng_(0),
      chance_(&chance),
      tier_(guaranteedTier(level)),
      flow_(kindsOf(map), content::coveringCards(map), level == 15),
      faces_(deal.board),
      stock_(deal.stock),
      hitType_(deal.hitType) {
  open();
}

std::vector<int> QuickRound::kindsOf(const MapData& map) {
  std::vector<int> kinds;
  for (const CardData& c : map.gameCardList) kinds.push_back(c.specialType);
  return kinds;
}

int QuickRound::getCard() {
  // A used-up deck starts again with all 52 codes, so card faces can repeat from then on.
  if (deck_.empty())
    for (int c = 0; c < 52; ++c) deck_.push_back(c);
  const int i = rng_.range(0, static_cast<int>(deck_.size()));
  const int code = deck_[static_cast<size_t>(i)];
  deck_.erase(deck_.begin() + i);
  return code;
}

bool QuickRound::subCard(int code) {
  auto it = std::find(deck_.begin(), deck_.end(), code);
  if (it == deck_.end()) return false;
  deck_.erase(it);
  return true;
}

void QuickRound::deal(const MapData& map) {
  const size_t n = map.gameCardList.size();
  faces_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const CardData& d = map.gameCardList[i];
    CardFace& f = faces_[i];
    f.kind = d.specialType;
    if (d.specialType > 0) {
      f.point = d.point ? d.point : rng_.rangeInclusive(1, 13);
      f.color = d.color ? d.color : rng_.rangeInclusive(1, 3);
      if (const int colour = cardKind(f.kind).colour) f.color = colour;
    } else if (d.point > 0 && d.color >= 1 && d.color <= 4 && subCard(cardCode(d.color, d.point))) {
      f.color = d.color;
      f.point = d.point;
    } else {
      // Point 0 leaves the card to the second pass. Fixed cards take their codes from the deck
      // first, so a random card cannot use up one that a later card asks for; a second card asking
      // for the same code finds it gone and is dealt at random.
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
    CardFace s;
    s.point = 0;
    if (dict) {
      // Keys count from the bottom while draws take the back: in a stock of 20, "19" is the
      // opening waste card and "0" lies at the bottom.
      auto it = dict->find(std::to_string(i));
      if (it != dict->end()) {
        const content::KnownCard k = content::cardOfStockValue(it->second);
        s = {k.kind, k.color, k.point};
      }
    }
    stock_.push_back(s);
  }
  hitType_ = level_ == 2 ? 2 : rng_.range(0, 3);
  open();
}

void QuickRound::open() {
  // Runs before the empty test, so stock cards won by the opening turn can still supply the first
  // waste card.
  apply(flow_.open());
  if (!stock_.empty()) drawCard(Draw::Opening);
}

CardFace QuickRound::face(int i) const {
  CardFace f = faces_[static_cast<size_t>(i)];
  f.kind = flow_.kind(i);  // frozen cards thaw, chains break
  return f;
}

// What turning cards did beyond the board: stock cards from +2 cards, and the waste
// history cut by the cards that leave by their own effect.
void QuickRound::apply(const content::BoardFlow::Effects& fx) {
  for (int k = 0; k < fx.stockCards; ++k) addStock(0, {Normal, 1, 0});
  if (fx.historyCut) cutHistory();
}

void QuickRound::addStock(int pos, CardFace card) {
  pos = std::clamp(pos, 0, static_cast<int>(stock_.size()));
  stock_.insert(stock_.begin() + pos, card);
}

void QuickRound::drawCard(Draw why) {
  const bool first = why == Draw::Opening;
  CardFace c = stock_.back();
  stock_.pop_back();
  if (c.point == 0 && c.kind == Normal) {
    // Counts draws since the last play. With tier_ 3 and a count of 0, four draws pass (0 to 3 are
    // not above 3) and the fifth is due. A card with a fixed face is kept even when one is due,
    // and the claim passes to the next card without a face.
    const bool due = first || missNum_ > tier_;
    if (chance_) {
      if (due) missNum_ = 0;
      c = chance_->drawnFace(due);
    } else {
      int code = -1;
      if (due) {
        code = guaranteed();
        missNum_ = 0;
      }
      if (code < 0) code = getCard();
      c = {Normal, codeColor(code), codePoint(code)};
    }
  }
  ++missNum_;
  setWaste(c);
  if (why == Draw::Tap) hitNums_ = 0;
}

int QuickRound::guaranteed() {
  // Takes the first guiding card in board order. The code is not removed from deck_, so getCard
  // can still deal it later; with no guiding card, -1 makes drawCard fall back to the deck.
  for (int i = 0; i < flow_.size(); ++i)
    if (flow_.present(i) && flow_.up(i) && guidesStock(flow_.kind(i)))
      return guaranteedCode(faces_[static_cast<size_t>(i)].point, rng_.range(0, 4));
  return -1;
}

void QuickRound::setWaste(const CardFace& f) {
  waste_ = f;
  // Below level 3 only the first waste card is recorded, so the history does not grow there.
  if (level_ >= 3 || history_.empty()) history_.push_back(f);
}

void QuickRound::cutHistory() {
  if (history_.size() > 1) history_.erase(history_.begin(), history_.end() - 1);
}

// --- moves ---------------------------------------------------------------------------------

bool QuickRound::canTap(int i) const {
  // The bounds test must come first, because the later tests index the board with i.
  if (i < 0 || i >= flow_.size() || !flow_.playable(i) || !checkPickCard(face(i), waste_)) return false;
  return cardKind(flow_.kind(i)).onPlay != OnPlay::BreakChain ||
         chainBreakAllowed(historySize(), static_cast<int>(stock_.size()));
}

bool QuickRound::canDraw() const { return !stock_.empty() && waste_.kind != Wild; }

void QuickRound::draw() {
  // Drawing comes before the arrows step, so a guaranteed card is chosen from the ranks as they
  // stood at the tap.
  drawCard(Draw::Tap);
  moveArrows(-1);
}

void QuickRound::addFive() {
  for (int i = 0; i < 5; ++i) stock_.push_back({Normal, 1, 0});
}

int QuickRound::choosePlay(TieBreak tieBreak) const {
  std::vector<int>& open = scratch_.open;
  open.clear();
  for (int i = 0; i < flow_.size(); ++i)
    if (flow_.present(i) && flow_.up(i)) open.push_back(i);
  // On level 15 the +2 tip lies over the table until its card is tapped.
  for (int i : open)
    if (cardKind(flow_.kind(i)).onPlay == OnPlay::Collect) return i;
  std::vector<CardFace>& faces = scratch_.faces;
  std::vector<char>& tappable = scratch_.tappable;
  faces.clear();
  tappable.clear();
  for (int i : open) {
    faces.push_back(face(i));
    tappable.push_back(flow_.playable(i) ? 1 : 0);
  }
  const std::vector<int>& runs = greedyRuns(
      faces, tappable, waste_, chainBreakAllowed(historySize(), static_cast<int>(stock_.size())), scratch_.look);
  int best = -1, bestRun = 0, bestTurns = 0;
  // The lists share index k, and open[k] leads back to the board index. A strict comparison keeps
  // the earliest of equals: runs of 2, 3 and 3 pick the second card, unless MostUncovered finds
  // that the third turns more cards.
  for (size_t k = 0; k < open.size(); ++k) {
    if (runs[k] == 0) continue;
    const int i = open[k];
    const int turns = flow_.wouldTurn(i);
    if (best < 0 || runs[k] > bestRun ||
        (runs[k] == bestRun && tieBreak == TieBreak::MostUncovered && turns > bestTurns)) {
      best = i;
      bestRun = runs[k];
      bestTurns = turns;
    }
  }
  return best;
}

void QuickRound::tap(int i) {
  const CardKind& kind = cardKind(flow_.kind(i));
  switch (kind.onPlay) {
    case OnPlay::Collect:  // the level-15 +2 card, waiting for its tap
      moveArrows(i);
      apply(flow_.remove(i));
      for (int k = 0; k < kind.collectStockCards; ++k) addStock(0, {Normal, 1, 0});
      if (kind.cutsHistory) cutHistory();
      return;
    case OnPlay::BreakChain:
      // The card stays on the board as a normal one. Breaking its chain costs the top waste card,
      // and going back needs two history entries because back() is read after the pop.
      flow_.setKind(i, Normal);
      if (!chainBreakDrawsFromStock(historySize())) {
        history_.pop_back();
        waste_ = history_.back();
      } else {
        history_.clear();
        drawCard(Draw::ChainBreak);
      }
      moveArrows(-1);
      return;
    case OnPlay::ToWaste: break;
  }
  const CardFace played = face(i);
  moveArrows(i);
  const auto fx = flow_.remove(i);
  setWaste(played);
  onHit();
  // Applied last so that a history cut keeps the card just played, and so that the meter's reward
  // slot is picked before any +2 cards enlarge the stock.
  apply(fx);
}

void QuickRound::onHit() {
  missNum_ = 0;
  if (level_ == 1) return;
  ++hitNums_;
  if (hitNums_ < hitKindInfo(hitType_).need) return;
  hitNums_ = 0;
  const int full = hitType_;
  hitType_ = chance_ ? chance_->nextHitType() : rng_.range(0, 3);
  const int n = static_cast<int>(stock_.size());
  // The upper bound is excluded, so a rolled reward never becomes the next card drawn: with 10
  // cards the slots are 0 to 9, and slot 9 is just under the top card. In an empty stock it is the
  // only card.
  const int pos = chance_ ? chance_->rewardSlot(n) : n == 0 ? 0 : rng_.range(0, n);
  if (full == 0) addStock(pos, {Wild, 1, 1});
  if (full == 1) addStock(pos, {Normal, 1, 0});
}

void QuickRound::moveArrows(int leaving) {
  for (int i = 0; i < flow_.size(); ++i) {
    // Passing -1 as leaving spares no card, as for a draw or a chain break.
    if (i == leaving || !flow_.present(i)) continue;
    if (const int step = cardKind(flow_.kind(i)).rankStep) {
      CardFace& f = faces_[static_cast<size_t>(i)];
      f.point = steppedRank(f.point, step, flow_.up(i));
    }
  }
}

}  // namespace tarnvale::levelgen
