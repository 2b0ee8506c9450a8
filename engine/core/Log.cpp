/*
 * Sends each line that passes the level to up to three outputs: stderr, a file and a sink. The
 * settings live in one shared state without a lock, so calls must stay on one thread.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {

struct LogState {
  LogLevel min = LogLevel::Info;
  bool quiet = false;
  Log::Sink sink;
  std::unique_ptr<std::ofstream> file;
};

// Built on first use, so logging works even while other static objects are being constructed.
LogState& state() {
  static LogState s;
  return s;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  LogState& s = state();
  if (level < s.min) return;
  if (!s.quiet) {
    std::cerr << "[" << levelName(level) << "] " << line << '\n';
  }
  if (s.file && *s.file) {
    *s.file << "[" << levelName(level) << "] " << line << '\n';
    // Flushed per line so that the last lines before a crash reach the file.
    s.file->flush();
  }
  // The sink gets the bare line without the level prefix, even when stderr is silenced.
  if (s.sink) s.sink(level, line);
}

void Log::setMinLevel(LogLevel level) { state().min = level; }
LogLevel Log::minLevel() { return state().min; }

void Log::setFile(const std::filesystem::path& file) {
  LogState& s = state();
  // The old file is closed first, so if the new one cannot be opened, file logging stays off.
  s.file.reset();
  if (file.empty()) return;
  auto out = std::make_unique<std::ofstream>(file, std::ios::app);
  if (!*out) {
    std::cerr << "[warn] cannot open log file " << file.string() << '\n';
    return;
  }
  s.file = std::move(out);
}

void Log::setSink(Sink sink) { state().sink = std::move(sink); }
void Log::setQuiet(bool quiet) { state().quiet = quiet; }

}  // namespace engine
