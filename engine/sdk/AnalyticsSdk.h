#pragma once
// The app analytics SDK as the game uses it: an asynchronous dependency check whose continuation runs
// on a worker thread of the SDK, the default application object, and events with text parameters.
// Its crash reporting is ready once the same check has succeeded.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

struct AnalyticsApp {
  std::string name;
};

class IAnalyticsSdk {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  virtual ~IAnalyticsSdk() = default;

  // The continuation runs once on a worker thread; it may touch only thread-safe state.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
  // Any thread.
  virtual const AnalyticsApp& GetDefaultApp() = 0;
  // Main thread.
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, const Parameters& parameters) = 0;
};

}  // namespace engine
