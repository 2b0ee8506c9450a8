// tarnvale-levelcheck: checks the game's content (the 1000 level files, the fifteen map
// pages and the mission catalogue) and prints one line per broken file naming the file,
// the card or record, and the rule. Exit 0 when everything passes, 1 when a file is broken,
// 2 on a usage error.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "tools/levelcheck/LevelChecker.h"

namespace {

constexpr const char* kUsage =
    "usage: tarnvale-levelcheck [--assets DIR] [--all]\n"
    "  --assets DIR  the assets folder to check (default: assets/ of the source tree)\n"
    "  --all         list every problem of a broken file, not only the first\n";

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = TARNVALE_DEFAULT_ASSETS;
  bool all = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--all") {
      all = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(assets, ec)) {
    std::cerr << "tarnvale-levelcheck: " << assets.string() << " is not a folder\n";
    return 2;
  }
  engine::Log::setQuiet(true);

  const auto start = std::chrono::steady_clock::now();
  const tarnvale::content::AssetsReport report = tarnvale::content::checkAssets(assets);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // One line per broken file: its first problem, and how many more there are.
  std::map<std::string, size_t> count;
  for (const auto& p : report.problems) ++count[p.file];
  std::map<std::string, bool> printed;
  for (const auto& p : report.problems) {
    if (all) {
      std::cout << p.line() << "\n";
      continue;
    }
    if (printed[p.file]) continue;
    printed[p.file] = true;
    const size_t more = count[p.file] - 1;
    std::cout << p.line();
    if (more) std::cout << " (and " << more << " more problem" << (more > 1 ? "s" : "") << "; --all lists them)";
    std::cout << "\n";
  }
  std::cerr << "tarnvale-levelcheck: " << report.levelsChecked << " levels, " << report.pagesChecked
            << " map pages and the mission catalogue in " << assets.string() << ": " << count.size() << " broken file"
            << (count.size() == 1 ? "" : "s") << " (" << seconds << " s)\n";
  return report.problems.empty() ? 0 : 1;
}
