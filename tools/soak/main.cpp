// tarnvale-soak: a patient player plays the whole game headless, level after level, and
// reports what a player would be stuck on.
//   tarnvale-soak --levels A-B --seed S [--data-dir D] [--assets DIR] [--verbose]
// One line per finished level (level, result, rounds, seconds of game time, live nodes and
// running tweens on the home screen after it), then the faults found. Exit 0 on a clean
// run, 1 on a fault, 2 on bad usage.
#include <unistd.h>

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>

#include "game/table/ConstValue.h"
#include "tools/ToolArgs.h"
#include "tools/soak/SoakBot.h"

#ifndef TARNVALE_DEFAULT_ASSETS
#define TARNVALE_DEFAULT_ASSETS "assets"
#endif

namespace {

int usage() {
  std::cerr
      << "usage: tarnvale-soak --levels A-B --seed S [--data-dir DIR] [--assets DIR] [--max-rounds N] [--verbose]\n"
         "  --max-rounds N: rounds the player tries a level before that counts as stuck (default 20)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--verbose") {
      verbose = true;
      continue;
    }
    if (key.rfind("--", 0) != 0 || i + 1 >= argc) return usage();
    args[key] = argv[++i];
  }
  for (const auto& [key, value] : args)
    if (key != "--levels" && key != "--seed" && key != "--data-dir" && key != "--assets" && key != "--max-rounds")
      return usage();
  long long from = 0, to = 0, seed = 0;
  if (!tools::parseLevelRange(args["--levels"], from, to) || to >= tarnvale::ConstValue::MaxLevel ||
      !tools::toInt(args["--seed"], seed))
    return usage();

  tarnvale::soak::SoakOptions options;
  options.firstLevel = static_cast<int>(from);
  options.lastLevel = static_cast<int>(to);
  options.seed = static_cast<uint64_t>(seed);
  options.verbose = verbose;
  if (args.count("--max-rounds")) {
    long long rounds = 0;
    if (!tools::toInt(args["--max-rounds"], rounds) || rounds < 1 || rounds > 1000) return usage();
    options.maxRounds = static_cast<int>(rounds);
  }
  options.assets = args.count("--assets") ? args["--assets"] : TARNVALE_DEFAULT_ASSETS;
  // Without a data folder the records go to a fresh one that is removed afterwards.
  std::filesystem::path scratch;
  if (args.count("--data-dir")) {
    options.dataDir = args["--data-dir"];
  } else {
    scratch = std::filesystem::temp_directory_path() / ("tarnvale-soak-" + std::to_string(getpid()));
    options.dataDir = scratch;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    std::cerr << "tarnvale-soak: cannot make " << options.dataDir << ": " << ec.message() << "\n";
    return 1;
  }

  std::vector<std::string> faults;
  {
    tarnvale::soak::SoakBot bot(options);
    faults = bot.run([](const tarnvale::soak::LevelReport& r) {
      std::cout << "level " << r.level << ' ' << (r.won ? "won" : "not-won") << " rounds " << r.rounds << " seconds "
                << std::fixed << std::setprecision(1) << r.seconds << " nodes " << r.nodes << " tweens " << r.tweens
                << " coins " << r.coins << " free-videos " << r.freeVideos << std::endl;
    });
    std::cout << "missions visits " << bot.missionVisits_ << " changes " << bot.missionChanges_ << " days "
              << bot.missionDays_ << "\n";
    std::cout << "home guide steps shown " << bot.guideStepsSeen_.size() << "\n";
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
  for (const auto& f : faults) std::cout << "FAULT " << f << "\n";
  std::cout << (faults.empty() ? "clean" : "faults: " + std::to_string(faults.size())) << "\n";
  return faults.empty() ? 0 : 1;
}
