// Builds one level file from the layouts and the difficulty plan: picks a board picture,
// places the level's special cards, designs the ranks along a way of clearing the board
// (runs of neighbouring ranks broken where the player has to draw), fixes what the guided
// levels need, and keeps the candidate whose quick estimate lies closest to the plan.
// Deterministic: the same seed gives the same files. Depends on the layouts, the plan, the
// quick player and the content checker.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "game/table/MapData.h"
#include "tools/levelgen/DifficultyPlan.h"
#include "tools/levelgen/QuickPlay.h"

namespace tarnvale::levelgen {

struct BuiltLevel {
  MapData map;
  std::string layout;    ///< layout name, for the generator's report
  double target = 0;     ///< aimed-for win rate
  WinEstimate estimate;  ///< of the chosen candidate
  LevelMood mood = LevelMood::Ordinary;
  int candidates = 0;  ///< valid candidates compared
};

struct BuildOptions {
  uint64_t seed = 20261223;
  int candidates = 14;   ///< boards tried per level
  int games = 60;        ///< quick games per candidate
  int add5Budget = 1;    ///< +5 uses allowed in the "with +5" estimate
  bool explain = false;  ///< say on stderr why candidates were refused
};

class LevelBuilder {
 public:
  explicit LevelBuilder(BuildOptions options) : options_(options) {}

  /// Builds `level`; levels must be built in increasing order (the builder remembers the
  /// last shapes used so that neighbouring levels look different).
  BuiltLevel build(int level);

 private:
  BuildOptions options_;
  std::deque<std::string> recentFamilies_;
};

/// Level 1, laid out by hand: its guide walks the player through its first three cards.
MapData levelOne();

}  // namespace tarnvale::levelgen
