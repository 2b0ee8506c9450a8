// tarnvale-monkey: random taps and drags through whole sessions of the game, seeded and
// reproducible, from a fresh data folder or a rich save, with clock jumps between sessions.
//   tarnvale-monkey --seed S [--sessions N] [--seconds T] [--rich] [--data-dir D] [--assets DIR] [--verbose]
// One line per session, then the totals. A finding (negative coins, lives or stars, the
// level going back, an error in the log, a screen with nothing to tap for 20 s, a sanitizer
// report) prints the seed, session and tap number. Exit 0 when clean, 1 on a finding, 2 on
// bad usage.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>

#include "tools/ToolArgs.h"
#include "tools/monkey/MonkeyBot.h"

#ifndef TARNVALE_DEFAULT_ASSETS
#define TARNVALE_DEFAULT_ASSETS "assets"
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TARNVALE_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TARNVALE_MONKEY_SANITIZED 1
#endif
#endif

#ifdef TARNVALE_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

int usage() {
  std::cerr << "usage: tarnvale-monkey --seed S [--sessions N] [--seconds T] [--rich] [--data-dir DIR] [--assets DIR] "
               "[--verbose]\n"
               "  --sessions N: launches on the same data folder (default 3)\n"
               "  --seconds T: game seconds per session (default 60)\n"
               "  --rich: start from a save well into the game, with coins, lives, tools and stars\n";
  return 2;
}

#ifdef TARNVALE_MONKEY_SANITIZED
// A sanitizer report ends the process: say where the monkey was.
void sayPlace() {
  const auto& p = tarnvale::monkey::MonkeyBot::place();
  std::fprintf(stderr, "FINDING sanitizer report at seed %llu session %d tap %lld\n",
               static_cast<unsigned long long>(p.seed), p.session, p.tap);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  tarnvale::monkey::MonkeyOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (key == "--rich") {
      options.rich = true;
      continue;
    }
    if (key.rfind("--", 0) != 0 || i + 1 >= argc) return usage();
    args[key] = argv[++i];
  }
  for (const auto& [key, value] : args)
    if (key != "--seed" && key != "--sessions" && key != "--seconds" && key != "--data-dir" && key != "--assets")
      return usage();
  long long seed = 0;
  if (!tools::toInt(args["--seed"], seed)) return usage();
  options.seed = static_cast<uint64_t>(seed);
  if (args.count("--sessions")) {
    long long n = 0;
    if (!tools::toInt(args["--sessions"], n) || n < 1 || n > 100000) return usage();
    options.sessions = static_cast<int>(n);
  }
  if (args.count("--seconds")) {
    long long n = 0;
    if (!tools::toInt(args["--seconds"], n) || n < 1 || n > 86400) return usage();
    options.seconds = static_cast<float>(n);
  }
  options.assets = args.count("--assets") ? args["--assets"] : TARNVALE_DEFAULT_ASSETS;
  // Without a data folder the records go to a fresh one that is removed afterwards.
  std::filesystem::path scratch;
  if (args.count("--data-dir")) {
    options.dataDir = args["--data-dir"];
  } else {
    scratch = std::filesystem::temp_directory_path() / ("tarnvale-monkey-" + std::to_string(getpid()));
    std::error_code gone;
    std::filesystem::remove_all(scratch, gone);
    options.dataDir = scratch;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    std::cerr << "tarnvale-monkey: cannot make " << options.dataDir << ": " << ec.message() << "\n";
    return 1;
  }
#ifdef TARNVALE_MONKEY_SANITIZED
  __sanitizer_set_death_callback(sayPlace);
#endif

  tarnvale::monkey::MonkeyResult result;
  {
    tarnvale::monkey::MonkeyBot bot(options);
    result = bot.run([](const tarnvale::monkey::SessionReport& r) {
      std::cout << "session " << r.session << " clock " << r.clockJump << " taps " << r.taps << " drags " << r.drags
                << " seconds " << std::fixed << std::setprecision(1) << r.seconds << " level " << r.level << " coins "
                << r.coins << " lives " << r.lives << " stars " << r.stars << (r.quit ? " quit" : "") << std::endl;
    });
  }
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
  std::cout << "seed " << options.seed << (options.rich ? " rich" : " fresh") << " sessions " << result.sessions
            << " taps " << result.taps << " drags " << result.drags << " warnings " << result.warnings << "\n";
  if (!result.finding.empty()) {
    std::cout << "FINDING " << result.finding << "\n";
    return 1;
  }
  std::cout << "clean\n";
  return 0;
}
