/*
 * Exercises a background writer: jobs go in through Submit, run on a worker thread and leave
 * outcomes for Poll. The jobs append their names to a shared list, which is read once WaitIdle has
 * returned or the writer is gone. To queue behind a running job, a test holds it at a gate, spins
 * until Writing, submits more and then opens the gate.
 */
#include "game/core/SaveWriter.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace OVFramework::Core {
namespace {

// Jobs record what ran; the first can be held at a gate so the main thread can queue behind it.
struct Recorder {
  std::mutex mutex;
  std::vector<std::string> ran;
  // The job captures this, so the recorder must outlive the writer; the tests declare it first.
  SaveWriter::Job Job(std::string name, bool ok = true, std::shared_future<void> gate = {}) {
    return [this, name, ok, gate](std::string& error) {
      if (gate.valid()) gate.wait();
      std::lock_guard lock(mutex);
      ran.push_back(name);
      if (!ok) error = name + " failed";
      return ok;
    };
  }
};

TEST(SaveWriter, OutcomesComeBackInOrderWithTheirErrors) {
  Recorder recorder;
  SaveWriter writer;
  writer.Submit(recorder.Job("a"));
  // Waiting after each Submit keeps the next job from replacing one still queued.
  writer.WaitIdle();
  writer.Submit(recorder.Job("b", false));
  writer.WaitIdle();
  writer.Submit([](std::string&) -> bool { throw std::runtime_error("disk on fire"); });
  writer.WaitIdle();
  auto outcomes = writer.Poll();
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_TRUE(outcomes[0].ok);
  EXPECT_FALSE(outcomes[1].ok);
  EXPECT_EQ(outcomes[1].error, "b failed");
  EXPECT_FALSE(outcomes[2].ok);
  EXPECT_EQ(outcomes[2].error, "disk on fire");
  EXPECT_TRUE(writer.Poll().empty()) << "each outcome is handed out once";
}

TEST(SaveWriter, OnlyTheNewestOfTheDocumentsQueuedBehindARunningWriteIsWritten) {
  Recorder recorder;
  std::promise<void> open;
  SaveWriter writer;
  writer.Submit(recorder.Job("first", true, open.get_future().share()));
  // "first" may not have left the queue yet: wait until the worker holds it.
  while (!writer.Writing()) std::this_thread::yield();
  writer.Submit(recorder.Job("older"));
  // Replaces "older", which is still queued because the gate holds "first"; three submits thus
  // give two outcomes.
  writer.Submit(recorder.Job("newest"));
  EXPECT_FALSE(writer.Idle());
  open.set_value();
  writer.WaitIdle();
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"first", "newest"}));
  EXPECT_EQ(writer.Poll().size(), 2u);
}

TEST(SaveWriter, StoppingFinishesTheQueuedWrite) {
  Recorder recorder;
  std::promise<void> open;
  {
    SaveWriter writer;
    writer.Submit(recorder.Job("running", true, open.get_future().share()));
    while (!writer.Writing()) std::this_thread::yield();
    writer.Submit(recorder.Job("queued"));
    // Open the gate before the scope ends, or the destructor would wait on "running" forever.
    open.set_value();
  }
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"running", "queued"}));
}

}  // namespace
}  // namespace OVFramework::Core
