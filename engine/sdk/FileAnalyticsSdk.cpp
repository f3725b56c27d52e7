/*
 * Runs each dependency check on its own thread and writes analytics events as JSON lines. One
 * mutex and one condition variable guard the check state: held and stopping decide when a worker
 * may go on, and started and finished tell WaitForChecks when the work is done. Events take a
 * separate path, from LogEvent into a list and the file, without that mutex.
 */
#include "engine/sdk/FileAnalyticsSdk.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enum.
  return "UnavailableOther";
}

FileAnalyticsSdk::FileAnalyticsSdk(std::filesystem::path file) : file(std::move(file)) {}

FileAnalyticsSdk::~FileAnalyticsSdk() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
    held = false;
  }
  changed.notify_all();
  // The lock is already released here, because workers need the mutex to finish. Held checks still
  // run their continuations before the join returns.
  for (auto& worker : workers)
    if (worker.joinable()) worker.join();
}

std::filesystem::path FileAnalyticsSdk::File() const {
  return file.empty() ? DataFolder::Path() / kDefaultFileName : file;
}

void FileAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  std::lock_guard lock(mutex);
  ++started;
  // The new thread blocks on the mutex until this method returns. The continuation runs on that
  // thread, not on the caller's.
  workers.emplace_back([this, continuation = std::move(continuation)] {
    DependencyStatus result;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return !held || stopping; });
      // Read after the hold ends, so a status set while the check was held is the one reported.
      result = status;
    }
    // Called without the lock, so the continuation may use methods that take the mutex. An
    // exception escaping the thread would terminate the program.
    try {
      if (continuation) continuation(result);
    } catch (const std::exception& e) {
      Log::Error("Dependency check continuation failed: {}", e.what());
    }
    {
      std::lock_guard lock(mutex);
      // Counted after a failed continuation too; otherwise WaitForChecks would run into its
      // timeout.
      ++finished;
    }
    changed.notify_all();
  });
}

void FileAnalyticsSdk::SetCheckStatus(DependencyStatus value) {
  std::lock_guard lock(mutex);
  status = value;
}

void FileAnalyticsSdk::HoldChecks() {
  std::lock_guard lock(mutex);
  held = true;
}

void FileAnalyticsSdk::ReleaseChecks() {
  {
    std::lock_guard lock(mutex);
    held = false;
  }
  changed.notify_all();
}

// Returns true at once if no check was started, and false if the timeout passes first, as it does
// while checks stay held.
bool FileAnalyticsSdk::WaitForChecks(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex);
  return changed.wait_for(lock, timeout, [this] { return finished == started; });
}

int FileAnalyticsSdk::ChecksStarted() const {
  std::lock_guard lock(mutex);
  return started;
}

// Writes no "params" key, while the overload below writes an empty object for empty parameters.
void FileAnalyticsSdk::LogEvent(std::string_view name) {
  events.push_back({std::string(name), {}, false});
  JsonLines(File()).Append({{"time", JsonLines::UtcStamp()}, {"event", name}});
}

void FileAnalyticsSdk::LogEvent(std::string_view name, const Parameters& parameters) {
  events.push_back({std::string(name), parameters, true});
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (auto& [key, value] : parameters) params[key] = value;
  nlohmann::ordered_json line{{"time", JsonLines::UtcStamp()}, {"event", name}, {"params", params}};
  JsonLines(File()).Append(line);
}

}  // namespace engine
