/*
 * Runs submitted jobs one after another on a thread of its own. One mutex guards the waiting job,
 * the two flags and the outcomes; the worker sleeps on one condition until there is a job or a
 * stop, and signals the other after each job. Submitting overwrites the waiting slot, so at most
 * one job runs while one waits.
 */
#include "game/core/SaveWriter.h"

#include <exception>
#include <utility>

namespace OVFramework::Core {

SaveWriter::SaveWriter() : worker([this] { Run(); }) {}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void SaveWriter::Submit(Job job) {
  {
    std::lock_guard lock(mutex);
    queued = std::move(job);  // an older queued write is dropped: this one holds newer data
  }
  wake.notify_all();
}

std::vector<SaveWriter::Outcome> SaveWriter::Poll() {
  std::lock_guard lock(mutex);
  std::vector<Outcome> out(std::make_move_iterator(outcomes.begin()),
                           std::make_move_iterator(outcomes.end()));
  outcomes.clear();
  return out;
}

void SaveWriter::WaitIdle() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return !running && !queued; });
}

bool SaveWriter::Idle() const {
  std::lock_guard lock(mutex);
  return !running && !queued;
}

bool SaveWriter::Writing() const {
  std::lock_guard lock(mutex);
  return running;
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || queued; });
    if (!queued) return;  // stopping with nothing left to write
    Job job = std::move(queued);
    // Emptied explicitly: a moved-from std::function may still hold something, and the waits test
    // it.
    queued = nullptr;
    running = true;
    lock.unlock();
    Outcome outcome;
    try {
      outcome.ok = job(outcome.error);
    } catch (const std::exception& e) {
      outcome.error = e.what();
    }
    job = nullptr;  // the document goes with the job, off the main thread
    lock.lock();
    // Cleared under the same lock that adds the outcome, so a thread that finds the writer idle
    // can already poll the result.
    running = false;
    outcomes.push_back(std::move(outcome));
    idle.notify_all();
  }
}

}  // namespace OVFramework::Core
