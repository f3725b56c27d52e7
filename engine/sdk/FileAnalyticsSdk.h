#pragma once
// The app analytics stand-in: the dependency check completes on a std::thread with a scripted status,
// and events are appended as JSON lines ({"time","event","params"}) to a file in the data folder
// (analytics-app.jsonl by default). Tests can hold checks until released and read events back.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/JsonLines.h"

namespace engine {

class FileAnalyticsSdk : public IAnalyticsSdk {
 public:
  static constexpr const char* kDefaultFileName = "analytics-app.jsonl";

  // An empty path means DataFolder::Path()/kDefaultFileName, taken when the first event is written.
  explicit FileAnalyticsSdk(std::filesystem::path file = {});
  // Releases held checks and joins every worker.
  ~FileAnalyticsSdk() override;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
  const AnalyticsApp& GetDefaultApp() override { return app; }
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const Parameters& parameters) override;

  // Scripting.
  void SetCheckStatus(DependencyStatus status);
  void HoldChecks();
  void ReleaseChecks();
  // Waits (bounded) until every started check has run its continuation.
  bool WaitForChecks(std::chrono::milliseconds timeout);
  int ChecksStarted() const;

  struct Logged {
    std::string name;
    Parameters parameters;
    bool hasParameters = false;
  };
  const std::vector<Logged>& Events() const { return events; }
  std::filesystem::path File() const;

 private:
  AnalyticsApp app{"[DEFAULT]"};
  std::filesystem::path file;
  std::vector<Logged> events;

  mutable std::mutex mutex;
  std::condition_variable changed;
  DependencyStatus status = DependencyStatus::Available;
  bool held = false;
  bool stopping = false;
  int started = 0;
  int finished = 0;
  std::vector<std::thread> workers;
};

}  // namespace engine
