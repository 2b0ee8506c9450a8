/*
 * Finds the map page for a level.
 */
#include "game/map/LevelPages.h"

namespace tarnvale {

int pageForLevel(int curLevel, int mapIndex) {
  // Index 19 with mapIndex 1 gives page 1.
  for (int i = 0; i < static_cast<int>(kMapPages.size()); ++i)
    if (i >= mapIndex && kMapPages[static_cast<size_t>(i)].last > curLevel) return i;
  return -1;
}

}  // namespace tarnvale
