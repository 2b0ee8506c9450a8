// The real round and the level tools' fast model play the same moves and must agree: over
// many seeded deals of shipped levels with special cards, every move is played on the round
// (GameControl on a headless engine) and on QuickRound, and after each move the table is
// compared: which board cards are gone, face up, frozen or chained (their kind now), their
// ranks (arrows), the waste card, the stock size, the waste history and the combo meter.
// The random choices of the round (drawn cards, the meter's next kind, where a reward card
// lands) are handed to the fast model, so what is compared is the rules of the card kinds.
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Random.h"
#include "game/table/CardKinds.h"
#include "round/RoundFixture.h"
#include "tools/levelgen/QuickRound.h"

namespace kindcheck {
namespace {

using tarnvale::Card;
using tarnvale::CardFace;
using tarnvale::GameControl;
using tarnvale::MapData;
using tarnvale::levelgen::QuickRound;
using tarnvale::levelgen::RoundChance;

/// The choices the round made, handed to the fast model for the same move.
struct RoundChoices : RoundChance {
  CardFace drawn{};
  int hitType = 0;
  CardFace drawnFace(bool) override { return drawn; }
  int nextHitType() override { return hitType; }
  int rewardSlot(int) override { return 0; }  // the stock's order is copied from the round after each move
};

CardFace faceOf(const Card* c) { return c ? c->face() : CardFace{-1, 0, 0}; }

std::string text(const CardFace& f) {
  return "{kind " + std::to_string(f.kind) + ", suit " + std::to_string(f.color) + ", rank " + std::to_string(f.point) +
         "}";
}

bool same(const CardFace& a, const CardFace& b) { return a.kind == b.kind && a.color == b.color && a.point == b.point; }

/// A stock card as the fast model keeps it: the face when it has one, else "chosen when drawn".
CardFace stockFace(const Card* c) {
  if (!c || c->m_point == 0) return {tarnvale::CardSpecial::Normal, 1, 0};
  return c->face();
}

/// How often the moves reached the kinds' own rules (so the agreement is not a vacuous one).
struct Reached {
  int chainBreaksBack = 0;       ///< a chain break that sent the waste one step back
  int chainBreaksFromStock = 0;  ///< a chain break that drew the waste from the stock
  int blows = 0;                 ///< hammer blows that landed
  int collected = 0;             ///< cards that left the board by their own effect (+2, coin, hammer)
  int arrowSteps = 0;            ///< arrow cards whose rank a move changed
};

int frozenBlowsLeft(const QuickRound& fast) {
  int n = 0;
  for (int k = 0; k < fast.board().size(); ++k)
    if (fast.board().present(k)) n += fast.board().blowsLeft(k);
  return n;
}

class KindTable : public roundtest::Round {
 protected:
  Reached reached;

  /// Opens the shipped level `lv` and stops before the opening turns any card.
  GameControl& openShipped(int lv, uint64_t seed) {
    data().curlevel = lv;
    // A player past level 10 has had the free tools of the early guides; without this the
    // free-undo tip of level 3 would hold its blocker over the table at the first draw.
    data().freeUndo = data().freeWild = data().freeAdd5 = true;
    makeEngine(seed);
    eng->scenes().load("GameScene");
    eng->step(1.0f / 60);
    eng->step(1.0f / 60);
    return game();
  }
  /// Runs the round until it is idle, in larger frames than the play tests (the order of
  /// tweens and timers within a frame stays exact).
  void settleFast() {
    for (float t = 0; t < 60; t += 0.05f) {
      eng->step(0.05f);
      if (tarnvale::ConstValue::gameControl.get() && game().isIdle()) return;
    }
    ADD_FAILURE() << "the round did not settle";
  }

  std::vector<CardFace> realStock() {
    std::vector<CardFace> out;
    for (const auto& ref : game().drawCards) out.push_back(stockFace(ref.get()));
    return out;
  }

