// tarnvale-levelgen: writes the game's level content from the layout templates and the
// difficulty plan: assets/Maps/map1..1000.json, the fifteen map pages assets/data/*.json and
// the mission catalogue assets/taskConfig.json. The same seed always writes the same files.
//
//   tarnvale-levelgen [--assets DIR] [--seed N] [--levels A-B] [--candidates K] [--games G] [--explain]
//       builds every level in order and writes the files that changed; --levels writes only
//       those level files (the other levels, the pages and the catalogue are left as they
//       are on disk, hand edits included); --explain says why candidate boards were refused
//   tarnvale-levelgen estimate [--assets DIR] [--levels A-B] [--games G] [--add5 B]
//       the quick greedy estimate of the files on disk (hand edits included), by band of 50
//       levels, for the board-order player of tarnvale-sim and for one who turns the most
//       cards among equal plays
//   tarnvale-levelgen layouts
//       lists the board layouts
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/table/MapData.h"
#include "tools/levelcheck/ContentRules.h"
#include "tools/levelgen/ContentWriter.h"
#include "tools/levelgen/DifficultyPlan.h"
#include "tools/levelgen/Layouts.h"
#include "tools/levelgen/LevelBuilder.h"

namespace {

using namespace tarnvale;
using namespace tarnvale::levelgen;

constexpr const char* kUsage =
    "usage: tarnvale-levelgen [--assets DIR] [--seed N] [--levels A-B] [--candidates K] [--games G] [--explain]\n"
    "       tarnvale-levelgen estimate [--assets DIR] [--levels A-B] [--games G] [--add5 B]\n"
    "       tarnvale-levelgen layouts\n";

struct Args {
  std::string command = "write";
  std::filesystem::path assets = TARNVALE_DEFAULT_ASSETS;
  BuildOptions build;
  int firstLevel = 1;
  int lastLevel = content::kLevelCount;
  int estimateGames = 200;
  bool ok = true;
};

Args parseArgs(int argc, char** argv) {
  Args a;
  int i = 1;
  if (i < argc && argv[i][0] != '-') a.command = argv[i++];
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        a.ok = false;
        return "0";
      }
      return argv[++i];
    };
    if (arg == "--assets") a.assets = value();
    else if (arg == "--seed") a.build.seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (arg == "--candidates") a.build.candidates = std::atoi(value().c_str());
    else if (arg == "--games") a.build.games = a.estimateGames = std::atoi(value().c_str());
    else if (arg == "--add5") a.build.add5Budget = std::atoi(value().c_str());
    else if (arg == "--explain") a.build.explain = true;
    else if (arg == "--levels") {
      const std::string range = value();
      const size_t dash = range.find('-');
      a.firstLevel = std::atoi(range.substr(0, dash).c_str());
      a.lastLevel = dash == std::string::npos ? a.firstLevel : std::atoi(range.substr(dash + 1).c_str());
    } else a.ok = false;
  }
  if (a.firstLevel < 1 || a.lastLevel > content::kLevelCount || a.firstLevel > a.lastLevel) a.ok = false;
  if (a.command != "write" && a.command != "estimate" && a.command != "layouts") a.ok = false;
  return a;
}

bool writeIfChanged(const std::filesystem::path& file, const std::string& text, int& written) {
  if (auto old = engine::readFileText(file); old && *old == text) return true;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string error;
  engine::AtomicWriteOptions options;
  options.sync = false;
  if (!engine::writeFileAtomic(file, text, &error, options)) {
    std::cerr << "tarnvale-levelgen: cannot write " << file.string() << ": " << error << "\n";
    return false;
  }
  ++written;
  return true;
}

const char* moodName(LevelMood m) { return m == LevelMood::Hard ? "hard" : m == LevelMood::Relief ? "relief" : ""; }

// Win rates by band of 50 levels, the hard levels apart.
struct Band {
  int levels = 0, hard = 0;
  double target = 0, rate = 0, rate5 = 0, hardTarget = 0, hardRate = 0, hardRate5 = 0;
  int neverWon = 0;
};

void printBands(const std::vector<Band>& bands) {
  std::printf("%-11s %6s %8s %8s %8s | %5s %8s %8s %8s | %s\n", "levels", "count", "aim", "won", "won+5", "hard", "aim",
              "won", "won+5", "never won with +5");
  for (size_t b = 0; b < bands.size(); ++b) {
    const Band& x = bands[b];
    if (!x.levels) continue;
    const int ordinary = x.levels - x.hard;
    std::printf("%4zu-%-6zu %6d %8.2f %8.2f %8.2f | %5d %8.2f %8.2f %8.2f | %d\n", b * 50 + 1, b * 50 + 50, ordinary,
                ordinary ? x.target / ordinary : 0, ordinary ? x.rate / ordinary : 0, ordinary ? x.rate5 / ordinary : 0,
                x.hard, x.hard ? x.hardTarget / x.hard : 0, x.hard ? x.hardRate / x.hard : 0,
                x.hard ? x.hardRate5 / x.hard : 0, x.neverWon);
  }
}

