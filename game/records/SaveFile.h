// Reading and writing one save file safely, shared by the four records: a file that cannot
// be parsed is moved aside under a new name (never overwritten), a failed write is logged
// and leaves the old file in place. Depends on engine/core/Files.h and Log.h.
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
  Unreadable,  ///< the file could not be used; see keptAs and problem
};

template <class R>
struct LoadedFile {
  FileState state = FileState::Missing;
  std::optional<R> record;       ///< set when Loaded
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

/// Reads `path`. A file too large or not a regular file is set aside at once; one that
/// exists but cannot be read is left where it is and guarded against being overwritten.
RawFile readSaveFile(const std::filesystem::path& path);

/// Moves an unreadable file to "<name>.unreadable-<local time>", logs a line naming the new
/// name, and returns it. When it cannot be moved the file is guarded instead (empty result).
std::filesystem::path setAside(const std::filesystem::path& path, const std::string& problem);

/// Writes the bytes atomically with the RecordsContext write options. False (and a log line)
/// when the write fails or the path holds an unreadable file that could not be set aside.
bool writeSaveFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

/// Forgets the guarded paths (tests).
void forgetGuardedFiles();

/// The whole load: read, decode, and set an unparseable file aside.
template <class R, class Decode>
LoadedFile<R> loadSaveFile(const std::filesystem::path& path, Decode decode) {
  RawFile raw = readSaveFile(path);
  if (raw.state != FileState::Loaded) return {raw.state, std::nullopt, std::move(raw.keptAs), std::move(raw.problem)};
  Decoded<R> d = decode(std::span<const uint8_t>(raw.bytes));
  if (d.record) return {FileState::Loaded, std::move(d.record), {}, {}};
  std::filesystem::path kept = setAside(path, d.problem);
  return {FileState::Unreadable, std::nullopt, std::move(kept), std::move(d.problem)};
}

}  // namespace tarnvale::records
