// Writes the content files as the game reads them: level files, map pages and the
// mission catalogue, one card or record per line so that every change reads as a small
// diff. Depends on the level records and the content rules.
#pragma once

#include <string>
#include <vector>

#include "game/table/MapData.h"

namespace tarnvale::levelgen {

std::string levelFileText(const MapData& map);
std::string pageFileText(const LvDataList& page);

/// The mission catalogue: thirteen missions, one per kind the game counts.
std::string taskConfigText();

}  // namespace tarnvale::levelgen
