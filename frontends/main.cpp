// The `tarnvale` binary: parses the flags, picks the data folder, makes the sound device
// (SDL's audio output, or the silent headless one; for the window on another thread, handed over
// when ready), has the game hold its data folder, synthesises the sounds, hands the options to
// the game's boot (or builds the
// renderer's demo scene with --demo) and hands over to the SDL window, the one-frame
// screenshot or the headless script. It never touches the game's records or globals.
#include <SDL.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/platform/DeferredAudioDevice.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/HeadlessAudioDevice.h"
#include "engine/platform/LaunchOptions.h"
#include "frontends/DemoScene.h"
#include "frontends/sdl/ComposeCache.h"
#include "frontends/sdl/SdlApp.h"
#include "frontends/sdl/SdlAudioDevice.h"
#include "shell/GameBoot.h"
#include "uikit/SoundBank.h"

#ifndef TARNVALE_DEFAULT_ASSETS
#define TARNVALE_DEFAULT_ASSETS "assets"
#endif

namespace {

// Builds whose leak check runs when the process ends the ordinary way.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

// Called once the window is gone and the game has closed its records (the engine is torn
// down: settings written, the cloud store closed, every save already written as it changed)
// and the timeline is written. What is left is the video system's and the libraries' own
// tidying (OpenGL's above all), which the system does faster by ending the process: a player
// who closed the game waits for none of it. The log and the terminal are flushed first.
[[noreturn]] void leaveAtOnce(int rc) {
  engine::Log::setFile({});
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(rc);
}

engine::EngineConfig engineConfig(const engine::LaunchOptions& o, const engine::DataFolder& data,
                                  engine::AudioDevice* audio) {
  engine::EngineConfig c;
  c.assetsRoot = o.assets;
  c.dataFolder = data.path();
  c.seed = o.seed ? *o.seed : std::random_device{}();
  c.screenWidth = o.width;
  c.screenHeight = o.height;
  c.audio = audio;
  return c;
}

void loadSounds(engine::AudioDevice& device) {
  const auto report = tarnvale::SoundBank::registerAll(device);
  engine::logDebug("synthesised " + std::to_string(report.clips) + " sounds in " +
                   std::to_string(std::lround(report.milliseconds)) + " ms");
}

// Set when the window closes: the sound threads stop making clips nobody will hear (within
// a short block of samples), so the game exits at once instead of waiting for its music.
std::atomic<bool> g_soundStop{false};

// The window's sound: SDL's audio output (else the silent device) with every clip of the game, made
// off the UI thread on threads that give way to it; the log line waits for the hand-over, since
// the log is the UI thread's.
engine::DeferredAudioDevice::Arrival openSound() {
  const auto start = std::chrono::steady_clock::now();
  engine::DeferredAudioDevice::Arrival a;
  std::string why;
  a.device = frontend::SdlAudioDevice::open(why);
  if (!a.device) {
    a.note = "no sound device (" + why + "): the game runs silent";
    a.device = std::make_unique<engine::HeadlessAudioDevice>();
  }
  for (tarnvale::SoundClip& clip : tarnvale::SoundBank::makeInBackgroundUnlessStopped(g_soundStop))
    a.clips.push_back({"Audios/" + clip.name, clip.sampleRate, std::move(clip.samples)});
  // SDL keeps per-thread state for threads it did not make; this one ends here.
  SDL_TLSCleanup();
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!a.note.empty()) a.note += "; ";
  a.note +=
      "sound ready after " + std::to_string(std::lround(ms)) + " ms (" + std::to_string(a.clips.size()) + " clips)";
  return a;
}

// The game's start screen (the boot reads what the options ask of the game), or with --demo
// the renderer's test scene.
void buildFirstScene(engine::Engine& engine, const engine::LaunchOptions& o) {
  if (o.demo) {
    frontend::buildDemoScene(engine);
    return;
  }
  tarnvale::bootGame(engine, o);
}

int runHeadless(const engine::LaunchOptions& o, const engine::DataFolder& data) {
  engine::HeadlessAudioDevice device;
  engine::Engine engine(engineConfig(o, data, &device));
  loadSounds(device);
  buildFirstScene(engine, o);
  engine::HeadlessDriver driver(engine);
  int rc = 0;
  if (o.script) {
    std::ifstream script(*o.script);
    if (!script) {
      engine::logError("cannot open the script " + *o.script);
      return 2;
    }
    rc = engine::runScript(driver, script, std::cout, *o.script);
  }
  if (o.dump) std::cout << driver.dumpTree().dump() << '\n';
  return rc;
}

