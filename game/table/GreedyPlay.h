// The greedy player's look-ahead, shared by the simulator's player (tools/sim) and the level
// tools' quick player (tools/levelgen), so both read the face-up cards the same way.
// Depends on the match rule and the card kinds only.
#pragma once

#include <vector>

#include "game/table/TableRules.h"

namespace tarnvale {

/// How far the greedy player looks ahead among the face-up cards.
inline constexpr int kGreedyDepth = 3;

/// Room the look-ahead works in; a caller that keeps one between calls saves the allocations
/// (the level tools call it hundreds of thousands of times a second).
struct GreedyScratch {
  std::vector<int> runs;
  std::vector<char> used;
};

/// For every face-up card `open[k]`, the run the greedy player sees it start on `waste`:
/// 0 when it cannot be played now (`tappable[k]` false, the match rule refuses it, or it is
/// a chain whose break is refused), 1 for a chain break (the card stays on the board), else
/// the longest run of plays among the face-up cards that it starts, `depth` cards ahead
/// (cards that would turn face up are not foreseen). The result lives in `scratch.runs`.
const std::vector<int>& greedyRuns(const std::vector<CardFace>& open, const std::vector<char>& tappable,
                                   const CardFace& waste, bool chainAllowed, GreedyScratch& scratch,
                                   int depth = kGreedyDepth);

}  // namespace tarnvale
