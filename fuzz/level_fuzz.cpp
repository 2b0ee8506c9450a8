// libFuzzer target for level files: any text either reads as a level or fails with a
// reason; a level that reads is judged by the rules the round and the checker share, and one
// that passes them gives a stock size in range; the content checker never crashes on it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/table/LevelRules.h"
#include "game/table/MapData.h"
#include "game/table/TableRules.h"
#include "tools/levelcheck/LevelChecker.h"

namespace {

[[noreturn]] void broken(const std::string& what) {
  std::fprintf(stderr, "level_fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarnvale;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto map = parseMapData(text, &error);
  if (!map) {
    if (error.empty()) broken("a level that does not read, without a reason");
    return 0;
  }
  // An early level (stock size from the file) and a later one.
  for (const int level : {3, 40}) {
    const LevelFaults faults = levelFaults(level, *map);
    if (faults.faults.empty() != faults.summary().empty()) broken("faults and their summary disagree");
    if (!faults.faults.empty()) continue;
    const int cards = static_cast<int>(map->gameCardList.size());
    for (int spread = -2; spread <= 2; ++spread) {
      const int n = stockSizeFor(level, cards, map->drawCardSize, spread);
      if (n > kMaxStock) broken("a stock of " + std::to_string(n) + " cards");
    }
    std::string dictError;
    parseDrawDict(map->drawCardList, &dictError);
  }
  if (map->gameCardList.size() <= 64) content::checkLevelText(40, text, "fuzz.json");
  return 0;
}
