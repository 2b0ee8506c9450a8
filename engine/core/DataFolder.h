// The persistent data folder: saves, settings, logs and the analytics log live here.
// Chosen once at start-up: --data-dir flag, else $TARNVALE_DATA_DIR, else
// $XDG_DATA_HOME/tarnvale, else ~/.local/share/tarnvale. Tests pass a temporary folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

  /// The folder picked by the rules above; `flag` is the --data-dir value when given.
  static DataFolder resolve(const std::optional<std::string>& flag);

  const std::filesystem::path& path() const { return path_; }
  /// The folder as text, without a trailing slash (the save code appends "/name").
  std::string pathString() const { return path_.string(); }
  /// Creates the folder when missing; false (and a log line) when it cannot.
  bool ensureExists() const;
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
