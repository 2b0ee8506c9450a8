// tarnvale-sim: plays rounds of the real game headless on the virtual clock.
//   tarnvale-sim play --level N --seed S [--script FILE|-] [--data-dir DIR] [--assets DIR]
//   tarnvale-sim autoplay --levels A-B --games K --seed S [--add5 N] [--digest 1] [--assets DIR]
// play prints one JSON line of the table after the opening and after every action;
// autoplay prints one JSON line per level and a last line with the run's speed; with
// --digest 1 it prints before that a line {"digest": ...}, a hash of every round's final
// table, which the reference-run test compares with the stored one (sim/reference_digest.txt).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/records/DataManager.h"
#include "game/records/TimeManger.h"
#include "game/table/GameControl.h"
#include "tools/ToolArgs.h"
#include "tools/sim/RoundSim.h"

namespace {

using tarnvale::sim::RoundSim;
using tarnvale::sim::SimOptions;

int usage() {
  std::cerr << "usage: tarnvale-sim play --level N --seed S [--script FILE|-] [--data-dir DIR] [--assets DIR]\n"
               "       tarnvale-sim autoplay --levels A-B --games K --seed S [--add5 N] [--digest 1] [--assets DIR]\n";
  return 2;
}

int play(std::map<std::string, std::string>& args, SimOptions options) {
  long long level = 0, seed = 0;
  if (!tools::toInt(args["--level"], level) || !tools::toInt(args["--seed"], seed) || level < 1) return usage();
  std::vector<tarnvale::sim::Action> actions;
  if (args.count("--script")) {
    std::string text;
    if (args["--script"] == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
      std::ifstream in(args["--script"]);
      if (!in) {
        std::cerr << "tarnvale-sim: cannot read " << args["--script"] << "\n";
        return 1;
      }
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string error;
    auto parsed = tarnvale::sim::parseScript(text, &error);
    if (!parsed) {
      std::cerr << "tarnvale-sim: " << error << "\n";
      return 2;
    }
    actions = std::move(*parsed);
  }
  if (args.count("--data-dir")) options.dataDir = args["--data-dir"];
  RoundSim sim(std::move(options));
  if (!sim.open(static_cast<int>(level), static_cast<uint64_t>(seed))) {
    std::cerr << "tarnvale-sim: level " << level << " could not be started (see the log above)\n";
    return 1;
  }
  auto line = [&](const std::string& action, const std::optional<std::string>& refused) {
    nlohmann::json j = {{"action", action}};
    if (refused) j["refused"] = *refused;
    j.update(sim.state());
    std::cout << j.dump() << "\n";
  };
  line("start", std::nullopt);
  for (const auto& a : actions) line(a.text, sim.perform(a));
  return 0;
}

int autoplay(std::map<std::string, std::string>& args, SimOptions options) {
  long long games = 0, seed = 0, add5 = 0, from = 0, to = 0;
  if (!tools::parseLevelRange(args["--levels"], from, to) || !tools::toInt(args["--games"], games) || games < 1 ||
      !tools::toInt(args["--seed"], seed))
    return usage();
  if (args.count("--add5") && (!tools::toInt(args["--add5"], add5) || add5 < 0)) return usage();
  long long wantDigest = 0;
  if (args.count("--digest") && !tools::toInt(args["--digest"], wantDigest)) return usage();
  // FNV-1a over the final tables, in play order: any change in how a round plays shows.
  uint64_t digest = 1469598103934665603ull;
  auto mix = [&digest](const std::string& text) {
    for (unsigned char ch : text) {
      digest ^= ch;
      digest *= 1099511628211ull;
    }
  };
  RoundSim sim(std::move(options));
  const auto start = std::chrono::steady_clock::now();
  long long rounds = 0;
  for (long long lv = from; lv <= to; ++lv) {
    int wins = 0, started = 0;
    long long scoreSum = 0;
    int stars[4] = {0, 0, 0, 0};
    for (long long k = 0; k < games; ++k) {
      // Every game starts from the same player: coins enough for the +5 budget, the
      // one-time free tools already had, no win streak running.
      tarnvale::GameData& data = tarnvale::DataManager::GetGameData();
      data = tarnvale::GameData();
      data.coin = 10'000'000;
      data.freeUndo = data.freeWild = data.freeAdd5 = true;
      tarnvale::TimeManger::GetTimeInfo() = tarnvale::TimeInfo();
      const uint64_t s =
          static_cast<uint64_t>(seed) * 1000003u + static_cast<uint64_t>(lv) * 1009u + static_cast<uint64_t>(k);
      if (!sim.open(static_cast<int>(lv), s)) break;
      ++started;
      ++rounds;
      const bool won = sim.autoplay(static_cast<int>(add5));
      if (wantDigest) mix(std::to_string(lv) + ":" + std::to_string(k) + ":" + sim.state().dump() + "\n");
      wins += won ? 1 : 0;
      scoreSum += sim.game().scoreNum;
      stars[won ? std::clamp(sim.game().starNum, 0, 3) : 0] += 1;
    }
    nlohmann::json j = {{"level", lv}};
    if (started == 0) {
      j["error"] = "the level could not be started";
    } else {
      j["games"] = started;
      j["wins"] = wins;
      j["winRate"] = static_cast<double>(wins) / started;
      j["meanScore"] = static_cast<double>(scoreSum) / started;
      j["stars"] = {{"0", stars[0]}, {"1", stars[1]}, {"2", stars[2]}, {"3", stars[3]}};
    }
    std::cout << j.dump() << "\n";
  }
  if (wantDigest) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    std::cout << nlohmann::json{{"digest", hex}, {"rounds", rounds}}.dump() << "\n";
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << nlohmann::json{{"rounds", rounds},
                              {"wallSeconds", wall},
                              {"roundsPerSecond", wall > 0 ? static_cast<double>(rounds) / wall : 0}}
                   .dump()
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  std::map<std::string, std::string> args;
  for (int i = 2; i < argc; ++i) {
    const std::string key = argv[i];
    if (key.rfind("--", 0) != 0 || i + 1 >= argc) return usage();
    args[key] = argv[++i];
  }
  SimOptions options;
  options.assets = args.count("--assets") ? args["--assets"] : TARNVALE_DEFAULT_ASSETS;
  // Warnings and errors only: the table's JSON goes to stdout, the log to stderr.
  engine::Log::setMinLevel(engine::LogLevel::Warn);
  if (command == "play") return play(args, options);
  if (command == "autoplay") return autoplay(args, options);
  return usage();
}
