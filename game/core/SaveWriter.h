#pragma once
// Writes the save on a worker thread so a frame never waits for the disk (the durable write syncs the
// file and its folder). One write runs at a time; a write asked for while another runs waits, and a
// newer one replaces it, so only the newest document is written. Outcomes come back on the thread that
// polls them (the main thread), oldest first.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OVFramework::Core {

class SaveWriter {
 public:
  // Runs on the worker: true on success, else false with the reason in `error`.
  using Job = std::function<bool(std::string& error)>;
  struct Outcome {
    bool ok = false;
    std::string error;
  };

  SaveWriter();
  // Finishes the write in progress and the queued one, then stops the worker.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  void Submit(Job job);
  std::vector<Outcome> Poll();
  // Blocks until nothing is queued or running (quit, pause, tests).
  void WaitIdle();
  bool Idle() const;
  bool Writing() const;  // a job is running on the worker

 private:
  void Run();

  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  Job queued;
  bool running = false;
  bool stopping = false;
  std::deque<Outcome> outcomes;
  std::thread worker;  // last: starts after the state above exists
};

}  // namespace OVFramework::Core
