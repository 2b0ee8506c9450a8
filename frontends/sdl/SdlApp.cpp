#include "frontends/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/core/FixedStep.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RenderChoice.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "frontends/sdl/FontLookup.h"
#include "frontends/sdl/ImageLibrary.h"
#include "frontends/sdl/Prerender.h"
#include "frontends/sdl/SdlRenderer.h"
#include "frontends/sdl/TextLibrary.h"

namespace frontend {
namespace {

constexpr double kStep = engine::kFixedStep;
// After a stall (a dragged window, a debugger) replay at most this much game time.
constexpr double kMaxLag = 0.25;
// The longest an unchanging screen sleeps without an event or a call due (a wake-up a
// minute costs nothing and keeps the clock honest after a suspended laptop).
constexpr int kIdleWaitMs = 60'000;
// Without a display server to wait on, how often the loop looks for events while it waits.
constexpr Uint32 kLookMs = 16;
// Video drivers whose event wait sleeps until something happens. On the others SDL waits by
// looking every millisecond, which keeps a resting game busy a thousand times a second.
bool waitsNatively(const char* driver) {
  if (!driver) return false;
  for (const char* d : {"x11", "wayland", "windows", "cocoa"})
    if (std::strcmp(driver, d) == 0) return true;
  return false;
}

// Scripted presses (--press) come at least this far apart, about as fast as a quick player.
constexpr int64_t kPressGapNs = 500'000'000;

bool haveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A GPU the kernel offers for drawing (a render node); elsewhere assumed present.
bool gpuDevicePresent() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

// OpenGL told by its own settings to draw on the CPU.
bool glForcedToSoftware() {
  const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always && *always && std::strcmp(always, "0") != 0) return true;
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  return gallium && engine::isCpuRasteriser(gallium);
}

// Both hints, before the window is made: the software renderer alone still shows its frame
// through OpenGL unless the window's framebuffer is told not to use it.
void useSoftwarePath() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// The GL_RENDERER string of the current OpenGL context, or "" without one.
std::string glRendererString() {
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const unsigned char* text = getString(0x1F01);  // GL_RENDERER
  return text ? reinterpret_cast<const char*>(text) : "";
}

engine::RenderPath askedRenderPath(const engine::LaunchOptions& options) {
  if (options.renderer) return *options.renderer;
  const char* setting = std::getenv("TARNVALE_RENDERER");
  if (!setting || !*setting) return engine::RenderPath::Auto;
  if (auto path = engine::parseRenderPath(setting)) return *path;
  engine::logWarn(std::string("TARNVALE_RENDERER wants gpu, software or auto, not \"") + setting +
                  "\"; choosing by the machine");
  return engine::RenderPath::Auto;
}

SDL_Window* openWindow(const engine::LaunchOptions& options) {
  return SDL_CreateWindow("Tarnvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

}  // namespace

SdlVideo::SdlVideo(bool offscreen) {
  // Taps arrive as touch events on phones and as mouse events here; never both for one tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (offscreen && !(chosen && *chosen) && !haveDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!ok_ && offscreen) {
    engine::logInfo(std::string("video driver unavailable (") + SDL_GetError() + "), trying \"dummy\"");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  if (!ok_) {
    engine::logError(std::string("cannot start SDL video: ") + SDL_GetError());
    return;
  }
  driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
}

SdlVideo::~SdlVideo() {
  if (!ok_) return;
  typeset::quit();
  image::quit();
  // Not SDL_Quit(): that would also stop the sound system, which waits up to 100 ms on its
  // sound-card watcher; the process is ending and the system lets go of the rest.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {

// The window loop's state, kept together so that event handling reads plainly.
class WindowLoop {
 public:
  WindowLoop(engine::Engine& engine, SDL_Window* window, SDL_Renderer* renderer, const engine::LaunchOptions& options,
             engine::FrameStats* stats)
      : engine_(engine),
        window_(window),
        sdl_(renderer),
        renderer_(renderer, engine.resources()),
        options_(options),
        stats_(stats) {
    if (!engine.dataFolder().path().empty()) renderer_.setCacheFolder(engine.dataFolder().file("cache") / "sprites");
    renderer_.setShippedArtFolder(shippedArtFolder(options.shippedArt ? &*options.shippedArt : nullptr));
    updateSize();
  }

  /// See SdlRenderer::leaveToProcessEnd.
  void leaveToProcessEnd() { renderer_.leaveToProcessEnd(); }

  int run() {
    using engine::FrameStats;
    const int64_t started = FrameStats::now();
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first turn steps at once: the scene is built at the end of a step, so the first
    // frame on screen already shows it instead of an empty background.
    double lag = kStep;
    double slept = 0;
    bool wait = false;
    int waitMs = 0;
    while (running_) {
      SDL_Event e;
      const bool woke = wait && waitEvent(e, waitMs);
      FrameStats::Frame turn;
      if (!woke && pastQuitAfter(started)) {
        // A measurement run ends at its time: the turn that would follow shows nobody anything.
        recordLastTurn();
        break;
      }
      int64_t cpu = FrameStats::threadCpu();
      const auto addElapsed = [&] {
        const Uint64 now = SDL_GetPerformanceCounter();
        lag += static_cast<double>(now - last) / frequency;
        last = now;
        // A still screen slept on purpose until its next call: that time is owed to the
        // game (a countdown must not fall behind); only a stall is cut short.
        if (lag > kMaxLag + slept) lag = kMaxLag + slept;
      };
      if (slept > 0) {
        // The rest is over before what ended it happens: a tap after a minute's rest starts
        // its press from where the rest left the game, not a minute into it.
        addElapsed();
        turn.steps += stepRest(lag);
      }
      if (woke) handle(e);
      while (SDL_PollEvent(&e)) handle(e);

      turn.at = FrameStats::now();
      pressIfDue(turn.at);
      addElapsed();
      slept = 0;
      while (lag >= kStep) {
        engine_.step(static_cast<float>(kStep));
        lag -= kStep;
        ++turn.steps;
      }
      const bool stepped = turn.steps > 0;
      if (stepped) noteScene();
      turn.updateCpu = lap(cpu);

      bool drew = false;
      if (stepped || mustDraw_) {
        turn.prepared = true;
        const uint64_t hash = renderer_.prepare(engine_.world(), width_, height_);
        turn.prepareCpu = lap(cpu);
        if (hash != lastHash_ || mustDraw_) {
          // A frame the window must show whole (the first, after a resize or an expose) is
          // drawn whole; else only where it differs from the one on screen.
          if (mustDraw_) renderer_.draw();
          else renderer_.drawChanged();
          turn.drawCpu = lap(cpu);
          SDL_RenderPresent(sdl_);  // paced by vsync where the display has it
          turn.presentCpu = lap(cpu);
          turn.shownAt = FrameStats::now();
          lastHash_ = hash;
          mustDraw_ = false;
          drew = true;
          afterPresent();
        }
        // What is on screen now matches the world, drawn this turn or before.
        if (nextPress_ < options_.presses.size() && reachable(options_.presses[nextPress_])) pressDue_ = true;
        // Nothing moved this frame and nothing is about to: sleep until an event or a while.
        // Away from the game (time stands still) counts as nothing about to move.
        // Art on its way from another thread keeps the loop looking until it is shown.
        idle_ = !drew && !renderer_.artPending() && (!focused_ || engine_.still());
      }
      turn.drew = drew;
      if (stats_) {
        turn.processCpu = FrameStats::processCpu();
        stats_->frame(turn);
      }
      if (pastQuitAfter(started)) running_ = false;
      wait = !drew;
      waitMs = idle_ ? idleWaitMs(lag) : std::max(1, static_cast<int>(std::ceil((kStep - lag) * 1000.0)));
      if (options_.quitAfter) {
        const double left = *options_.quitAfter - static_cast<double>(FrameStats::now() - started) / 1e9;
        waitMs = std::min(waitMs, std::max(1, static_cast<int>(std::ceil(left * 1000.0))));
      }
      if (idle_) slept = waitMs / 1000.0;
      // A press waiting for its gap must not sleep through it.
      if (pressDue_) waitMs = std::min(waitMs, 20);
    }
    return 0;
  }

 private:
  bool pastQuitAfter(int64_t started) const {
    return options_.quitAfter && static_cast<double>(engine::FrameStats::now() - started) >= *options_.quitAfter * 1e9;
  }
  // The run's end in the timeline, for what it cost up to then.
  void recordLastTurn() {
    if (!stats_) return;
    engine::FrameStats::Frame turn;
    turn.at = engine::FrameStats::now();
    turn.processCpu = engine::FrameStats::processCpu();
    stats_->frame(turn);
  }

  // The whole steps of a rest, through the engine's still-screen stepping; the part of a
  // step left over stays owed.
  int stepRest(double& lag) {
    const int steps = static_cast<int>(lag / kStep);
    if (steps <= 0) return 0;
    lag -= steps * kStep;
    return engine_.stepStill(steps);
  }

  // Nothing moves: sleep until the next scheduled call is due (a visible countdown's next
  // second), or an event; with time standing still, until an event.
  int idleWaitMs(double lag) const {
    const double scale = engine_.timeScale();
    const double next = engine_.scheduler().secondsToNextCall();
    if (!(scale > 0) || !std::isfinite(next)) return kIdleWaitMs;
    const double wall = next / scale - lag;
    return std::clamp(static_cast<int>(std::ceil(wall * 1000.0)) + 1, 1, kIdleWaitMs);
  }

  void updateSize() {
    SDL_GetRendererOutputSize(sdl_, &width_, &height_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    engine_.setScreenSize(width_, height_);
    mustDraw_ = true;
  }

  // Window coordinates (points) to canvas points through the renderer's real pixels.
  engine::Vec2 fromWindow(float x, float y) const {
    const float px = windowW_ > 0 ? x * static_cast<float>(width_) / static_cast<float>(windowW_) : x;
    const float py = windowH_ > 0 ? y * static_cast<float>(height_) / static_cast<float>(windowH_) : y;
    return engine::Input::screenToCanvas({px, py}, width_, height_);
  }
  engine::Vec2 fromTouch(float nx, float ny) const {
    return engine::Input::screenToCanvas({nx * static_cast<float>(width_), ny * static_cast<float>(height_)}, width_,
                                         height_);
  }

  void setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
      // Away from the game: time stands still and so does the sound, until it comes back.
      savedTimeScale_ = engine_.timeScale();
      engine_.setTimeScale(0);
      engine_.audio().setSuspended(true);
      engine_.input().cancel();
      engine::logDebug("focus lost: paused");
    } else {
      engine_.setTimeScale(savedTimeScale_);
      engine_.audio().setSuspended(false);
      engine::logDebug("focus back: running");
    }
    mustDraw_ = true;
  }

  void handle(const SDL_Event& e) {
    engine::Input& input = engine_.input();
    switch (e.type) {
      case SDL_QUIT: running_ = false; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: updateSize(); break;
          case SDL_WINDOWEVENT_EXPOSED: mustDraw_ = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: setFocused(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED: setFocused(true); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          input.pointerDown(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          mouseDown_ = true;
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          input.pointerMove(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          input.pointerUp(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
          mouseDown_ = false;
        }
        break;
      // One finger plays; a second one touching meanwhile is ignored.
      case SDL_FINGERDOWN:
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          input.pointerDown(fromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_) input.pointerMove(fromTouch(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
          fingerDown_ = false;
          input.pointerUp(fromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
      // Typing reaches the text field in focus (the sign-in's name).
      case SDL_TEXTINPUT: input.typeText(e.text.text); break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) input.eraseText();
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) input.submitText();
        break;
      default: break;
    }
    // The keyboard (on a phone, the on-screen one) is up only while a field wants it.
    const bool wantsText = input.focusedText() != nullptr;
    if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) {
      if (wantsText) SDL_StartTextInput();
      else SDL_StopTextInput();
    }
    if (e.type != SDL_WINDOWEVENT) idle_ = false;  // input may start something: look again soon
  }

  // An event, or false once `ms` have passed without one.
  bool waitEvent(SDL_Event& e, int ms) const {
    if (nativeWait_) return SDL_WaitEventTimeout(&e, ms) == 1;
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(0, ms));
    for (;;) {
      if (SDL_PollEvent(&e)) return true;
      const Uint64 now = SDL_GetTicks64();
      if (now >= until) return false;
      SDL_Delay(static_cast<Uint32>(std::min<Uint64>(kLookMs, until - now)));
    }
  }

  // CPU of this thread since `mark`, moving the mark to now.
  static int64_t lap(int64_t& mark) {
    const int64_t t = engine::FrameStats::threadCpu();
    const int64_t d = t - mark;
    mark = t;
    return d;
  }

  void noteScene() {
    const std::string scene = engine_.scenes().current();
    if (scene == scene_) return;
    scene_ = scene;
    if (stats_) stats_->scene(engine::FrameStats::now(), scene);
  }

  // Where the next --press taps: the centre of the node at the path, or the canvas point
  // of "@X,Y"; nullopt while there is nothing there to tap yet.
  std::optional<engine::Vec2> pressPoint(const std::string& target) const {
    const engine::Input& input = engine_.input();
    if (float x = 0, y = 0; std::sscanf(target.c_str(), "@%f,%f", &x, &y) == 2) {
      if (!input.hitTest({x, y})) return std::nullopt;
      return engine::Vec2{x, y};
    }
    engine::Node* node = input.findNode(target);
    if (!node || !node->activeInHierarchy()) return std::nullopt;
    const engine::Vec2 p = engine::Input::nodeCentre(*node);
    const engine::Node* hit = input.hitTest(p);
    if (!hit || !(hit == node || node->isAncestorOf(hit) || hit->isAncestorOf(node))) return std::nullopt;
    return p;
  }
  bool reachable(const std::string& target) const { return pressPoint(target).has_value(); }

  // Measurement runs close themselves once what they wait for is on screen.
  void afterPresent() {
    if (options_.exitAfterFirstFrame) running_ = false;
    if (options_.exitInScene && nextPress_ >= options_.presses.size() && scene_ == *options_.exitInScene)
      running_ = false;
    // The first frame is up: the typefaces are looked up meanwhile, before a screen needs them
    // (the start screen draws no words at first). Not on the last frame: closing would wait
    // for a lookup nobody needs.
    if (!fontsAsked_ && running_) {
      fontsAsked_ = true;
      findFontsAhead();
    }
  }

  // A press goes only to what the player has seen drawn, and not sooner than a player would.
  void pressIfDue(int64_t now) {
    if (!pressDue_ || now - lastPress_ < kPressGapNs) return;
    pressDue_ = false;
    const std::string& path = options_.presses[nextPress_];
    const auto point = pressPoint(path);
    if (!point) return;  // it moved away or got covered since it was drawn
    engine_.input().tap(*point);
    lastPress_ = now;
    ++nextPress_;
    idle_ = false;
    if (stats_) stats_->press(now, path);
    engine::logDebug("pressed \"" + path + "\"");
  }

  engine::Engine& engine_;
  SDL_Window* window_;
  SDL_Renderer* sdl_;
  SdlRenderer renderer_;
  const engine::LaunchOptions& options_;
  engine::FrameStats* stats_;
  const bool nativeWait_ = waitsNatively(SDL_GetCurrentVideoDriver());
  std::string scene_;
  size_t nextPress_ = 0;
  int64_t lastPress_ = 0;
  bool pressDue_ = false;
  int width_ = 0, height_ = 0, windowW_ = 0, windowH_ = 0;
  uint64_t lastHash_ = 0;
  bool mustDraw_ = true;
  bool idle_ = false;
  bool fontsAsked_ = false;  ///< the typefaces are being looked up after the first frame
  bool running_ = true;
  bool focused_ = true;
  float savedTimeScale_ = 1;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace

int runWindow(engine::Engine& engine, const engine::LaunchOptions& options, engine::FrameStats* stats,
              const WindowExit& exit) {
  const engine::RenderPath asked = askedRenderPath(options);
  bool software = engine::softwareFromTheStart(asked, gpuDevicePresent(), glForcedToSoftware());
  if (software) useSoftwarePath();
  SDL_Window* window = openWindow(options);
  if (!window) {
    engine::logError(std::string("cannot open the window: ") + SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 180, 320);
  if (stats) stats->mark("window");
  SDL_Renderer* renderer =
      software ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer) {
    SDL_RendererInfo probe;
    const std::string gl = glRendererString();
    if (SDL_GetRendererInfo(renderer, &probe) == 0 && engine::softwareAfterProbe(asked, probe.name, gl)) {
      // Mesa's CPU rasteriser calls itself accelerated; drawing in software costs a third of
      // its memory and a ninth of its CPU. The window is made again with OpenGL left out.
      engine::logInfo("OpenGL here is \"" + gl + "\", a rasteriser on the CPU: drawing in software");
      SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window);
      renderer = nullptr;
      software = true;
      useSoftwarePath();
      window = openWindow(options);
      if (!window) {
        engine::logError(std::string("cannot open the window: ") + SDL_GetError());
        return 1;
      }
      SDL_SetWindowMinimumSize(window, 180, 320);
    } else if (stats && !gl.empty()) {
      stats->setInfo("gl_renderer", gl);
    }
  } else if (!software) {
    engine::logInfo(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    software = true;
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (stats) stats->setInfo("render_path", software ? "software" : "gpu");
  if (!renderer) {
    engine::logError(std::string("cannot draw into the window: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    return 1;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    engine::logDebug(std::string("renderer: ") + info.name);
    if (stats) stats->setInfo("renderer", info.name);
  }
  if (stats) {
    stats->mark("renderer");
    if (SDL_GetCurrentVideoDriver()) stats->setInfo("video_driver", SDL_GetCurrentVideoDriver());
  }
  int rc = 0;
  {
    WindowLoop loop(engine, window, renderer, options, stats);
    rc = loop.run();
    if (stats) stats->mark("loop ended");
    if (exit.leaving) exit.leaving();
    if (exit.processEndsNext) loop.leaveToProcessEnd();
    // The player sees the game go at once; what drew it is let go behind it.
    SDL_HideWindow(window);
  }
  if (stats) stats->mark("window hidden");
  if (exit.processEndsNext) return rc;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return rc;
}

void requestQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  if (SDL_PushEvent(&quit) < 0) engine::logWarn(std::string("cannot close the window: ") + SDL_GetError());
}

namespace {

// Frames drawn without a display and written as PNGs: a hidden window's renderer drawing
// into a texture, or with no window at all a software renderer drawing straight into the
// surface. Made once per run, so a script's shots share the textures already made.
class FrameGrabber {
 public:
  FrameGrabber(engine::Engine& engine, int w, int h) : engine_(engine), w_(w), h_(h) {
    window_ = SDL_CreateWindow("Tarnvale", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_HIDDEN);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    target_ =
        renderer_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
      engine::logError(std::string("no memory for the screenshot: ") + SDL_GetError());
      return;
    }
    if (!target_) {
      if (renderer_) SDL_DestroyRenderer(renderer_);
      engine::logInfo("no render target; drawing the screenshot in software");
      renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
      SDL_SetRenderTarget(renderer_, target_);
    }
    if (!renderer_) {
      engine::logError(std::string("cannot draw the screenshot: ") + SDL_GetError());
      return;
    }
    drawer_ = std::make_unique<SdlRenderer>(renderer_, engine.resources());
    drawer_->setWaitForArt(true);  // a picture in a file shows everything
  }
  ~FrameGrabber() {
    drawer_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
  }
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  bool ok() const { return drawer_ != nullptr; }

  /// Draws the world as it is now and writes it to `file`; false (logged) on failure.
  bool save(const std::string& file) {
    if (!ok()) return false;
    drawer_->prepare(engine_.world(), w_, h_);
    drawer_->draw();
    if (target_) {
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface_->pixels, surface_->pitch) != 0) {
        engine::logError(std::string("cannot read the frame back: ") + SDL_GetError());
        return false;
      }
    } else {
      SDL_RenderPresent(renderer_);
    }
    if (!image::savePng(surface_, file.c_str())) {
      engine::logError("cannot write " + file + ": " + SDL_GetError());
      return false;
    }
    engine::logInfo("screenshot " + file + " (" + std::to_string(w_) + "x" + std::to_string(h_) + ")");
    return true;
  }

 private:
  engine::Engine& engine_;
  int w_, h_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
};

}  // namespace

int runScreenshot(engine::Engine& engine, const engine::LaunchOptions& options) {
  engine.setScreenSize(options.width, options.height);
  const int frames = static_cast<int>(std::lround(options.after / kStep));
  for (int i = 0; i < frames; ++i) engine.step(static_cast<float>(kStep));

  FrameGrabber grabber(engine, options.width, options.height);
  if (!grabber.ok()) return 1;
  int rc = 0;
  if (options.script) {
    // The same script runner as --headless, on the real game, with pictures on `shot`.
    std::ifstream script(*options.script);
    if (!script) {
      engine::logError("cannot open the script " + *options.script);
      return 2;
    }
    engine::HeadlessDriver driver(engine);
    rc = engine::runScript(driver, script, std::cout, *options.script,
                           [&grabber](const std::string& file) { return grabber.save(file); });
  }
  if (!grabber.save(*options.screenshot)) rc = std::max(rc, 1);
  return rc;
}

}  // namespace frontend
