// Makes the album's windows known to templates: "PasterPage", "PasterLayer",
// "PasterReward", "StartPasterPack", "RecoveryLayer" (repeating it is harmless).
#pragma once

namespace tarnvale {

void registerAlbumComponents();

}  // namespace tarnvale
