#include "frontends/sdl/Prerender.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/FixedStep.h"
#include "engine/core/Log.h"
#include "frontends/sdl/SdlRenderer.h"

namespace frontend {

std::filesystem::path shippedArtFolder(const std::string* flag) {
  if (flag) return *flag;
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir = std::filesystem::path(base) / "prerendered";
  SDL_free(base);
  return dir;
}

int drawForPrerender(engine::Engine& engine, int w, int h, double seconds, const std::filesystem::path& cacheDir) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!sdl) {
    engine::logError(std::string("cannot draw the art to ship: ") + SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return -1;
  }
  {
    SdlRenderer drawer(sdl, engine.resources());
    drawer.setCacheFolder(cacheDir);
    drawer.setWaitForArt(true);
    engine.setScreenSize(w, h);
    // Every frame of the opening seconds, as the window would show them: a sprite that is
    // on screen for a moment only (a fade, a sliding panel) is asked for at its own size.
    const auto frames = static_cast<int>(std::lround(seconds / engine::kFixedStep));
    for (int i = 0; i < frames; ++i) {
      engine.step(static_cast<float>(engine::kFixedStep));
      drawer.prepare(engine.world(), w, h);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  int kept = 0;
  std::error_code ec;
  const auto sizeDir = cacheDir / (std::to_string(w) + "x" + std::to_string(h));
  for (const auto& entry : std::filesystem::directory_iterator(sizeDir, ec))
    kept += entry.path().extension() == ".px" ? 1 : 0;
  return kept;
}

}  // namespace frontend
