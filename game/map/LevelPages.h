// The fifteen pages of the level map: which levels each shows, its page file, and which
// page a level is shown on. Plain data and arithmetic. Depends on nothing but the standard library.
#pragma once

#include <array>
#include <string>

namespace tarnvale {

/// One page of the level map. Each page after the first begins with the last level of the
/// page before it, whose chest opens the page.
struct MapPage {
  int first;         ///< first level shown (1-based)
  int last;          ///< last level shown; its item carries the page's chest
  const char* name;  ///< page file, read from "data/" + name

  /// 0-based index of the first level (the map's `startLv`).
  int startLv() const { return first - 1; }
  /// Number of level buttons on the page (the map's `levelCount`).
  int levelCount() const { return last - first + 1; }
  std::string path() const { return std::string("data/") + name; }
};

inline constexpr std::array<MapPage, 15> kMapPages{{
    {1, 20, "lv_da_1_20"},
    {20, 50, "lv_da_21_50"},
    {50, 80, "lv_da_51_80"},
    {80, 110, "lv_da_81_110"},
    {110, 140, "lv_da_111_140"},
    {140, 170, "lv_da_141_170"},
    {170, 200, "lv_da_171_200"},
    {200, 250, "lv_da_201_250"},
    {250, 300, "lv_da_251_300"},
    {300, 350, "lv_da_301_350"},
    {350, 400, "lv_da_351_400"},
    {400, 500, "lv_da_401_500"},
    {500, 600, "lv_da_501_600"},
    {600, 800, "lv_da_601_800"},
    {800, 1000, "lv_da_801_1000"},
}};

/// The page that shows the 0-based level index `curLevel` once pages below `mapIndex` are
/// done: the first page at or above `mapIndex` whose last level is greater than `curLevel`.
/// -1 when none is (a level past the last page while its chest is still closed).
int pageForLevel(int curLevel, int mapIndex);

}  // namespace tarnvale
