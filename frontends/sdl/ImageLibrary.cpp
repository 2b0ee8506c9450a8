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

// Every SDL_image call the game makes, listed once: the table's fields, and the names they are
// found by where the library is opened at run time.
#if defined(TARNVALE_SIZED_SVG)
#define TARNVALE_IMG_SIZED_CALL(X) X(loadSizedSvg, IMG_LoadSizedSVG_RW)
#else
#define TARNVALE_IMG_SIZED_CALL(X)
#endif
#define TARNVALE_IMG_CALLS(X)    \
  X(init, IMG_Init)              \
  X(quit, IMG_Quit)              \
  X(load, IMG_Load)              \
  X(loadTyped, IMG_LoadTyped_RW) \
  X(savePng, IMG_SavePNG)        \
  TARNVALE_IMG_SIZED_CALL(X)

struct Api {
#define TARNVALE_FIELD(field, fn) decltype(&fn) field = nullptr;
  TARNVALE_IMG_CALLS(TARNVALE_FIELD)
#undef TARNVALE_FIELD
};

std::atomic<bool> g_loaded{false};

// Looked up once, from whichever thread needs a picture first; kept to the end. Without it,
// the reason is SDL's error for the caller's message.
const Api* api() {
  static std::string problem;
  static const Api* loaded = []() -> const Api* {
    static Api a;
#if defined(TARNVALE_IMAGE_AT_RUN_TIME)
    static engine::RuntimeLibrary lib("the picture library SDL_image",
                                      {"libSDL2_image-2.0.so.0", "libSDL2_image-2.0.so", "libSDL2_image.so"});
#define TARNVALE_BIND(field, fn) lib.bind(a.field, #fn);
    TARNVALE_IMG_CALLS(TARNVALE_BIND)
#undef TARNVALE_BIND
    if (!lib.ok()) {
      problem = lib.why();
      engine::logError(problem + "; pictures that are not kept on disk cannot be drawn");
      return nullptr;
    }
#else
#define TARNVALE_BIND(field, fn) a.field = &fn;
    TARNVALE_IMG_CALLS(TARNVALE_BIND)
#undef TARNVALE_BIND
#endif
    a.init(IMG_INIT_PNG);
    g_loaded = true;
    return &a;
  }();
  if (!loaded) SDL_SetError("%s", problem.c_str());
  return loaded;
}

}  // namespace

SDL_Surface* loadSizedSvg(SDL_RWops* rw, int w, int h) {
  const Api* a = api();
  if (!a) return nullptr;
#if defined(TARNVALE_SIZED_SVG)
  return a->loadSizedSvg(rw, w, h);
#else
  (void)w, (void)h;
  return a->loadTyped(rw, 0, "SVG");
#endif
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
