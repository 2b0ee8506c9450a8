#include "frontends/sdl/TextLibrary.h"

#include <SDL_ttf.h>

#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RuntimeLibrary.h"

namespace frontend::typeset {
namespace {

struct Api {
  decltype(&TTF_Init) init = nullptr;
  decltype(&TTF_Quit) quit = nullptr;
  decltype(&TTF_OpenFont) openFont = nullptr;
  decltype(&TTF_CloseFont) closeFont = nullptr;
  decltype(&TTF_SetFontHinting) setHinting = nullptr;
  decltype(&TTF_SetFontWrappedAlign) setWrappedAlign = nullptr;
  decltype(&TTF_SizeUTF8) size = nullptr;
  decltype(&TTF_FontLineSkip) lineSkip = nullptr;
  decltype(&TTF_FontHeight) height = nullptr;
  decltype(&TTF_GlyphIsProvided) glyphIsProvided = nullptr;
  decltype(&TTF_GlyphMetrics) glyphMetrics = nullptr;
  decltype(&TTF_RenderUTF8_Blended) render = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderWrapped = nullptr;
};

std::atomic<bool> g_started{false};

// Started once the functions are there; a drawer that cannot start draws no words.
const Api* started(const Api& a, std::string& problem) {
  if (a.init() != 0) {
    problem = std::string("text is off: ") + SDL_GetError();
    engine::logWarn(problem);
    return nullptr;
  }
  g_started = true;
  return &a;
}

#if defined(TARNVALE_TEXT_AT_RUN_TIME)
// Looked up once, from whichever thread needs words first; kept to the end. Without it, the
// reason is SDL's error for the caller's message.
const Api* api() {
  static std::string problem;
  static const Api* loaded = []() -> const Api* {
    static engine::RuntimeLibrary lib("the text library SDL_ttf",
                                      {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.so", "libSDL2_ttf.so"});
    static Api a;
    lib.bind(a.init, "TTF_Init");
    lib.bind(a.quit, "TTF_Quit");
    lib.bind(a.openFont, "TTF_OpenFont");
    lib.bind(a.closeFont, "TTF_CloseFont");
    lib.bind(a.setHinting, "TTF_SetFontHinting");
    lib.bind(a.setWrappedAlign, "TTF_SetFontWrappedAlign");
    lib.bind(a.size, "TTF_SizeUTF8");
    lib.bind(a.lineSkip, "TTF_FontLineSkip");
    lib.bind(a.height, "TTF_FontHeight");
    lib.bind(a.glyphIsProvided, "TTF_GlyphIsProvided");
    lib.bind(a.glyphMetrics, "TTF_GlyphMetrics");
    lib.bind(a.render, "TTF_RenderUTF8_Blended");
    lib.bind(a.renderWrapped, "TTF_RenderUTF8_Blended_Wrapped");
    if (!lib.ok()) {
      problem = lib.why() + "; text is off";
      engine::logError(problem);
      return nullptr;
    }
    return started(a, problem);
  }();
  if (!loaded) SDL_SetError("%s", problem.c_str());
  return loaded;
}
#else
const Api* api() {
  static std::string problem;
  static const Api* loaded = [] {
    static Api a;
    a.init = &TTF_Init;
    a.quit = &TTF_Quit;
    a.openFont = &TTF_OpenFont;
    a.closeFont = &TTF_CloseFont;
    a.setHinting = &TTF_SetFontHinting;
    a.setWrappedAlign = &TTF_SetFontWrappedAlign;
    a.size = &TTF_SizeUTF8;
    a.lineSkip = &TTF_FontLineSkip;
    a.height = &TTF_FontHeight;
    a.glyphIsProvided = &TTF_GlyphIsProvided;
    a.glyphMetrics = &TTF_GlyphMetrics;
    a.render = &TTF_RenderUTF8_Blended;
    a.renderWrapped = &TTF_RenderUTF8_Blended_Wrapped;
    return started(a, problem);
  }();
  if (!loaded) SDL_SetError("%s", problem.c_str());
  return loaded;
}
#endif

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
