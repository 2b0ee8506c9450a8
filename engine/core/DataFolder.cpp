/*
 * Picks the one folder that persistent files live in, and creates it on demand. Resolving only
 * builds a path and creates nothing, so ensureExists has to succeed before anything is written
 * there.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

DataFolder DataFolder::resolve(const std::optional<std::string>& flag) {
  // An empty flag or variable counts as unset, so the search moves on to the next source.
  if (flag && !flag->empty()) return DataFolder(*flag);
  if (const char* env = std::getenv("TARNVALE_DATA_DIR"); env && *env) return DataFolder(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return DataFolder(std::filesystem::path(xdg) / "tarnvale");
  if (const char* home = std::getenv("HOME"); home && *home)
    return DataFolder(std::filesystem::path(home) / ".local" / "share" / "tarnvale");
  return DataFolder(std::filesystem::current_path() / "tarnvale-data");
}

bool DataFolder::ensureExists() const {
  std::error_code ec;
  std::filesystem::create_directories(path_, ec);
  if (ec) {
    logError("cannot create data folder " + path_.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
