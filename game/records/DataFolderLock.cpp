/*
 * Keeps a data folder to one game at a time through a non-blocking advisory flock on a file inside
 * it. acquire makes the folder, opens and locks the file, notes its process number there, and only
 * then clears leftover temporary files. The object it returns owns the descriptor, and the lock
 * lasts until that descriptor is closed. isHeld probes through a descriptor of its own.
 */
#include "game/records/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "game/records/RecordsConfig.h"
#include "game/records/SaveFile.h"

namespace tarnvale::records {
namespace {

std::filesystem::path lockPath(const std::filesystem::path& folder) { return folder / std::string(kLockFile); }

// The process number the holder wrote into the lock file, for the message; empty if none.
std::string holderOf(int fd) {
  char buf[32] = {};
  // A failed read and an empty file both give an empty text, and acquire then leaves the process
  // out of its message.
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string text(buf, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::optional<DataFolderLock> DataFolderLock::acquire(const std::filesystem::path& folder, std::string& why,
                                                      bool* busy) {
  if (busy) *busy = false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto path = lockPath(folder);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot open " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other game
  // to end.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Copied first, because the calls in holderOf and close may overwrite errno.
    const int err = errno;
    const std::string holder = holderOf(fd);
    ::close(fd);
    if (err == EWOULDBLOCK && busy) *busy = true;
    if (err == EWOULDBLOCK)
      why = "another game is already running on the data folder " + folder.string() +
            (holder.empty() ? std::string() : " (process " + holder + ")");
    else why = "cannot lock " + path.string() + ": " + std::strerror(err);
    return std::nullopt;
  }
  // Written only after the lock is won, so a losing process does not wipe the holder's number.
  // Without the cut to 0 bytes, "99" written over "12345" would leave the old "45" behind it. A
  // failure here is only logged; the lock stands.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
    engine::logDebug("records: cannot note the process in " + path.string());
  // Nobody else writes here now: what an interrupted save left behind can go.
  removeStaleTemporaryFiles(folder);
  return DataFolderLock(fd);
}

bool DataFolderLock::isHeld(const std::filesystem::path& folder) {
  const int fd = ::open(lockPath(folder).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // flock locks belong to the open file, not the process, so this second descriptor conflicts even
  // with a lock this same process holds.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// The source is left with -1, so its destructor closes nothing.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // The lock held until now is let go before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  // Closing the file lets the lock go; the file stays, so the next start finds the same one.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tarnvale::records
