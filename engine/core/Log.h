// Debug log with levels: every line goes to stderr and, once a data folder is known,
// to "tarnvale.log" in it. Tests can capture lines through a sink.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

/// Process-wide log. All calls come from the UI thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void write(LogLevel level, std::string_view line);
  /// Lines below this level are dropped (default Info; Debug with --verbose).
  static void setMinLevel(LogLevel level);
  static LogLevel minLevel();
  /// Also append every line to this file (empty path: stop writing a file).
  static void setFile(const std::filesystem::path& file);
  /// Extra receiver of every line that passes the level, for tests; empty to remove.
  static void setSink(Sink sink);
  /// Silence stderr (tests that provoke many warnings on purpose).
  static void setQuiet(bool quiet);
};

inline void logDebug(std::string_view line) { Log::write(LogLevel::Debug, line); }
inline void logInfo(std::string_view line) { Log::write(LogLevel::Info, line); }
inline void logWarn(std::string_view line) { Log::write(LogLevel::Warn, line); }
inline void logError(std::string_view line) { Log::write(LogLevel::Error, line); }

}  // namespace engine
