// The SDL2 platform loop: a resizable portrait window with vsync, the wall clock turned
// into fixed 1/60 s engine steps (at most 0.25 s replayed after a stall), mouse and touch
// into engine::Input in canvas points, focus loss pausing time and sound, and frames drawn
// only when they would look different. Also the one-frame screenshot that works without
// a display (offscreen video driver, else a software renderer on a plain surface), optionally
// after a script of taps and waits that takes pictures on the way; and the measured runs
// of the window (--frame-stats, --press, --exit-*, --quit-after).
#pragma once

#include <functional>
#include <string>

namespace engine {
class Engine;
class FrameStats;
struct LaunchOptions;
}  // namespace engine

namespace frontend {

/// SDL video and the image library, set up before the engine so that the sound device
/// and the window can be made; shut down at the end of the process.
class SdlVideo {
 public:
  /// `offscreen`: no display is needed (screenshots): without one, the offscreen driver is
  /// used, else the dummy one. SDL_VIDEODRIVER, when set, is respected.
  explicit SdlVideo(bool offscreen);
  ~SdlVideo();
  bool ok() const { return ok_; }
  const std::string& driver() const { return driver_; }

 private:
  bool ok_ = false;
  std::string driver_;
};

/// How the caller closes after the window loop.
struct WindowExit {
  /// Called as the loop ends, before anything is let go: threads told to stop then have
  /// their work given up by the time anything waits on them.
  std::function<void()> leaving;
  /// The caller ends the process right after closing its records: the window is hidden, and
  /// it, its renderer and their textures (OpenGL's context on that path, the shared window
  /// memory in software) are left for the process end to let go of, all at once.
  bool processEndsNext = false;
};

/// Runs the window until it is closed (or a measurement flag of `options` closes it).
/// With `stats`, every turn of the loop, scene change and press goes into it. Returns the
/// process exit code.
int runWindow(engine::Engine& engine, const engine::LaunchOptions& options, engine::FrameStats* stats = nullptr,
              const WindowExit& exit = {});
/// Asks the running window to close, as its close button does (safe from any callback).
void requestQuit();
/// Advances the virtual clock by options.after seconds, runs options.script when given
/// (its `shot FILE` lines write PNGs), then renders one frame of options.width x
/// options.height pixels and writes it to options.screenshot as a PNG. The exit code is
/// the script's, or 1 when a picture could not be written.
int runScreenshot(engine::Engine& engine, const engine::LaunchOptions& options);

}  // namespace frontend
