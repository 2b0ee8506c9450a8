// `tarnvale_prerender`: a build step. For one window size it boots the game as a first
// launch would (a data folder of its own, nothing saved), draws the start screen's opening
// seconds with every picture made at once, and moves the sprites it kept on disk to
// OUT/WxH, the shipped art the game reads next to its executable. Never run by players.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/platform/LaunchOptions.h"
#include "frontends/sdl/Prerender.h"
#include "frontends/sdl/SdlApp.h"
#include "shell/GameBoot.h"

#ifndef TARNVALE_DEFAULT_ASSETS
#define TARNVALE_DEFAULT_ASSETS "assets"
#endif

namespace fs = std::filesystem;

namespace {

// Seconds of game time drawn: the start screen's entrance, and what it shows a few seconds
// later on a first launch (measured: 3.3 s in at 540x960), are over well before this.
constexpr double kOpeningSeconds = 8.0;

int usage(const std::string& why) {
  std::cerr << "tarnvale_prerender: " << why << "\nusage: tarnvale_prerender --out DIR [--size WxH] [--assets DIR]\n";
  return 2;
}

// Replaces OUT/WxH by what was made, in one rename, so a stopped build leaves no half folder.
bool moveInto(const fs::path& made, const fs::path& target) {
  std::error_code ec;
  const fs::path old = target.string() + ".old";
  fs::remove_all(old, ec);
  if (fs::exists(target, ec)) fs::rename(target, old, ec);
  fs::rename(made, target, ec);
  if (ec) {
    std::cerr << "tarnvale_prerender: cannot move the art to " << target << ": " << ec.message() << "\n";
    return false;
  }
  fs::remove_all(old, ec);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> gameArgs;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if ((flag == "--size" || flag == "--assets") && i + 1 < argc) {
      gameArgs.push_back(flag);
      gameArgs.emplace_back(argv[++i]);
    } else {
      return usage("unknown flag or missing value \"" + flag + "\"");
    }
  }
  if (out.empty()) return usage("--out DIR is needed");
  gameArgs.insert(gameArgs.end(), {"--seed", "1"});
  std::string error;
  const auto options = engine::parseLaunchOptions(gameArgs, TARNVALE_DEFAULT_ASSETS, error);
  if (!options) return usage(error);
  if (const std::string why = tarnvale::checkAssets(options->assets); !why.empty()) return usage(why);

  const std::string size = std::to_string(options->width) + "x" + std::to_string(options->height);
  const fs::path work = fs::path(out) / ("." + size + ".making");
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work / "data", ec);
  if (ec) {
    std::cerr << "tarnvale_prerender: cannot make " << work << ": " << ec.message() << "\n";
    return 1;
  }
  // The game plays silent here, and says so for every sound asked of it: a build's output
  // shows only what went wrong.
  engine::Log::setMinLevel(engine::LogLevel::Error);
  frontend::SdlVideo video(true);
  if (!video.ok()) return 1;
  int kept = 0;
  {
    engine::HeadlessAudioDevice silent;
    engine::EngineConfig config;
    config.assetsRoot = options->assets;
    config.dataFolder = work / "data";
    config.seed = *options->seed;
    config.screenWidth = options->width;
    config.screenHeight = options->height;
    config.audio = &silent;
    engine::Engine engine(config);
    tarnvale::bootGame(engine, *options);
    kept = frontend::drawForPrerender(engine, options->width, options->height, kOpeningSeconds,
                                      work / "data" / "cache" / "sprites");
  }
  const fs::path made = work / "data" / "cache" / "sprites" / size;
  const bool ok = kept > 0 && moveInto(made, fs::path(out) / size);
  fs::remove_all(work, ec);
  if (!ok) {
    if (kept <= 0) std::cerr << "tarnvale_prerender: no art was made for " << size << "\n";
    return 1;
  }
  std::cout << "tarnvale_prerender: " << kept << " sprites for " << size << "\n";
  return 0;
}
