/*
 * Scores each playable face-up card by a depth-limited search that tries every order of follow-up
 * plays among the open cards.
 */
#include "game/table/GreedyPlay.h"

#include <algorithm>

#include "game/table/CardKinds.h"

namespace tarnvale {
namespace {

/// Longest run of plays starting with open[i], looking `depth` plays ahead.
int runFrom(const std::vector<CardFace>& open, std::vector<char>& used, size_t i, int depth) {
  if (depth <= 1) return 1;
  // Marked only while this branch is explored, so a card appears once per run yet stays free for
  // other branches.
  used[i] = 1;
  int best = 0;
  for (size_t j = 0; j < open.size(); ++j)
    if (!used[j] && checkPickCard(open[j], open[i])) best = std::max(best, runFrom(open, used, j, depth - 1));
  used[i] = 0;
  return 1 + best;
}

}  // namespace

const std::vector<int>& greedyRuns(const std::vector<CardFace>& open, const std::vector<char>& tappable,
                                   const CardFace& waste, bool chainAllowed, GreedyScratch& scratch, int depth) {
  std::vector<int>& runs = scratch.runs;
  std::vector<char>& used = scratch.used;
  runs.assign(open.size(), 0);
  used.assign(open.size(), 0);
  for (size_t k = 0; k < open.size(); ++k) {
    if (!tappable[k] || !checkPickCard(open[k], waste)) continue;
    // A chain break leaves the waste card unchanged, so no run is followed from it.
    if (cardKind(open[k].kind).onPlay == OnPlay::BreakChain) {
      runs[k] = chainAllowed ? 1 : 0;
      continue;
    }
    runs[k] = runFrom(open, used, k, depth);
  }
  // This refers to the scratch buffer, which the next call overwrites.
  return runs;
}

}  // namespace tarnvale
