// Work handed to the game's main thread by other threads (the cloud client's answers): any
// thread posts, the main thread runs everything posted so far once per frame, in the order
// it was posted, before the components update. Shared by the engine and whoever posts, so
// that a post after the engine has gone is simply never run. Depends on nothing.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

class MainThreadQueue {
 public:
  /// Any thread: `work` runs on the main thread at the next drain.
  void post(std::function<void()> work);
  /// Main thread: runs what was posted before this call (work posted meanwhile waits for
  /// the next frame); returns how many ran.
  size_t drain();
  /// Posted work not run yet.
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> work_;
};

using MainThreadQueuePtr = std::shared_ptr<MainThreadQueue>;

}  // namespace engine
