#include "tools/levelcheck/BoardFacts.h"

#include <algorithm>
#include <functional>
#include <set>

#include "game/table/CardKinds.h"
#include "tools/levelcheck/BoardFlow.h"
#include "tools/levelcheck/ContentRules.h"

namespace tarnvale::content {

std::vector<std::vector<int>> coveringCards(const MapData& map) {
  const int n = static_cast<int>(map.gameCardList.size());
  std::vector<std::vector<int>> covers(map.gameCardList.size());
  for (int i = 0; i < n; ++i)
    for (int32_t j : map.gameCardList[static_cast<size_t>(i)].preCardList)
      if (j > 0 && j < n && j != i) covers[static_cast<size_t>(i)].push_back(j);
  return covers;
}

std::vector<bool> faceUpAtStart(const std::vector<std::vector<int>>& covers) {
  std::vector<bool> up(covers.size());
  for (size_t i = 0; i < covers.size(); ++i) up[i] = covers[i].empty();
  return up;
}

std::vector<std::vector<bool>> cardsAbove(const std::vector<std::vector<int>>& covers) {
  const size_t n = covers.size();
  std::vector<std::vector<bool>> above(n, std::vector<bool>(n, false));
  std::vector<int> state(n, 0);  // 0 new, 1 in progress, 2 done
  // Iterative depth-first walk so that a deep stack of cards cannot overflow the stack.
  for (size_t root = 0; root < n; ++root) {
    if (state[root] == 2) continue;
    std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
    state[root] = 1;
    while (!stack.empty()) {
      auto& [card, next] = stack.back();
      if (next < covers[card].size()) {
        const size_t up = static_cast<size_t>(covers[card][next++]);
        if (state[up] == 0) {
          state[up] = 1;
          stack.push_back({up, 0});
        }
        continue;
      }
      for (int up : covers[card]) {
        const size_t u = static_cast<size_t>(up);
        above[card][u] = true;
        for (size_t k = 0; k < n; ++k)
          if (above[u][k]) above[card][k] = true;
      }
      state[card] = 2;
      stack.pop_back();
    }
  }
  return above;
}

bool clearableIgnoringRanks(const MapData& map, const std::vector<std::vector<int>>& covers, int* stuck) {
  const size_t n = map.gameCardList.size();
  std::vector<int> kinds;
  for (const CardData& c : map.gameCardList) kinds.push_back(c.specialType);
  BoardFlow start(kinds, covers);
  start.open();

  std::set<std::vector<int>> seen;
  int bestLeft = static_cast<int>(n) + 1;
  BoardFlow best = start;
  // Plays that turn no hammer and no frozen card never hurt, so they are made at once; the
  // search only branches on the plays that do.
  std::function<bool(BoardFlow)> search = [&](BoardFlow s) -> bool {
    for (bool progress = true; progress;) {
      progress = false;
      for (int i = 0; i < s.size(); ++i) {
        if (!s.playable(i)) continue;
        BoardFlow trial = s;
        if (trial.remove(i).frozenOrHammerTurned) continue;
        s = std::move(trial);
        progress = true;
      }
    }
    if (s.left() < bestLeft) {
      bestLeft = s.left();
      best = s;
    }
    if (s.left() == 0) return true;
    std::vector<int> key;
    for (int i = 0; i < s.size(); ++i) key.push_back(s.present(i) ? 1 + s.blowsLeft(i) : 0);
    if (!seen.insert(std::move(key)).second) return false;
    for (int i = 0; i < s.size(); ++i) {
      if (!s.playable(i)) continue;
      BoardFlow next = s;
      next.remove(i);
      if (search(std::move(next))) return true;
    }
    return false;
  };
  if (search(start)) return true;
  if (stuck) {
    *stuck = -1;
    for (int i = 0; i < best.size() && *stuck < 0; ++i)
      if (best.present(i) && best.blowsLeft(i) > 0) *stuck = i;
    for (int i = 0; i < best.size() && *stuck < 0; ++i)
      if (best.present(i) && best.kind(i) == CardSpecial::Hammer) *stuck = i;
    for (int i = 0; i < best.size() && *stuck < 0; ++i)
      if (best.present(i)) *stuck = i;
  }
  return false;
}

StockRange stockRange(int level, const MapData& map) {
  const int cards = static_cast<int>(map.gameCardList.size());
  return {stockSizeFor(level, cards, map.drawCardSize, -2), stockSizeFor(level, cards, map.drawCardSize, 2)};
}

KnownCard cardOfStockValue(int value) {
  if (value == kStockWild) return {CardSpecial::Wild, 1, 1};
  if (value == kStockRedWild) return {CardSpecial::Red_Wild, 1, 1};
  if (value == kStockBlackWild) return {CardSpecial::Black_Wild, 2, 1};
  return {CardSpecial::Normal, stockValueColor(value), stockValuePoint(value)};
}

std::optional<KnownCard> knownFirstWaste(int level, const MapData& map, const std::vector<bool>& faceUp) {
  const StockRange range = stockRange(level, map);
  if (range.largest <= 0) return std::nullopt;
  auto dict = parseDrawDict(map.drawCardList);
  if (dict) {
    std::optional<int> top;
    bool same = true;
    for (int n = std::max(range.smallest, 1); n <= range.largest; ++n) {
      auto it = dict->find(std::to_string(n - 1));
      if (it == dict->end() || stockValuePoint(it->second) == 0) {
        same = false;
        break;
      }
      if (top && *top != it->second) same = false;
      top = it->second;
    }
    if (same && top) return cardOfStockValue(*top);
    // A top card fixed for some stock sizes but not others is not decided by the file.
    for (int n = std::max(range.smallest, 1); n <= range.largest; ++n)
      if (dict->count(std::to_string(n - 1))) return std::nullopt;
  }
  for (size_t i = 0; i < map.gameCardList.size(); ++i) {
    const CardData& c = map.gameCardList[i];
    if (!faceUp[i] || !guidesStock(c.specialType)) continue;
    if (c.point < 1 || c.point > 13) return std::nullopt;
    return KnownCard{CardSpecial::Normal, 0, c.point == 13 ? 1 : c.point + 1};
  }
  return std::nullopt;
}

namespace {

// The faces the round may deal this board card (every suit when the file leaves the suit
// open); empty for a card whose rank is chosen at random, which may or may not match.
std::vector<CardFace> possibleFaces(const CardData& board) {
  const int kind = board.specialType;
  const CardKind& k = cardKind(kind);
  // Kinds that match regardless of rank and suit, and coloured wilds, have one face.
  if (k.match == MatchRole::Never || k.match == MatchRole::Any) return {CardFace{kind, 1, 1}};
  if (k.match == MatchRole::ColourWild) return {CardFace{kind, k.colour, 1}};
  if (board.point < 1 || board.point > 13) return {};
  if (k.match == MatchRole::Colour) return {CardFace{kind, k.colour, board.point}};
  if (kind != CardSpecial::Normal && board.color == 0) {
    std::vector<CardFace> all;
    for (int suit = 1; suit <= 3; ++suit) all.push_back({kind, suit, board.point});
    return all;
  }
  if (board.color < 1 || board.color > 4) return {};
  return {CardFace{kind, board.color, board.point}};
}

// Whether the match rule accepts the board card for any (or every) combination of the
// possible board faces and waste suits.
bool matchOver(const CardData& board, const KnownCard& waste, bool any) {
  const std::vector<CardFace> faces = possibleFaces(board);
  if (faces.empty()) return any;
  for (const CardFace& face : faces)
    for (int suit = 1; suit <= 4; ++suit) {
      if (waste.color != 0 && suit != waste.color) continue;
      if (checkPickCard(face, CardFace{waste.kind, suit, waste.point}) == any) return any;
    }
  return !any;
}

}  // namespace

bool mayPlayOn(const CardData& board, const KnownCard& waste) { return matchOver(board, waste, true); }

bool surelyPlaysOn(const CardData& board, const KnownCard& waste) { return matchOver(board, waste, false); }

}  // namespace tarnvale::content