  /// Every difference between the round and the fast model, one line each.
  std::string differences(int lv, const QuickRound& fast) {
    GameControl& g = game();
    std::ostringstream out;
    const auto& flow = fast.board();
    for (int k = 0; k < flow.size(); ++k) {
      const Card* c = g.gameCards[static_cast<size_t>(k)].get();
      if ((c != nullptr) != flow.present(k)) {
        out << "card " << k
            << (c ? " is on the round's board, gone in the model\n" : " is gone from the round's board only\n");
        continue;
      }
      if (!c) continue;
      if ((c->m_direction == 1) != flow.up(k))
        out << "card " << k << " face up " << (c->m_direction == 1) << " vs " << flow.up(k) << "\n";
      if (!same(c->face(), fast.face(k)))
        out << "card " << k << " " << text(c->face()) << " vs " << text(fast.face(k)) << "\n";
    }
    if (!same(faceOf(g.curCard.get()), fast.waste()))
      out << "waste " << text(faceOf(g.curCard.get())) << " vs " << text(fast.waste()) << "\n";
    if (g.drawCards.size() != fast.stock().size())
      out << "stock " << g.drawCards.size() << " vs " << fast.stock().size() << "\n";
    if (lv >= 3 && static_cast<int>(g.undoCards.size()) != fast.historySize())
      out << "waste history " << g.undoCards.size() << " vs " << fast.historySize() << "\n";
    if (g.missNum != fast.missNum()) out << "draws since a match " << g.missNum << " vs " << fast.missNum() << "\n";
    if (g.hitNums != fast.hitNums()) out << "meter " << g.hitNums << " vs " << fast.hitNums() << "\n";
    if (g.hitType != fast.hitType()) out << "meter kind " << g.hitType << " vs " << fast.hitType() << "\n";
    return out.str();
  }

