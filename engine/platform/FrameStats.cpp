/*
 * Collects a run's timeline in memory and turns it into one line of JSON when write is called, so
 * no file is touched while frames are being measured. The clock readers share read, and the peak
 * memory and process CPU totals are sampled inside write, so they cover the run up to that call.
 */
#include "engine/platform/FrameStats.h"

#include <time.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

int64_t read(clockid_t clock) {
  timespec ts{};
  // A clock that cannot be read gives 0, not an error; 2 s and 5 ns gives 2,000,000,005.
  if (clock_gettime(clock, &ts) != 0) return 0;
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

int64_t FrameStats::now() { return read(CLOCK_MONOTONIC); }
int64_t FrameStats::threadCpu() { return read(CLOCK_THREAD_CPUTIME_ID); }
int64_t FrameStats::processCpu() { return read(CLOCK_PROCESS_CPUTIME_ID); }

int64_t FrameStats::peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind with position 0 can match only at the start of the line, so it works as a prefix test.
    if (line.rfind("VmHWM:", 0) != 0) continue;
    std::istringstream in(line.substr(6));
    int64_t kib = 0;
    in >> kib;
    return kib;
  }
  return 0;
}

void FrameStats::setInfo(const std::string& key, const std::string& value) {
  for (auto& [k, v] : info_)
    if (k == key) {
      v = value;
      return;
    }
  info_.emplace_back(key, value);
}

bool FrameStats::write(const std::filesystem::path& file) const {
  nlohmann::json info = nlohmann::json::object();
  for (const auto& [k, v] : info_) info[k] = v;
  nlohmann::json events = nlohmann::json::array();
  for (const Event& e : events_) events.push_back({{"at", e.at}, {"what", e.what}, {"name", e.name}});
  // Frames as rows keep a minute of 60 fps readable by eye and small on disk.
  nlohmann::json frames = nlohmann::json::array();
  // The values follow the order of frame_columns below; change both together.
  for (const Frame& f : frames_)
    frames.push_back({f.at, f.steps, f.prepared ? 1 : 0, f.drew ? 1 : 0, f.shownAt, f.updateCpu, f.prepareCpu,
                      f.drawCpu, f.presentCpu, f.processCpu});
  const nlohmann::json out = {
      {"clock", "CLOCK_MONOTONIC ns"},
      {"main_ns", mainStart_},
      {"info", info},
      {"events", events},
      {"frame_columns",
       {"at", "steps", "prepared", "drew", "shown_at", "update_cpu", "prepare_cpu", "draw_cpu", "present_cpu",
        "process_cpu"}},
      {"frames", frames},
      {"peak_rss_kib", peakResidentKiB()},
      {"process_cpu_ns", processCpu()},
  };
  std::ofstream f(file, std::ios::trunc);
  f << out.dump() << '\n';
  // Closing flushes the buffer, so a failure such as a full disk shows in the stream state tested
  // next.
  f.close();
  if (!f) {
    logWarn("cannot write the frame stats to " + file.string());
    return false;
  }
  return true;
}

}  // namespace engine
