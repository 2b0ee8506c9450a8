// The timeline of a measured run of the window (--frame-stats FILE): when each scene came
// up, when each press happened, and for every turn of the loop the CPU spent on the game
// update and on each stage of drawing, plus the peak resident memory at the end. Times are
// CLOCK_MONOTONIC nanoseconds, the clock every process on the machine shares, so the tool
// that launched the run can subtract the moment it started the process. No SDL here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  /// One turn of the window loop. CPU figures are the loop thread's own CPU time.
  struct Frame {
    int64_t at = 0;         ///< monotonic ns when the turn began
    int steps = 0;          ///< engine steps run (0 while waiting)
    bool prepared = false;  ///< the scene was walked to see whether it changed
    bool drew = false;      ///< a frame was presented
    int64_t shownAt = 0;    ///< monotonic ns when the present returned
    int64_t updateCpu = 0, prepareCpu = 0, drawCpu = 0, presentCpu = 0;  ///< ns
    int64_t processCpu = 0;  ///< the whole process's CPU time so far (every thread), ns
  };

  /// Monotonic nanoseconds now; the thread's / the process's CPU nanoseconds so far.
  static int64_t now();
  static int64_t threadCpu();
  static int64_t processCpu();
  /// Peak resident memory of this process in KiB (VmHWM), 0 where it cannot be read.
  static int64_t peakResidentKiB();

  /// The moment main() began (set first thing there), written as "main_ns".
  void setMainStart(int64_t at) { mainStart_ = at; }
  /// A note on the run, written under "info" (renderer, video driver, ...).
  void setInfo(const std::string& key, const std::string& value);

  void scene(int64_t at, const std::string& name) { events_.push_back({at, "scene", name}); }
  void press(int64_t at, const std::string& path) { events_.push_back({at, "press", path}); }
  /// A named moment of the start-up ("video", "sounds", ...), stamped now.
  void mark(const std::string& name) { events_.push_back({now(), "mark", name}); }
  void frame(const Frame& f) { frames_.push_back(f); }
  const std::vector<Frame>& frames() const { return frames_; }

  /// Writes the timeline as one JSON object; false (with a log line) when it cannot.
  bool write(const std::filesystem::path& file) const;

 private:
  struct Event {
    int64_t at;
    std::string what, name;
  };
  int64_t mainStart_ = 0;
  std::vector<std::pair<std::string, std::string>> info_;
  std::vector<Event> events_;
  std::vector<Frame> frames_;
};

}  // namespace engine
