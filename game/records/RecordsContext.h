// Where the save records live and which clock dates them: the running engine's data folder
// and local clock, unless a test or a tool set its own. Depends on engine/Engine.h.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/LocalClock.h"

namespace tarnvale {

class RecordsContext {
 public:
  /// Use this folder instead of the engine's (tests, tools). An empty path turns disk off.
  static void setDataFolder(std::filesystem::path folder);
  /// Use this clock instead of the engine's; the caller keeps it alive. Null: back to the engine's.
  static void setClock(const engine::LocalClock* clock);
  /// How saves are written (benchmarks turn the sync off; tests stop before the rename).
  static void setWriteOptions(engine::AtomicWriteOptions options);
  /// Drops every override and forgets which files were left alone as unreadable.
  static void reset();

  /// The data folder in force, or nullopt when records stay in memory.
  static std::optional<std::filesystem::path> dataFolder();
  /// The local clock in force: the override, the engine's, or the system clock.
  static const engine::LocalClock& clock();
  static const engine::AtomicWriteOptions& writeOptions();
  /// Data folder + "/" + name; empty when there is no data folder.
  static std::filesystem::path filePath(std::string_view name);
};

}  // namespace tarnvale
