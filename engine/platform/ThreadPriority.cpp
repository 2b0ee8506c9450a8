#include "engine/platform/ThreadPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

bool lowerThisThreadsPriority() {
#if defined(__linux__)
  // On Linux the nice value belongs to each thread, named by its thread id. Nice 19 rather
  // than the idle class: the UI thread still wins the core whenever it wants it, but the
  // sounds keep a small share while the game animates without pause, so the music still
  // arrives on a single busy core.
  constexpr int kLowest = 19;
  const auto self = static_cast<id_t>(syscall(SYS_gettid));
  return setpriority(PRIO_PROCESS, self, kLowest) == 0;
#else
  return false;
#endif
}

}  // namespace engine
