/*
 * Keeps one JSON object on disk and gives it back on a later run. New text goes to a sibling
 * ".new" file that is renamed over the real one, so the old content stays in place until the new
 * is complete. An empty path turns storage off.
 */
#include "services/SessionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace tarnvale {

std::optional<nlohmann::json> SessionFile::read() const {
  if (path_.empty()) return std::nullopt;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // The false turns parse exceptions off: broken text comes back discarded and is refused below,
  // like valid JSON such as [1,2].
  auto value = nlohmann::json::parse(text.str(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    engine::logWarn("sign-in: " + path_.filename().string() + " is not readable; signed out");
    return std::nullopt;
  }
  return value;
}

bool SessionFile::write(const nlohmann::json& value) const {
  if (path_.empty()) return false;
  const std::filesystem::path temp = path_.string() + ".new";
  const std::string text = value.dump();
  // Owner-only from the moment it exists: the token is never readable by anyone else.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  // The mode given to open counts only for a newly created file, so a leftover one is narrowed
  // here before any text goes in.
  bool ok = fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  // One write may take only part of the text, so the loop goes on from done.
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (fd >= 0) {
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path_, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    engine::logWarn("sign-in: " + path_.filename().string() + " cannot be written; the sign-in lasts this run only");
    return false;
  }
  return true;
}

void SessionFile::remove() const {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove(path_, ec);
}

}  // namespace tarnvale
