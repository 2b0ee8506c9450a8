// What a level file may hold, as numbers: the one definition of a valid level shared by the
// round (which refuses a level that breaks it) and the level checker (which reports it with
// the content rules of its own). Depends on MapData.h and the kind table.
#pragma once

#include <string>
#include <vector>

#include "game/table/CardKinds.h"
#include "game/table/CardTypes.h"
#include "game/table/MapData.h"

namespace tarnvale {

/// Whether `kind` is one a level file may use (the kind table's word on it).
inline bool isLegalKind(int kind) { return cardKind(kind).inLevelFiles; }

/// Most cards a board may hold: far above any level, small enough for every count the
/// round keeps (deal timing, scores, stock positions) to stay in range.
inline constexpr int kMaxBoardCards = 1000;

/// One broken rule: where ("card 12", "drawCardSize", "stock entry \"3#60\"") and what.
struct LevelFault {
  std::string where;
  std::string rule;
};

struct LevelFaults {
  std::vector<LevelFault> faults;
  bool linksSound = true;  ///< false when covering links name cards that are not there
  /// "where: rule" of the first fault, and how many more there are.
  std::string summary() const;
};

/// Every number of level `level`'s file checked against what the round can play: card keys,
/// kinds, ranks, suits, positions and covering links, the stock size and the stock entries.
LevelFaults levelFaults(int level, const MapData& map);

}  // namespace tarnvale
