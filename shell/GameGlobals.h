// The game's process-wide state in one list: the record managers, the round's flags, the
// sound player, the ad facade, analytics and the start-up switches. Depends on every layer
// that keeps such state (game, services, shell), which is why it sits with the boot code.
#pragma once

namespace tarnvale {

/// Puts every process-wide record, manager, flag and singleton back to its launch value, as
/// a fresh process would have it: records unloaded and kept where the next engine says,
/// no live scene controllers, no sound player, no ad service, analytics off, no quit hook.
/// Call it with no engine running (before the first one, or after the last one is gone):
/// the next engine then starts the way a launch does. Tests and tools that build more than
/// one engine in a process call it between them.
void resetGameGlobals();

}  // namespace tarnvale
