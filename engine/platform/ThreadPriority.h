// Work that may wait (synthesising the game's sounds at start-up) gives the processor to the
// UI thread: the calling thread is put at the lowest everyday priority. Depends on the
// operating system only; a no-op where threads have no priority of their own.
#pragma once

namespace engine {

/// Lowers the calling thread (only it; threads it starts afterwards inherit it) to the
/// lowest normal priority, so that any other thread of the game that wants the processor
/// gets it first. It cannot be raised again: call it only on a thread made for such work.
/// True when the system took it.
bool lowerThisThreadsPriority();

}  // namespace engine
