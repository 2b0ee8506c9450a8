// Whole-file reads and crash-safe whole-file writes. A save is written to a temporary
// file of its own in the same folder (a unique name, so two writers never share one),
// flushed, synced and renamed over the old one, so a crash or power loss leaves either the
// old file or the new one, never half of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path);
std::optional<std::string> readFileText(const std::filesystem::path& path);

struct AtomicWriteOptions {
  bool sync = true;  ///< fsync the file and its folder (benchmarks and tests may turn it off)
  /// Test hook: stop after the temporary file is written, before the rename (simulates a kill).
  bool stopBeforeRename = false;
  /// When set, the file being replaced is kept under this name (hard link, else a copy)
  /// once the new one is synced, so the version before the last write survives too.
  std::filesystem::path keepPreviousAs{};
  /// Test hook: fail as the system would with this errno (ENOSPC: a full disk) before
  /// anything is written; 0 = write for real.
  int simulateErrno = 0;
};

/// Temporary files of writeFileAtomic start with the target's name and this tag.
inline constexpr std::string_view kAtomicTempTag = ".tmp";

/// True for a name that writeFileAtomic may have left behind for `target` when a writer
/// died mid-write ("<target>.tmp" or "<target>.tmp-XXXXXX").
bool isAtomicTempName(std::string_view name, std::string_view target);

/// Replaces `path` with `bytes` atomically. On failure returns false, fills `error`,
/// and leaves any previous file untouched.
bool writeFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr,
                     AtomicWriteOptions options = {});
bool writeFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr,
                     AtomicWriteOptions options = {});

}  // namespace engine
