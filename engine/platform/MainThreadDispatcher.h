#pragma once
// Hands work finished on other threads (HTTP replies, SDK callbacks) to the main thread, which runs it
// once per frame from Drain().
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadDispatcher {
 public:
  MainThreadDispatcher() = default;
  // Jobs still queued are dropped without running.
  ~MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // Any thread. Jobs run in the order they were posted.
  void Post(std::function<void()> job);

  // Main thread. Runs the jobs queued when the drain starts; jobs they post wait for the next drain, so
  // a job that re-posts itself cannot stall a frame. A job that throws is logged and the rest still run.
  // Returns the number of jobs run. A Drain called from inside a job does nothing.
  std::size_t Drain();

  // Any thread; a snapshot that other threads may change right away.
  std::size_t Pending() const;

  // Process-wide dispatcher. The first call marks the calling thread as the main thread unless
  // MarkMainThread() already did, so call it (or MarkMainThread) early in main().
  static MainThreadDispatcher& Default();

  // Whether the caller is the main thread. False everywhere until a main thread is known.
  static bool IsMainThread();
  static void MarkMainThread();

 private:
  mutable std::mutex mutex;
  std::deque<std::function<void()>> queue;
  bool draining = false;  // main thread only
};

}  // namespace engine
