// A small JSON file in the data folder that holds a sign-in (user id and token) between
// launches: written whole through a temporary file, readable and writable by the owner only,
// never copied to the log. Depends on nlohmann/json and POSIX file modes.
#pragma once

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace tarnvale {

class SessionFile {
 public:
  explicit SessionFile(std::filesystem::path path) : path_(std::move(path)) {}

  /// What the file holds, or nullopt when there is none or it is not a JSON object (logged,
  /// without its content).
  std::optional<nlohmann::json> read() const;
  /// Replaces the file with `value`, mode 0600; false (logged) when it could not be written.
  bool write(const nlohmann::json& value) const;
  void remove() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tarnvale
