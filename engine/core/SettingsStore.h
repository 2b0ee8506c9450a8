// Key-value store of integers ("is_sound", "is_music"), kept in memory and written to
// "settings.json" in the data folder. Writes are debounced: a change marks the store
// dirty and flush() (called by the frame loop, and at exit) writes once. An empty path
// keeps everything in memory, for tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class SettingsStore {
 public:
  /// Loads `file` when it exists; an unreadable file is logged, kept aside and replaced by defaults.
  explicit SettingsStore(std::filesystem::path file = {});

  int getInt(const std::string& key, int defaultValue) const;
  void setInt(const std::string& key, int value);
  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
  void deleteKey(const std::string& key);

  bool dirty() const { return dirty_; }
  /// Writes the store when it changed since the last flush.
  void flush();

 private:
  std::filesystem::path file_;
  std::map<std::string, int> values_;
  bool dirty_ = false;
};

}  // namespace engine
