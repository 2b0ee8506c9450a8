#include "frontends/sdl/ImageLibrary.h"

#include <SDL_image.h>

#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RuntimeLibrary.h"

namespace frontend::image {

#if defined(SDL_IMAGE_VERSION_ATLEAST)
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
#define TARNVALE_SIZED_SVG 1
#endif
#endif

namespace {

struct Api {
  decltype(&IMG_Init) init = nullptr;
  decltype(&IMG_Quit) quit = nullptr;
  decltype(&IMG_Load) load = nullptr;
  decltype(&IMG_LoadTyped_RW) loadTyped = nullptr;
  decltype(&IMG_SavePNG) savePng = nullptr;
#if defined(TARNVALE_SIZED_SVG)
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
#endif
};

std::atomic<bool> g_loaded{false};

#if defined(TARNVALE_IMAGE_AT_RUN_TIME)
// Looked up once, from whichever thread needs a picture first; kept to the end. Without it,
// the reason is SDL's error for the caller's message.
const Api* api() {
  static std::string problem;
  static const Api* loaded = []() -> const Api* {
    static engine::RuntimeLibrary lib("the picture library SDL_image",
                                      {"libSDL2_image-2.0.so.0", "libSDL2_image-2.0.so", "libSDL2_image.so"});
    static Api a;
    lib.bind(a.init, "IMG_Init");
    lib.bind(a.quit, "IMG_Quit");
    lib.bind(a.load, "IMG_Load");
    lib.bind(a.loadTyped, "IMG_LoadTyped_RW");
    lib.bind(a.savePng, "IMG_SavePNG");
#if defined(TARNVALE_SIZED_SVG)
    lib.bind(a.loadSizedSvg, "IMG_LoadSizedSVG_RW");
#endif
    if (!lib.ok()) {
      problem = lib.why();
      engine::logError(problem + "; pictures that are not kept on disk cannot be drawn");
      return nullptr;
    }
    a.init(IMG_INIT_PNG);
    g_loaded = true;
    return &a;
  }();
  if (!loaded) SDL_SetError("%s", problem.c_str());
  return loaded;
}
#else
const Api* api() {
  static const Api* loaded = [] {
    static Api a;
    a.init = &IMG_Init;
    a.quit = &IMG_Quit;
    a.load = &IMG_Load;
    a.loadTyped = &IMG_LoadTyped_RW;
    a.savePng = &IMG_SavePNG;
#if defined(TARNVALE_SIZED_SVG)
    a.loadSizedSvg = &IMG_LoadSizedSVG_RW;
#endif
    a.init(IMG_INIT_PNG);
    g_loaded = true;
    return &a;
  }();
  return loaded;
}
#endif

}  // namespace

SDL_Surface* loadSizedSvg(SDL_RWops* rw, int w, int h) {
#if defined(TARNVALE_SIZED_SVG)
  const Api* a = api();
  return a ? a->loadSizedSvg(rw, w, h) : nullptr;
#else
  (void)rw, (void)w, (void)h;
  SDL_SetError("this SDL_image draws SVG at its own size only");
  return nullptr;
#endif
}

SDL_Surface* loadSvg(SDL_RWops* rw) {
  const Api* a = api();
  return a ? a->loadTyped(rw, 0, "SVG") : nullptr;
}

SDL_Surface* load(const char* file) {
  const Api* a = api();
  return a ? a->load(file) : nullptr;
}

bool savePng(SDL_Surface* surface, const char* file) {
  const Api* a = api();
  return a && a->savePng(surface, file) == 0;
}

void quit() {
  if (g_loaded) api()->quit();
}

}  // namespace frontend::image
