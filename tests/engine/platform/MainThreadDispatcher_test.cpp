/*
 * Checks a queue that takes jobs from any thread and runs them on the thread that calls Drain.
 * Jobs run in posting order, and Drain returns how many it took, including those that threw. A job
 * posted during a drain waits for the next one. The last test uses static state, the main-thread
 * mark and the default dispatcher, while the others each build their own.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

TEST(MainThreadDispatcher, RunsEveryJobPostedFromWorkersInPerThreadOrder) {
  constexpr int kThreads = 8;
  constexpr int kJobsEach = 500;
  MainThreadDispatcher dispatcher;
  // Sized up front, so a job only appends to its own inner vector and the outer one never
  // reallocates.
  std::vector<std::vector<int>> seen(kThreads);  // touched only by jobs, i.e. by this thread
  const std::thread::id drainer = std::this_thread::get_id();
  std::atomic<int> wrongThread{0};

  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kJobsEach; ++i) {
        // The indices are copied because the job may run long after this loop iteration has ended.
        dispatcher.Post([&, t, i] {
          if (std::this_thread::get_id() != drainer) ++wrongThread;
          seen[t].push_back(i);
        });
      }
    });
  }
  // Draining while workers are still posting must neither lose nor duplicate jobs.
  std::size_t ran = 0;
  // This drain races with the workers and may take any number of jobs from 0 to 4000. The one
  // after the joins takes the rest, so only the sum is fixed.
  ran += dispatcher.Drain();
  for (auto& worker : workers) worker.join();
  ran += dispatcher.Drain();

  EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kJobsEach));
  EXPECT_EQ(dispatcher.Pending(), 0u);
  EXPECT_EQ(wrongThread.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kJobsEach)) << "thread " << t;
    for (int i = 0; i < kJobsEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST(MainThreadDispatcher, JobPostedWhileDrainingWaitsForNextDrain) {
  MainThreadDispatcher dispatcher;
  std::vector<int> order;
  dispatcher.Post([&] {
    order.push_back(1);
    dispatcher.Post([&] { order.push_back(3); });
    EXPECT_EQ(dispatcher.Drain(), 0u);  // nested drain is a no-op
  });
  dispatcher.Post([&] { order.push_back(2); });

  // The first job posts a third while the drain is running. The result is 2 rather than 3, and the
  // third stays pending.
  EXPECT_EQ(dispatcher.Drain(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(dispatcher.Pending(), 1u);
  EXPECT_EQ(dispatcher.Drain(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST(MainThreadDispatcher, ThrowingJobIsLoggedAndOthersStillRun) {
  Log::SetConsole(false);
  LogCapture log;
  MainThreadDispatcher dispatcher;
  int ran = 0;
  dispatcher.Post([&] { ++ran; });
  dispatcher.Post([] { throw std::runtime_error("reply parse failed"); });
  dispatcher.Post([] { throw 42; });
  dispatcher.Post([&] { ++ran; });
  dispatcher.Post({});  // empty jobs are refused at the door

  // Two normal jobs and two throwing ones make four; the empty one was never queued.
  EXPECT_EQ(dispatcher.Drain(), 4u);
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(log.Contains("reply parse failed", LogLevel::Error));
  EXPECT_TRUE(log.Contains("unknown exception", LogLevel::Error));
  EXPECT_TRUE(log.Contains("empty main-thread job", LogLevel::Warning));

  // The dispatcher is still usable after a failure.
  dispatcher.Post([&] { ++ran; });
  EXPECT_EQ(dispatcher.Drain(), 1u);
  EXPECT_EQ(ran, 3);
  Log::SetConsole(true);
}

TEST(MainThreadDispatcher, MainThreadIsTheMarkedOne) {
  MainThreadDispatcher::MarkMainThread();
  EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
  // Starts as true so that the check fails if the worker never writes its answer. The join makes
  // the write visible here.
  bool onWorker = true;
  std::thread worker([&] {
    onWorker = MainThreadDispatcher::IsMainThread();
    MainThreadDispatcher::Default();  // a worker touching the default does not become main
  });
  worker.join();
  EXPECT_FALSE(onWorker);
  EXPECT_TRUE(MainThreadDispatcher::IsMainThread());

  // The default instance is one shared dispatcher.
  int ran = 0;
  std::thread poster([&] { MainThreadDispatcher::Default().Post([&] { ++ran; }); });
  poster.join();
  // The count of exactly 1 relies on no earlier test leaving jobs in the shared default
  // dispatcher.
  EXPECT_EQ(MainThreadDispatcher::Default().Drain(), 1u);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace engine
