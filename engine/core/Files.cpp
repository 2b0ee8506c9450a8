/*
 * Reads whole files into memory and replaces whole files through a temporary one beside the
 * target. A write fills the temporary file, syncs and closes it, optionally links the old version
 * under a second name, then renames the new one into place. That order matters: the target's name
 * changes hands only once the new bytes are complete. Failures before the final rename remove the
 * temporary file and report through the error string, while a failure to keep the old version is
 * only logged.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Reads errno, so it has to run before any cleanup call that could overwrite it. It returns false
// so that callers can return its result directly.
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path) {
  // Opening at the end makes tellg give the file's size, so the buffer is allocated once.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  // An empty file yields an empty vector, not nullopt; a read that comes up short counts as a
  // failure.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

std::optional<std::string> readFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (size > 0 && !in.read(text.data(), size)) return std::nullopt;
  return text;
}

bool isAtomicTempName(std::string_view name, std::string_view target) {
  if (name.size() < target.size() + kAtomicTempTag.size() || name.substr(0, target.size()) != target) return false;
  const std::string_view rest = name.substr(target.size());
  if (rest.substr(0, kAtomicTempTag.size()) != kAtomicTempTag) return false;
  // For target "a.json", the names "a.json.tmp" and "a.json.tmp-x1Y2z3" match, but "a.json.tmpl"
  // does not.
  return rest.size() == kAtomicTempTag.size() || rest[kAtomicTempTag.size()] == '-';
}

namespace {

// Syncing a file does not cover its folder entry, so a rename needs this too. It is best effort:
// the new file is already in place, and a failure here goes unreported.
void syncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// A fresh, uniquely named file beside `path`; -1 (errno set) when it cannot be made.
int openUniqueTemp(const std::filesystem::path& path, std::string& name) {
  // Keeping the name in the target's folder keeps both on one file system, which rename needs.
  // mkostemp overwrites the six X characters in place.
  name = path.string() + std::string(kAtomicTempTag) + "-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  // mkostemp creates the file readable by its owner alone; this gives it ordinary file
  // permissions.
  if (fd >= 0) ::fchmod(fd, 0644);
  return fd;
}

// Keeps the current `path` as `previous`: a hard link made under a unique name and renamed
// into place, so a reader never sees a half-made copy. A folder without hard links gets a
// synced copy instead. Nothing to keep (no file yet) is not a failure.
bool keepPrevious(const std::filesystem::path& path, const std::filesystem::path& previous, std::string* error,
                  bool sync) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link at this path is seen as not regular and is not
  // kept.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || fail(error, "cannot look at " + path.string());
  if (!S_ISREG(st.st_mode)) return true;  // never keep a folder or a device as a save
  std::string name;
  // The file serves only to find a free name. It is removed again because link refuses a name that
  // exists.
  const int fd = openUniqueTemp(previous, name);
  if (fd < 0) return fail(error, "cannot create " + previous.string() + std::string(kAtomicTempTag));
  ::close(fd);
  ::unlink(name.c_str());
  // Linking leaves the current file under its own name, so there is no moment without one, as
  // there would be after moving it away.
  if (::link(path.c_str(), name.c_str()) != 0) {
    const auto bytes = readFileBytes(path);
    if (!bytes) return fail(error, "cannot read " + path.string());
    // These options name no previous file, so the nested write does not come back here.
    AtomicWriteOptions copy;
    copy.sync = sync;
    return writeFileAtomic(previous, *bytes, error, copy);
  }
  if (::rename(name.c_str(), previous.c_str()) != 0) {
    fail(error, "cannot replace " + previous.string());
    ::unlink(name.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                     AtomicWriteOptions options) {
  if (options.simulateErrno != 0) {
    errno = options.simulateErrno;
    return fail(error, "cannot write " + path.string() + std::string(kAtomicTempTag));
  }
  std::string tmpName;
  const int fd = openUniqueTemp(path, tmpName);
  if (fd < 0) return fail(error, "cannot create " + path.string() + std::string(kAtomicTempTag));
  const std::filesystem::path tmp = tmpName;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      fail(error, "cannot write " + tmp.string());
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    // A write may take only part of the data; the next pass carries on from there.
    done += static_cast<size_t>(n);
  }
  if (options.sync && ::fsync(fd) != 0) {
    fail(error, "cannot sync " + tmp.string());
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  // Closing can still report a delayed write error, so the old file is not replaced until it
  // succeeds.
  if (::close(fd) != 0) {
    fail(error, "cannot close " + tmp.string());
    ::unlink(tmp.c_str());
    return false;
  }
  // Reports success with the temporary file left on disk and the target unchanged.
  if (options.stopBeforeRename) return true;
  if (!options.keepPreviousAs.empty()) {
    // Losing the older copy is no reason to lose the new one: the save goes on.
    std::string why;
    if (!keepPrevious(path, options.keepPreviousAs, &why, options.sync))
      logWarn("the previous " + path.filename().string() + " was not kept: " + why);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    fail(error, "cannot replace " + path.string());
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the renames themselves durable.
  if (options.sync) syncFolderOf(path);
  return true;
}

bool writeFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error,
                     AtomicWriteOptions options) {
  return writeFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                         error, options);
}

}  // namespace engine