  /// Plays one seeded deal of level `lv` on both; returns the moves played (0 when the
  /// models disagreed, which has been reported).
  int playDeal(int lv, uint64_t seed) {
    GameControl& g = openShipped(lv, seed);
    if (!g.roundStarted()) {
      ADD_FAILURE() << "level " << lv << " did not start";
      return 0;
    }
    QuickRound::Deal deal;
    for (const auto& ref : g.gameCards) deal.board.push_back(faceOf(ref.get()));
    deal.stock = realStock();
    deal.hitType = g.hitType;
    settleFast();
    RoundChoices choices;
    choices.drawn = faceOf(g.curCard.get());
    choices.hitType = g.hitType;
    QuickRound fast(lv, g.mapData, deal, choices);
    fast.setStock(realStock());
    if (auto d = differences(lv, fast); !d.empty()) {
      ADD_FAILURE() << "level " << lv << " seed " << seed << ", after the opening:\n" << d;
      return 0;
    }
    engine::Random moves(seed * 7919u + static_cast<uint64_t>(lv));
    std::string played;
    int n = 0;
    for (; n < 80 && !g.roundWon(); ++n) {
      // Mostly plays the model allows, some draws, and some taps on any card left (refusals
      // must agree too).
      std::vector<int> open, left, chains;
      for (int k = 0; k < fast.board().size(); ++k) {
        if (fast.board().present(k)) left.push_back(k);
        if (fast.canTap(k)) open.push_back(k);
        if (fast.canTap(k) && tarnvale::cardKind(fast.board().kind(k)).onPlay == tarnvale::OnPlay::BreakChain)
          chains.push_back(k);
      }
      const double r = moves.value01();
      int key = -1;
      // Chains are rare on the board and their break has two outcomes: break them when one can.
      if (!chains.empty() && moves.value01() < 0.5) key = chains.front();
      else if (r < 0.15 && !left.empty())
        key = left[static_cast<size_t>(moves.range(0, static_cast<int>(left.size())))];
      else if ((r < 0.3 || open.empty()) && fast.canDraw()) key = -1;
      else if (!open.empty()) key = open[static_cast<size_t>(moves.range(0, static_cast<int>(open.size())))];
      else break;  // nothing to play, nothing to draw

      bool realOk = false, fastOk = false;
      const int blowsBefore = frozenBlowsLeft(fast);
      const int leftBefore = fast.board().left();
      std::vector<int> ranksBefore;
      for (int k = 0; k < fast.board().size(); ++k) ranksBefore.push_back(fast.face(k).point);
      const bool chainMove = key >= 0 && std::find(chains.begin(), chains.end(), key) != chains.end();
      if (chainMove) ++(fast.historySize() >= 2 ? reached.chainBreaksBack : reached.chainBreaksFromStock);
      if (key >= 0) {
        played += " tap " + std::to_string(key);
        realOk = tap(key);
        settleFast();
        fastOk = fast.canTap(key);
        choices.drawn = faceOf(g.curCard.get());  // a chain break may draw
        choices.hitType = g.hitType;
        if (fastOk) fast.tap(key);
      } else {
        played += " draw";
        realOk = draw();
        settleFast();
        fastOk = fast.canDraw();
        choices.drawn = faceOf(g.curCard.get());
        choices.hitType = g.hitType;
        if (fastOk) fast.draw();
      }
      std::string d = differences(lv, fast);
      if (realOk != fastOk)
        d = std::string("the round ") + (realOk ? "took" : "refused") + " the move, the model " +
            (fastOk ? "took" : "refused") + " it\n" + d;
      if (!d.empty()) {
        ADD_FAILURE() << "level " << lv << " seed " << seed << ", moves" << played << ":\n" << d;
        return 0;
      }
      reached.blows += blowsBefore - frozenBlowsLeft(fast);
      reached.collected += leftBefore - fast.board().left() - (fastOk && key >= 0 && !chainMove ? 1 : 0);
      for (int k = 0; k < fast.board().size(); ++k)
        if (fast.board().present(k) && k != key && fast.face(k).point != ranksBefore[static_cast<size_t>(k)])
          ++reached.arrowSteps;
      fast.setStock(realStock());
    }
    return n;
  }
};

/// Shipped levels with special cards: for every kind the shipped levels use, the first
/// levels past the early guides that hold it; more of them for chains, whose break has two
/// outcomes (the one that draws from the stock needs a waste history of one card).
std::vector<int> levelsWithSpecials() {
  engine::Resources res(test::shippedAssets());
  std::map<int, int> perKind;
  std::set<int> levels;
  const std::set<int> guided{15, 30, 50, 70, 90};
  for (int lv = 11; lv <= 400; ++lv) {
    if (guided.count(lv)) continue;
    auto t = res.text("Maps/map" + std::to_string(lv));
    auto map = t ? tarnvale::parseMapData(*t) : std::nullopt;
    if (!map) continue;
    bool wanted = false;
    for (const auto& c : map->gameCardList)
      if (c.specialType != 0 && perKind[c.specialType] < (c.specialType == tarnvale::CardSpecial::Cane ? 10 : 3)) {
        ++perKind[c.specialType];
        wanted = true;
      }
    if (wanted) levels.insert(lv);
  }
  return {levels.begin(), levels.end()};
}

TEST_F(KindTable, RoundAndFastModelAgreeMoveByMoveOverSeededDeals) {
  const std::vector<int> levels = levelsWithSpecials();
  ASSERT_GE(levels.size(), 12u);
  const int seedsPerLevel = 300 / static_cast<int>(levels.size()) + 1;
  int deals = 0, moves = 0, failed = 0;
  for (int lv : levels)
    for (int s = 1; s <= seedsPerLevel && failed < 3; ++s) {
      eng.reset();
      tarnvale::resetGameGlobals();
      const int n = playDeal(lv, static_cast<uint64_t>(s) * 101u + static_cast<uint64_t>(lv));
      ++deals;
      moves += n;
      if (n == 0) ++failed;
    }
  EXPECT_EQ(failed, 0);
  EXPECT_GE(deals, 300);
  // The deals are long enough to reach the special cards, not just the opening, and every
  // rule of the special kinds was exercised.
  EXPECT_GT(moves, deals * 10);
  EXPECT_GT(reached.chainBreaksBack, 0);
  EXPECT_GT(reached.chainBreaksFromStock, 0);
  EXPECT_GT(reached.blows, 0);
  EXPECT_GT(reached.collected, 0);
  EXPECT_GT(reached.arrowSteps, 0);
  std::cout << "deals " << deals << ", moves " << moves << ", chain breaks " << reached.chainBreaksBack << " back / "
            << reached.chainBreaksFromStock << " from the stock, hammer blows " << reached.blows << ", collected "
            << reached.collected << ", arrow steps " << reached.arrowSteps << "\n";
}

}  // namespace
}  // namespace kindcheck
