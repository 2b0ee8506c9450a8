// How the game was started: the command-line flags of the `tarnvale` binary, parsed into
// one struct that the platform loop reads and the front end hands to the game's boot (the
// level to open with --level, for instance). No SDL here, so the parsing is tested like
// any engine code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/RenderChoice.h"

namespace engine {

struct LaunchOptions {
  int width = 540;  ///< window size in pixels (--size WxH)
  int height = 960;
  std::optional<std::string> dataDir;  ///< --data-dir; else the data folder rules apply
  std::string assets;                  ///< --assets; the caller's default when not given
  std::optional<uint64_t> seed;        ///< --seed; else a fresh one each run
  std::optional<int> level;            ///< --level: the level to start at
  bool verbose = false;
  std::optional<std::string> screenshot;  ///< --screenshot FILE
  float after = 0;                        ///< --after SECONDS of game time before it
  bool headless = false;
  std::optional<std::string> script;       ///< --script FILE (headless, or with --screenshot)
  bool dump = false;                       ///< --dump: the tree as JSON after the script
  std::optional<std::string> writeSounds;  ///< --write-sounds DIR
  bool demo = false;                       ///< --demo: the renderer's test scene instead of the game
  /// --renderer gpu|software|auto; without the flag the TARNVALE_RENDERER setting, else auto.
  std::optional<RenderPath> renderer;
  /// --shipped-art DIR: the art shipped with the game (empty: none); else "prerendered"
  /// next to the executable.
  std::optional<std::string> shippedArt;
  bool help = false;

  // Measurement runs of the window (bench/launch_bench drives these).
  std::optional<std::string> frameStats;   ///< --frame-stats FILE: the run's frame timeline as JSON at exit
  bool exitAfterFirstFrame = false;        ///< --exit-after-first-frame
  std::optional<std::string> exitInScene;  ///< --exit-in-scene NAME: close after its first drawn frame
  std::optional<double> quitAfter;         ///< --quit-after SECONDS of wall-clock time
  std::vector<std::string> presses;        ///< --press PATH, repeatable: taps in order, each once reachable

  /// Any of the measurement flags above: they need the window.
  bool measuring() const { return frameStats || exitAfterFirstFrame || exitInScene || quitAfter || !presses.empty(); }
};

/// Parses the arguments after the program name. nullopt, with `error` saying which flag
/// is wrong, for an unknown flag, a missing value or a value out of range.
std::optional<LaunchOptions> parseLaunchOptions(std::span<const std::string> args, const std::string& defaultAssets,
                                                std::string& error);
/// The flags, one per line, for --help and for errors.
std::string launchUsage();

}  // namespace engine
