/*
 * Carries closures from other threads to the thread that calls Drain(). A job moves from Post()
 * into a queue guarded by the mutex, then into a local batch that runs with the mutex released.
 * The main thread's id is separate process-wide state, set by the first Default() or by
 * MarkMainThread().
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::atomic<std::thread::id> gMainThread{};

}  // namespace

MainThreadDispatcher::~MainThreadDispatcher() {
  std::lock_guard lock(mutex);
  if (!queue.empty()) Log::Debug("Dropping {} main-thread jobs that never ran", queue.size());
}

void MainThreadDispatcher::Post(std::function<void()> job) {
  if (!job) {
    Log::Warning("Ignored an empty main-thread job");
    return;
  }
  std::lock_guard lock(mutex);
  queue.push_back(std::move(job));
}

std::size_t MainThreadDispatcher::Drain() {
  // Read without the mutex, which relies on one thread doing the draining.
  if (draining) return 0;
  {
    // An empty deque still allocates: an idle frame makes none.
    std::lock_guard lock(mutex);
    if (queue.empty()) return 0;
  }
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex);
    // Emptying the queue by swap lets jobs run unlocked; the mutex is not recursive, so a job
    // calling Post() would otherwise deadlock.
    batch.swap(queue);
  }
  draining = true;
  for (auto& job : batch) {
    try {
      job();
    } catch (const std::exception& error) {
      Log::Error("Main-thread job failed: {}", error.what());
    } catch (...) {
      Log::Error("Main-thread job failed with an unknown exception");
    }
  }
  draining = false;
  return batch.size();
}

std::size_t MainThreadDispatcher::Pending() const {
  std::lock_guard lock(mutex);
  return queue.size();
}

MainThreadDispatcher& MainThreadDispatcher::Default() {
  static MainThreadDispatcher& instance = []() -> MainThreadDispatcher& {
    std::thread::id none{};
    // Succeeds only while no id is stored, so an earlier MarkMainThread() keeps its thread.
    gMainThread.compare_exchange_strong(none, std::this_thread::get_id());
    // Never destroyed: worker threads may still post while the process exits.
    return *new MainThreadDispatcher();
  }();
  return instance;
}

bool MainThreadDispatcher::IsMainThread() {
  std::thread::id main = gMainThread.load();
  return main != std::thread::id{} && main == std::this_thread::get_id();
}

void MainThreadDispatcher::MarkMainThread() { gMainThread.store(std::this_thread::get_id()); }

}  // namespace engine
