#include "game/records/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"

namespace tarnvale::records {
namespace {

// Paths whose unreadable file is still in place: writing there would destroy the only copy.
std::set<std::string>& guarded() {
  static std::set<std::string> paths;
  return paths;
}

// Reads at most `limit` bytes and says so when there are more: the size seen by a stat
// may change before the read, so the read itself is what is bounded.
enum class ReadOutcome { Ok, Failed, TooLarge };
ReadOutcome readBounded(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadOutcome::Failed;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(std::min(static_cast<size_t>(st.st_size), limit) + 1);
  ReadOutcome outcome = ReadOutcome::Ok;
  uint8_t chunk[4096];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      outcome = ReadOutcome::Failed;
      break;
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > limit) {
      outcome = ReadOutcome::TooLarge;
      break;
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  ::close(fd);
  return outcome;
}

std::string localTimeTag() {
  const engine::LocalDateTime t = RecordsContext::clock().now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace

RawFile readSaveFile(const std::filesystem::path& path) {
  RawFile raw;
  if (path.empty()) return raw;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return raw;
  raw.state = FileState::Unreadable;
  if (status.type() != std::filesystem::file_type::regular) {
    raw.problem = "not a regular file";
    raw.keptAs = setAside(path, raw.problem);
    return raw;
  }
  const ReadOutcome read = readBounded(path, kMaxSaveFileBytes, raw.bytes);
  if (read == ReadOutcome::TooLarge) {
    raw.bytes.clear();
    raw.problem = "the file is larger than any save (over " + std::to_string(kMaxSaveFileBytes) + " bytes)";
    raw.keptAs = setAside(path, raw.problem);
    return raw;
  }
  if (read == ReadOutcome::Failed) {
    // It may read fine next time: leave it where it is, and write nothing over it.
    raw.bytes.clear();
    raw.problem = "the file cannot be read";
    guarded().insert(path.string());
    engine::logError("records: " + path.string() + ": " + raw.problem + "; it is left as it is and not saved over");
    return raw;
  }
  raw.state = FileState::Loaded;
  return raw;
}

std::filesystem::path setAside(const std::filesystem::path& path, const std::string& problem) {
  const std::string base = path.string() + ".unreadable-" + localTimeTag();
  std::error_code ec;
  for (int n = 0; n < 100; ++n) {
    std::filesystem::path target = n == 0 ? base : base + "-" + std::to_string(n);
    if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found) continue;
    std::filesystem::rename(path, target, ec);
    if (!ec) {
      guarded().erase(path.string());
      engine::logWarn("records: " + path.string() + " is unreadable (" + problem + "); kept as " + target.string() +
                      ", going on with a fresh record");
      return target;
    }
    break;
  }
  guarded().insert(path.string());
  engine::logError("records: " + path.string() + " is unreadable (" + problem + ") and cannot be moved aside" +
                   (ec ? " (" + ec.message() + ")" : std::string()) +
                   "; it is left as it is and not saved over");
  return {};
}

bool writeSaveFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (path.empty()) {
    engine::logWarn("records: no data folder; the record stays in memory only");
    return false;
  }
  if (guarded().count(path.string()) != 0) {
    // Try once more to move the unreadable file out of the way before giving up on this save.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && setAside(path, "left unread earlier").empty()) {
      engine::logWarn("records: not saving " + path.string() + " over a file that could not be read");
      return false;
    }
    guarded().erase(path.string());
  }
  std::string error;
  bool written = engine::writeFileAtomic(path, bytes, &error, RecordsContext::writeOptions());
  if (!written && path.has_parent_path()) {
    // A data folder that is not there yet (first start on a fresh device): make it and try again.
    std::error_code ec;
    if (!std::filesystem::exists(path.parent_path(), ec) && std::filesystem::create_directories(path.parent_path(), ec))
      written = engine::writeFileAtomic(path, bytes, &error, RecordsContext::writeOptions());
  }
  if (!written) {
    engine::logWarn("records: saving failed: " + error + " (the next save tries again)");
    return false;
  }
  return true;
}

void forgetGuardedFiles() { guarded().clear(); }

}  // namespace tarnvale::records
