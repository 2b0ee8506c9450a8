// Fixed names of the save files and of the code library they name. Changing the library
// name changes every file written from then on (readers accept any name).
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnvale {

/// Display name of the library that defines the saved classes, written in every save file.
inline constexpr std::string_view kRecordsLibraryName =
    "Tarnvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline constexpr std::string_view kGameDataFile = "game_data.fun";
inline constexpr std::string_view kTimeInfoFile = "time_info_data.fun";
inline constexpr std::string_view kTaskDataFile = "task_data.fun";
inline constexpr std::string_view kPasterDataFile = "paster_data.fun";
/// Held by the running game for as long as it runs (see DataFolderLock.h).
inline constexpr std::string_view kLockFile = "tarnvale.lock";

/// Largest save file we try to read; the biggest real one (the album) is under 3 KB.
inline constexpr size_t kMaxSaveFileBytes = 1 << 20;

}  // namespace tarnvale
