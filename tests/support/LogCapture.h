// The one log capture of the tests: every line the engine's log lets through (debug lines
// too, unless a lower bar is asked for) kept with its level and off stderr while alive; the
// log's settings go back to their defaults afterwards. Depends on the engine's log only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace test {

class LogCapture {
 public:
  explicit LogCapture(engine::LogLevel minLevel = engine::LogLevel::Debug) {
    engine::Log::setMinLevel(minLevel);
    engine::Log::setQuiet(true);
    engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
      lines.emplace_back(line);
      levels.push_back(level);
    });
  }
  ~LogCapture() {
    engine::Log::setSink({});
    engine::Log::setMinLevel(engine::LogLevel::Info);
    engine::Log::setQuiet(false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Lines equal to `exact`.
  int countExact(std::string_view exact) const {
    int n = 0;
    for (const auto& l : lines) n += l == exact;
    return n;
  }
  /// Lines containing `part`.
  int countWith(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  /// Lines containing every one of `parts`.
  int countWith(std::initializer_list<std::string_view> parts) const {
    int n = 0;
    for (const auto& l : lines) {
      bool all = true;
      for (std::string_view p : parts) all = all && l.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }
  bool has(std::string_view part) const { return countWith(part) > 0; }
  /// The lines at `level` or above, in order ("warnings": Warn).
  std::vector<std::string> atLeast(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i)
      if (levels[i] >= level) out.push_back(lines[i]);
    return out;
  }
  std::vector<std::string> warnings() const { return atLeast(engine::LogLevel::Warn); }
  void clear() {
    lines.clear();
    levels.clear();
  }

  std::vector<std::string> lines;
  std::vector<engine::LogLevel> levels;  ///< the level of each of `lines`
};

}  // namespace test
