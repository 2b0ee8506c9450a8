#include "frontends/sdl/TextLibrary.h"

#include <SDL_ttf.h>

#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RuntimeLibrary.h"

namespace frontend::typeset {
namespace {

// Every SDL_ttf call the game makes, listed once: the table's fields, and the names they are
// found by where the library is opened at run time.
#define TARNVALE_TTF_CALLS(X)                 \
  X(init, TTF_Init)                           \
  X(quit, TTF_Quit)                           \
  X(openFont, TTF_OpenFont)                   \
  X(closeFont, TTF_CloseFont)                 \
  X(setHinting, TTF_SetFontHinting)           \
  X(setWrappedAlign, TTF_SetFontWrappedAlign) \
  X(size, TTF_SizeUTF8)                       \
  X(lineSkip, TTF_FontLineSkip)               \
  X(height, TTF_FontHeight)                   \
  X(glyphIsProvided, TTF_GlyphIsProvided)     \
  X(glyphMetrics, TTF_GlyphMetrics)           \
  X(render, TTF_RenderUTF8_Blended)           \
  X(renderWrapped, TTF_RenderUTF8_Blended_Wrapped)

struct Api {
#define TARNVALE_FIELD(field, fn) decltype(&fn) field = nullptr;
  TARNVALE_TTF_CALLS(TARNVALE_FIELD)
#undef TARNVALE_FIELD
};

std::atomic<bool> g_started{false};

// Looked up and started once, from whichever thread needs words first; kept to the end. A
// drawer that is missing or cannot start draws no words, and the reason is SDL's error for
// the caller's message.
const Api* api() {
  static std::string problem;
  static const Api* loaded = []() -> const Api* {
    static Api a;
#if defined(TARNVALE_TEXT_AT_RUN_TIME)
    static engine::RuntimeLibrary lib("the text library SDL_ttf",
                                      {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.so", "libSDL2_ttf.so"});
#define TARNVALE_BIND(field, fn) lib.bind(a.field, #fn);
    TARNVALE_TTF_CALLS(TARNVALE_BIND)
#undef TARNVALE_BIND
    if (!lib.ok()) {
      problem = lib.why() + "; text is off";
      engine::logError(problem);
      return nullptr;
    }
#else
#define TARNVALE_BIND(field, fn) a.field = &fn;
    TARNVALE_TTF_CALLS(TARNVALE_BIND)
#undef TARNVALE_BIND
#endif
    if (a.init() != 0) {
      problem = std::string("text is off: ") + SDL_GetError();
      engine::logWarn(problem);
      return nullptr;
    }
    g_started = true;
    return &a;
  }();
  if (!loaded) SDL_SetError("%s", problem.c_str());
  return loaded;
}

}  // namespace

bool load() { return api() != nullptr; }

_TTF_Font* openFont(const char* file, int pixelSize) {
  const Api* a = api();
  TTF_Font* f = a ? a->openFont(file, pixelSize) : nullptr;
  // Light hinting keeps small bold labels from looking pinched.
  if (f) a->setHinting(f, TTF_HINTING_LIGHT);
  return f;
}

// A face exists only once the drawer is loaded, so the calls that take one find it there; a
// face that could not be opened is kept as none, and closing none does nothing.
void closeFont(_TTF_Font* font) {
  if (font) api()->closeFont(font);
}

bool size(_TTF_Font* font, const char* utf8, int* w, int* h) { return api()->size(font, utf8, w, h) == 0; }

int lineSkip(_TTF_Font* font) { return api()->lineSkip(font); }

int height(_TTF_Font* font) { return api()->height(font); }

bool hasGlyph(_TTF_Font* font, Uint16 codepoint) { return api()->glyphIsProvided(font, codepoint) != 0; }

bool advance(_TTF_Font* font, Uint16 codepoint, int* advance) {
  int minx, maxx, miny, maxy;
  return api()->glyphMetrics(font, codepoint, &minx, &maxx, &miny, &maxy, advance) == 0;
}

SDL_Surface* render(_TTF_Font* font, const char* utf8, SDL_Color color) { return api()->render(font, utf8, color); }

SDL_Surface* renderWrapped(_TTF_Font* font, const char* utf8, SDL_Color color, Uint32 wrapPixels, WrapAlign align) {
  const Api* a = api();
  static constexpr int kAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
  a->setWrappedAlign(font, kAlign[static_cast<int>(align)]);
  return a->renderWrapped(font, utf8, color, wrapPixels);
}

void quit() {
  if (g_started) api()->quit();
}

}  // namespace frontend::typeset
