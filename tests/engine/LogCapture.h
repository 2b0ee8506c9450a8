// Collects log lines while alive (and keeps them off stderr), for tests that check what
// the engine reports about missing or broken assets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace test {

class LogCapture {
 public:
  LogCapture() {
    engine::Log::setQuiet(true);
    engine::Log::setSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    engine::Log::setSink({});
    engine::Log::setQuiet(false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Lines containing every one of the given parts.
  int count(std::initializer_list<std::string> parts) const {
    int n = 0;
    for (const auto& line : lines) {
      bool all = true;
      for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
      n += all;
    }
    return n;
  }

  std::vector<std::string> lines;
};

}  // namespace test
