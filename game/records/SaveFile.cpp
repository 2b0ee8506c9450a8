#include "game/records/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <system_error>
#include <utility>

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

// Save files brought back from their last good copy since the player was last told.
std::vector<std::string>& restored() {
  static std::vector<std::string> names;
  return names;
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

std::filesystem::path lastGoodPath(const std::filesystem::path& path) {
  return path.empty() ? path : std::filesystem::path(path.string() + ".last-good");
}

RawFile readSaveFile(const std::filesystem::path& path) {
  RawFile raw;
  if (path.empty()) return raw;
  std::error_code ec;
  auto status = std::filesystem::symlink_status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return raw;
  // A link to a save (a player who keeps the files elsewhere) is read through; a link to
  // nothing or to a folder is set aside like any other odd entry.
  if (status.type() == std::filesystem::file_type::symlink) {
    const auto target = std::filesystem::status(path, ec);
    if (!ec && target.type() == std::filesystem::file_type::regular) status = target;
  }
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
      engine::logWarn("records: " + path.string() + " is unreadable (" + problem + "); kept as " + target.string());
      return target;
    }
    break;
  }
  guarded().insert(path.string());
  engine::logError("records: " + path.string() + " is unreadable (" + problem + ") and cannot be moved aside" +
                   (ec ? " (" + ec.message() + ")" : std::string()) + "; it is left as it is and not saved over");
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
  // Through a link to a save, the file it points at is replaced (and its copy kept beside it).
  std::filesystem::path target = path;
  std::error_code linkEc;
  if (std::filesystem::is_symlink(path, linkEc) && std::filesystem::is_regular_file(path, linkEc)) {
    const auto resolved = std::filesystem::canonical(path, linkEc);
    if (!linkEc) target = resolved;
  }
  engine::AtomicWriteOptions options = RecordsContext::writeOptions();
  options.keepPreviousAs = lastGoodPath(target);
  std::string error;
  bool written = engine::writeFileAtomic(target, bytes, &error, options);
  if (!written && target.has_parent_path() && options.simulateErrno == 0) {
    // A data folder that is not there yet (first start on a fresh device): make it and try again.
    std::error_code ec;
    if (!std::filesystem::exists(target.parent_path(), ec) &&
        std::filesystem::create_directories(target.parent_path(), ec))
      written = engine::writeFileAtomic(target, bytes, &error, options);
  }
  if (!written) {
    engine::logWarn("records: saving failed: " + error + " (the next save tries again)");
    return false;
  }
  return true;
}

void forgetGuardedFiles() {
  guarded().clear();
  restored().clear();
}

int removeStaleTemporaryFiles(const std::filesystem::path& folder) {
  static constexpr std::string_view kSaves[] = {kGameDataFile, kTimeInfoFile, kTaskDataFile, kPasterDataFile};
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool stale = std::any_of(std::begin(kSaves), std::end(kSaves), [&](std::string_view save) {
      return engine::isAtomicTempName(name, save) || engine::isAtomicTempName(name, std::string(save) + ".last-good");
    });
    if (!stale || !it->is_regular_file(ec)) continue;
    std::error_code rm;
    if (std::filesystem::remove(it->path(), rm)) {
      ++removed;
      engine::logInfo("records: removed " + name + ", left by a save that was cut short");
    }
  }
  return removed;
}

void noteRestored(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (std::find(restored().begin(), restored().end(), name) == restored().end()) restored().push_back(name);
}

std::vector<std::string> takeRestoredNotice() { return std::exchange(restored(), {}); }

void logTrailingBytes(const std::filesystem::path& path, size_t count) {
  engine::logWarn("records: " + path.string() + ": " + std::to_string(count) +
                  " bytes after the end record are ignored");
}

void logStartingFresh(const std::filesystem::path& path) {
  engine::logWarn("records: " + path.string() + " has no readable last good copy; going on with a fresh record");
}

void logRestored(const std::filesystem::path& path, const std::filesystem::path& good, const std::string& why) {
  engine::logWarn("records: " + path.string() + " could not be used (" + why + "); the last good copy " +
                  good.string() + " is used instead");
}

}  // namespace tarnvale::records