int runScreenshot(const engine::LaunchOptions& o, const engine::DataFolder& data) {
  frontend::SdlVideo video(true);
  if (!video.ok()) return 1;
  engine::logDebug("screenshot through the \"" + video.driver() + "\" video driver");
  engine::HeadlessAudioDevice device;
  engine::Engine engine(engineConfig(o, data, &device));
  loadSounds(device);
  buildFirstScene(engine, o);
  return frontend::runScreenshot(engine, o);
}

int runWindow(const engine::LaunchOptions& o, const engine::DataFolder& data, int64_t mainStart) {
  std::unique_ptr<engine::FrameStats> stats;
  if (o.frameStats) {
    stats = std::make_unique<engine::FrameStats>();
    stats->setMainStart(mainStart);
  }
  auto mark = [&stats](const char* what) {
    if (stats) stats->mark(what);
  };
  // Before the video system starts: X11 then reads its compose table parsed, not as text.
  if (!data.path().empty()) frontend::lendComposeCache(data.file("cache") / "x11-compose");
  frontend::SdlVideo video(false);
  if (!video.ok()) return 1;
  mark("video");
  // The sound system and the synthesised clips arrive from another thread while the first
  // frames are drawn: opening the one and making the other take longer than a frame.
  frontend::SdlAudioDevice::chooseDriver();
  int rc = 0;
  {
    engine::DeferredAudioDevice device(std::async(std::launch::async, openSound), tarnvale::SoundBank::clipPaths());
    engine::Engine engine(engineConfig(o, data, &device));
    mark("engine");
    buildFirstScene(engine, o);
    mark("boot");
    // Leaving the game from inside it closes the window like the close button does.
    tarnvale::setAppQuit([] { frontend::requestQuit(); });
    // The sound threads stop making clips as the loop ends, so that the art thread (a
    // background given up at its next band) gets the processor while the window waits on it.
    frontend::WindowExit exit;
    exit.leaving = [] { g_soundStop = true; };
    exit.processEndsNext = !kLeakChecked;
    rc = frontend::runWindow(engine, o, stats.get(), exit);
    tarnvale::setAppQuit({});
    g_soundStop = true;
    device.abandon();
  }
  mark("engine closed");
  if (stats && !stats->write(*o.frameStats)) rc = rc == 0 ? 1 : rc;
  // Sanitizer builds end the ordinary way, so that their leak check still sees everything.
  if (!kLeakChecked) leaveAtOnce(rc);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // First thing: --frame-stats measures the start-up from here.
  const int64_t mainStart = engine::FrameStats::now();
#if defined(__GLIBC__)
  // Pixel buffers (a window-sized picture is megabytes) go back to the system when freed,
  // instead of the allocator raising its threshold and keeping them in the heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = engine::parseLaunchOptions(args, TARNVALE_DEFAULT_ASSETS, error);
  if (!options) {
    std::cerr << "tarnvale: " << error << "\n" << engine::launchUsage();
    return 2;
  }
  if (options->help) {
    std::cout << engine::launchUsage();
    return 0;
  }
  if (const std::string why = tarnvale::checkLaunchOptions(*options); !why.empty()) {
    std::cerr << "tarnvale: " << why << "\n";
    return 2;
  }
  // Without its assets the game would open on an empty screen: it says so once, on the
  // terminal and (for a window run) in a message box, and does not start.
  if (!options->demo && !options->writeSounds) {
    if (const std::string why = tarnvale::checkAssets(options->assets); !why.empty()) {
      std::cerr << "tarnvale: " << why << "\n";
      if (!options->headless && !options->screenshot)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tarnvale cannot start", why.c_str(), nullptr);
      return 4;
    }
  }
  engine::Log::setMinLevel(options->verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);

  if (options->writeSounds) return tarnvale::SoundBank::writeAll(*options->writeSounds) ? 0 : 1;

  const engine::DataFolder data = engine::DataFolder::resolve(options->dataDir);
  // One game per data folder, held until the process ends: two would write the same saves.
  std::string lockProblem;
  bool busy = false;
  const auto lock = tarnvale::holdDataFolder(data.path(), lockProblem, &busy);
  if (busy) {
    std::cerr << "tarnvale: " << lockProblem << "\n";
    return 3;
  }
  if (data.ensureExists()) engine::Log::setFile(data.file("tarnvale.log"));
  // A folder that cannot hold the lock cannot hold saves either: the game runs, and tells
  // the player when a save fails.
  if (!lock) engine::logWarn(lockProblem);

  if (options->headless) return runHeadless(*options, data);
  if (options->screenshot) return runScreenshot(*options, data);
  return runWindow(*options, data, mainStart);
}
