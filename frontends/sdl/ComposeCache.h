// The keyboard compose table X11 reads as the video system starts: half a megabyte of text
// parsed at every launch (a third of the time before the window can open) unless X11 may
// keep it parsed in a folder. The game lends it one in its own cache. No SDL here.
#pragma once

#include <filesystem>

namespace frontend {

/// Lets X11 keep its parsed compose table in `folder` (made if missing), unless the player
/// already chose a place for it (XCOMPOSECACHE). Call before SDL's video starts; harmless
/// where X11 is not used. False when the folder cannot be made (X11 then parses, as before).
bool lendComposeCache(const std::filesystem::path& folder);

}  // namespace frontend
