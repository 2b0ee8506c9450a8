// Work handed to the game's main thread by other threads (the cloud client's answers): any
// thread posts, the main thread runs everything posted so far once per frame, in the order
// it was posted, before the components update. Shared by the engine and whoever posts, so
// that a post after the engine has gone is simply never run. A worker may also announce work
// whose answer is on its way (beginWork / endWork): headless runs wait for it before a frame
// so that their scripts and tests see the same frames every time; the windowed game never
// waits. Depends on nothing.
#pragma once

#include <chrono>
#include <condition_variable>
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

  /// Work whose answer will be posted has started (any thread).
  void beginWork();
  /// That work is over: its answer, if any, has been posted (any thread).
  void endWork();
  /// Waits until no announced work is running, at most `limit`; false when some still is.
  bool waitForWork(std::chrono::milliseconds limit);

 private:
  mutable std::mutex mutex_;
  std::condition_variable quiet_;
  std::deque<std::function<void()>> work_;
  int running_ = 0;
};

using MainThreadQueuePtr = std::shared_ptr<MainThreadQueue>;

}  // namespace engine