void addToBand(std::vector<Band>& bands, int level, LevelMood mood, double target, const WinEstimate& e) {
  Band& b = bands[static_cast<size_t>((level - 1) / 50)];
  ++b.levels;
  if (mood == LevelMood::Hard) {
    ++b.hard;
    b.hardTarget += target;
    b.hardRate += e.rate();
    b.hardRate5 += e.rateWithAdd5();
  } else {
    b.target += target;
    b.rate += e.rate();
    b.rate5 += e.rateWithAdd5();
  }
  if (e.winsWithAdd5 == 0) ++b.neverWon;
}

int writeAll(const Args& a) {
  LevelBuilder builder(a.build);
  std::vector<Band> bands(content::kLevelCount / 50);
  int written = 0;
  bool ok = true;
  for (int level = 1; level <= content::kLevelCount; ++level) {
    const BuiltLevel built = builder.build(level);
    if (built.candidates == 0) {
      std::cerr << "tarnvale-levelgen: no valid board for level " << level << "\n";
      return 1;
    }
    addToBand(bands, level, built.mood, built.target, built.estimate);
    if (level < a.firstLevel || level > a.lastLevel) continue;
    std::printf("level %4d %-7s aim %.2f  won %.2f  won+5 %.2f  %2zu cards  %s\n", level, moodName(built.mood),
                built.target, built.estimate.rate(), built.estimate.rateWithAdd5(), built.map.gameCardList.size(),
                built.layout.c_str());
    ok = writeIfChanged(a.assets / "Maps" / ("map" + std::to_string(level) + ".json"), levelFileText(built.map),
                        written) &&
         ok;
  }
  // Map pages: the hard marks and rewards follow the plan; every page ends with its chest.
  // A run for some levels only leaves the pages and the catalogue as they are.
  const bool everything = a.firstLevel == 1 && a.lastLevel == content::kLevelCount;
  for (size_t p = 0; everything && p < content::kMapPages.size(); ++p) {
    const content::MapPage& page = content::kMapPages[p];
    LvDataList list;
    for (int k = 0; k < page.levelCount(); ++k) {
      LvData d;
      d.lv = page.startLv() + k + 1;
      d.difficulty = levelMood(d.lv) == LevelMood::Hard ? 1 : 0;
      const bool last = k + 1 == page.levelCount();
      // The first level of a page was reached on the page before; its reward is paid there.
      d.rewardType = last ? content::kRewardChest : (p > 0 && k == 0) ? content::kRewardNone : levelReward(d.lv);
      list.list.push_back(d);
    }
    ok = writeIfChanged(a.assets / "data" / (std::string(page.name) + ".json"), pageFileText(list), written) && ok;
  }
  if (everything) ok = writeIfChanged(a.assets / "taskConfig.json", taskConfigText(), written) && ok;
  std::printf("\nquick greedy estimate while building (%d games per board, +5 budget %d):\n", a.build.games,
              a.build.add5Budget);
  printBands(bands);
  std::printf("%d files written\n", written);
  return ok ? 0 : 1;
}

int estimate(const Args& a) {
  std::vector<Band> bands(content::kLevelCount / 50), smarter(content::kLevelCount / 50);
  for (int level = a.firstLevel; level <= a.lastLevel; ++level) {
    const auto text = engine::readFileText(a.assets / "Maps" / ("map" + std::to_string(level) + ".json"));
    std::string error;
    auto map = text ? parseMapData(*text, &error) : std::nullopt;
    if (!map) {
      std::cerr << "tarnvale-levelgen: level " << level << " cannot be read\n";
      return 1;
    }
    const uint64_t seed = 0xC0FFEEull + static_cast<uint64_t>(level);
    addToBand(bands, level, levelMood(level), targetWinRate(level),
              estimateWins(level, *map, a.estimateGames, seed, a.build.add5Budget));
    addToBand(smarter, level, levelMood(level), targetWinRate(level),
              estimateWins(level, *map, a.estimateGames, seed, a.build.add5Budget, TieBreak::MostUncovered));
  }
  std::printf(
      "quick greedy estimate of %s (%d games per level, +5 budget %d), first card in board order among\n"
      "equal plays (as tarnvale-sim plays):\n",
      a.assets.string().c_str(), a.estimateGames, a.build.add5Budget);
  printBands(bands);
  std::printf("\nthe same, taking the play that turns the most cards among equal plays:\n");
  printBands(smarter);
  return 0;
}

int listLayouts() {
  for (const Layout& l : layoutCatalogue())
    std::printf("%-44s %2zu cards, %2d open, %2d deep\n", l.name.c_str(), l.cards.size(), l.faceUp, l.depth);
  std::printf("%zu layouts from %zu templates\n", layoutCatalogue().size(), layoutTemplates().size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Args a = parseArgs(argc, argv);
  if (!a.ok) {
    std::cerr << kUsage;
    return 2;
  }
  engine::Log::setQuiet(true);
  if (a.command == "layouts") return listLayouts();
  if (a.command == "estimate") return estimate(a);
  return writeAll(a);
}
