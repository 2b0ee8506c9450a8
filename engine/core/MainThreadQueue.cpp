/*
 * Keeps a queue of callbacks and a count of announced jobs behind one mutex. A worker must post
 * its answer before endWork, or the waiting thread may wake and drain without it.
 */
#include "engine/core/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue in one short step, so posting threads do not wait for callbacks
    // to run.
    batch.swap(work_);
  }
  // Run outside the lock: a callback may post again (it runs next frame).
  for (auto& work : batch) work();
  return batch.size();
}

void MainThreadQueue::beginWork() {
  std::lock_guard lock(mutex_);
  ++running_;
}

void MainThreadQueue::endWork() {
  {
    std::lock_guard lock(mutex_);
    if (running_ > 0) --running_;
  }
  quiet_.notify_all();
}

bool MainThreadQueue::waitForWork(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // The condition guards against spurious wake-ups and returns at once when nothing is running.
  return quiet_.wait_for(lock, limit, [this] { return running_ == 0; });
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return work_.size();
}

}  // namespace engine
