// Reading and writing one save file safely, shared by the four records: a file that cannot
// be parsed is moved aside under a new name (never overwritten) and the last good copy kept
// beside it ("<name>.last-good", the version before the latest save) is used instead; a
// failed write is logged and leaves the old file in place. Depends on engine/core/Files.h
// and Log.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/records/RecordSchema.h"

namespace tarnvale::records {

enum class FileState {
  Missing,     ///< no file (first start); nothing was logged
  Loaded,      ///< the record was read
  Unreadable,  ///< the file could not be used, nor its last good copy; see keptAs and problem
  Restored,    ///< the file was missing or unreadable and its last good copy was read instead
};

template <class R>
struct LoadedFile {
  FileState state = FileState::Missing;
  std::optional<R> record;       ///< set when Loaded or Restored
  std::filesystem::path keptAs;  ///< where an unreadable file was moved; empty when it stayed in place
  std::string problem;           ///< why it was unreadable
};

/// The raw bytes of a save file, or why there are none (an unparseable file is not judged here).
struct RawFile {
  FileState state = FileState::Missing;
  std::vector<uint8_t> bytes;
  std::filesystem::path keptAs;
  std::string problem;
};

/// The last good copy kept beside a save file: "<path>.last-good".
std::filesystem::path lastGoodPath(const std::filesystem::path& path);

/// Reads `path`, following a symbolic link to a regular file. A file too large or not a regular file is set aside at
/// once; one that exists but cannot be read is left where it is and guarded against being overwritten.
RawFile readSaveFile(const std::filesystem::path& path);

/// Moves an unreadable file to "<name>.unreadable-<local time>", logs a line naming the new
/// name, and returns it. When it cannot be moved the file is guarded instead (empty result).
std::filesystem::path setAside(const std::filesystem::path& path, const std::string& problem);

/// Writes the bytes atomically with the RecordsContext write options. False (and a log line)
/// when the write fails or the path holds an unreadable file that could not be set aside.
bool writeSaveFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

/// Forgets the guarded paths and the pending notice (tests).
void forgetGuardedFiles();

/// Removes temporary files that an interrupted save left in `folder` (only safe while the
/// folder's lock is held: another writer's file would look the same). Returns how many.
int removeStaleTemporaryFiles(const std::filesystem::path& folder);

/// The log line for an unreadable file without a usable last good copy.
void logStartingFresh(const std::filesystem::path& path);
/// The log line for a file read back from its last good copy.
void logRestored(const std::filesystem::path& path, const std::filesystem::path& good, const std::string& why);

/// Notes that a save file came back from its last good copy, for the one-time notice.
void noteRestored(const std::filesystem::path& path);
/// The file names restored since the last call, then forgets them (the notice shows once).
std::vector<std::string> takeRestoredNotice();

/// Logs "bytes after the end record" for a file that had some.
void logTrailingBytes(const std::filesystem::path& path, size_t count);

/// The whole load: read, decode, set an unparseable file aside, and fall back to the last
/// good copy when the file is missing or unusable.
template <class R, class Decode>
LoadedFile<R> loadSaveFile(const std::filesystem::path& path, Decode decode) {
  LoadedFile<R> out;
  RawFile raw = readSaveFile(path);
  if (raw.state == FileState::Loaded) {
    Decoded<R> d = decode(std::span<const uint8_t>(raw.bytes));
    if (d.record) {
      if (d.trailingBytes) logTrailingBytes(path, d.trailingBytes);
      return {FileState::Loaded, std::move(d.record), {}, {}};
    }
    out = {FileState::Unreadable, std::nullopt, setAside(path, d.problem), std::move(d.problem)};
  } else {
    out = {raw.state, std::nullopt, std::move(raw.keptAs), std::move(raw.problem)};
  }
  if (path.empty()) return out;
  const std::filesystem::path good = lastGoodPath(path);
  RawFile last = readSaveFile(good);
  Decoded<R> d;
  if (last.state == FileState::Loaded) {
    d = decode(std::span<const uint8_t>(last.bytes));
    if (!d.record) setAside(good, d.problem);
  }
  if (!d.record) {
    if (out.state == FileState::Unreadable) logStartingFresh(path);
    return out;
  }
  noteRestored(path);
  logRestored(path, good, out.state == FileState::Missing ? std::string("it is missing") : out.problem);
  out.state = FileState::Restored;
  out.record = std::move(d.record);
  return out;
}

}  // namespace tarnvale::records
