// The content check: every level file, map page and the mission catalogue against the
// formats the game reads and the rules the content must keep (covering links that follow
// the picture, cards inside the table, frozen cards that can be freed, the guided levels'
// cards where their guide points, page records with their chests). Each problem names the
// file, the card or record, and the rule. Depends on the game's parsers and round rules.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/table/MapData.h"
#include "tools/levelcheck/ContentRules.h"

namespace tarnvale::content {

struct Problem {
  std::string file;   ///< as given to the check, e.g. "Maps/map37.json"
  std::string where;  ///< "card 12", "stock entry \"3#60\"", "record 5", "entry 6", or empty
  std::string rule;   ///< what is wrong, in words
  /// "file: where: rule", the checker's output line.
  std::string line() const;
};

/// A level file's text (parsed with the game's own parser) or its parsed record.
std::vector<Problem> checkLevelText(int level, std::string_view text, const std::string& file);
std::vector<Problem> checkLevel(int level, const MapData& map, const std::string& file);

/// A map page file of page `pageIndex` (0..14).
std::vector<Problem> checkPageText(int pageIndex, std::string_view text, const std::string& file);
std::vector<Problem> checkPage(int pageIndex, const LvDataList& page, const std::string& file);

/// The mission catalogue.
std::vector<Problem> checkTaskConfigText(std::string_view text, const std::string& file);

/// Everything under an assets folder: Maps/map1..1000, the fifteen pages, taskConfig.
struct AssetsReport {
  int levelsChecked = 0;
  int pagesChecked = 0;
  int filesChecked = 0;
  std::vector<Problem> problems;  ///< in file order
};
AssetsReport checkAssets(const std::filesystem::path& assets);

}  // namespace tarnvale::content
