// Work handed to the main thread from worker threads, as the cloud client hands over its
// answers: every post runs once, on the thread that steps the engine, in each worker's own
// order, while the game keeps stepping. Also run under ThreadSanitizer (ctest -L tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Engine.h"

namespace {

TEST(MainThreadQueue, PostsFromWorkersRunOnceOnTheSteppingThreadInOrder) {
  engine::Engine eng;
  const std::thread::id mainId = std::this_thread::get_id();
  constexpr int kWorkers = 4;
  constexpr int kPosts = 500;
  // Only the main thread touches these: a race on them is a fault TSan reports.
  std::vector<std::vector<int>> seen(kWorkers);
  int offThread = 0;
  std::atomic<int> finished{0};

  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w, queue = eng.mainThread()] {
      for (int i = 0; i < kPosts; ++i)
        queue->post([&, w, i] {
          if (std::this_thread::get_id() != mainId) ++offThread;
          seen[w].push_back(i);
        });
      finished.fetch_add(1);
    });
  }
  // The game keeps stepping meanwhile; nothing waits on the workers.
  while (finished.load() < kWorkers) eng.step(1.0f / 60);
  for (auto& t : workers) t.join();
  eng.step(1.0f / 60);

  EXPECT_EQ(offThread, 0);
  EXPECT_EQ(eng.mainThread()->pending(), 0u);
  for (int w = 0; w < kWorkers; ++w) {
    ASSERT_EQ(seen[w].size(), static_cast<size_t>(kPosts)) << "worker " << w;
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[w][i], i) << "worker " << w;
  }
}

TEST(MainThreadQueue, WorkPostedByWorkRunsOnTheNextFrameAndPostsAfterTheEngineAreDropped) {
  engine::MainThreadQueuePtr kept;
  int ran = 0;
  {
    engine::Engine eng;
    kept = eng.mainThread();
    kept->post([&] {
      ++ran;
      kept->post([&] { ++ran; });
    });
    eng.step(0);
    EXPECT_EQ(ran, 1) << "a post made while draining waits for the next frame";
    eng.step(0);
    EXPECT_EQ(ran, 2);
  }
  // A worker answering after the engine has gone posts into a queue nobody drains.
  std::thread late([queue = kept, &ran] { queue->post([&ran] { ran += 100; }); });
  late.join();
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(kept->pending(), 1u);
}

}  // namespace

namespace {

TEST(MainThreadQueue, AHeadlessFrameWaitsForAnnouncedWorkSoItsAnswerLandsInThatFrame) {
  engine::Engine eng;
  const engine::MainThreadQueuePtr queue = eng.mainThread();
  int answers = 0;
  queue->beginWork();  // announced on the asking thread, as the cloud client does
  std::thread worker([queue, &answers] {
    queue->post([&answers] { ++answers; });
    queue->endWork();
  });
  EXPECT_TRUE(queue->waitForWork(std::chrono::seconds(10)));
  eng.step(0);
  EXPECT_EQ(answers, 1);
  worker.join();
  EXPECT_TRUE(queue->waitForWork(std::chrono::milliseconds(0))) << "nothing is announced any more";
}

}  // namespace
