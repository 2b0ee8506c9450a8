// The one game per data folder: a lock held on "tarnvale.lock" in the folder for as long as
// the game runs, so that no second game (nor the save inspector) writes the same saves.
// Depends on std and the system's advisory file locks only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarnvale::records {

class DataFolderLock {
 public:
  /// Takes the folder's lock (making the folder when it is missing) and then removes the
  /// temporary files an interrupted save left there. Nullopt with `why` filled when another
  /// process holds it (`busy` set) or the lock file cannot be made (`busy` cleared).
  static std::optional<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& why,
                                               bool* busy = nullptr);
  /// True while some process (this one included) holds the folder's lock.
  static bool isHeld(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace tarnvale::records
