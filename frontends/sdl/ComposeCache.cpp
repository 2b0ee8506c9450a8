#include "frontends/sdl/ComposeCache.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace frontend {

bool lendComposeCache(const std::filesystem::path& folder) {
  if (const char* chosen = std::getenv("XCOMPOSECACHE"); chosen && *chosen) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    engine::logDebug("no folder for the keyboard's compose table (" + folder.string() + "): it is read in full");
    return false;
  }
  // X11 writes the table there owner-only and checks the owner before reading it back.
  return ::setenv("XCOMPOSECACHE", folder.c_str(), 0) == 0;
}

}  // namespace frontend
