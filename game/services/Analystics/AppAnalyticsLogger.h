#pragma once
// The app analytics SDK's logger: events are dropped until the SDK's dependency check has succeeded
// (the check completes on a worker thread), then sent with every parameter as text.
#include <atomic>
#include <memory>

#include "engine/sdk/AnalyticsSdk.h"
#include "game/services/Analystics/IAnalysticsLogger.h"

namespace OVFramework::Services::Analystics {

class AppAnalyticsLogger : public IAnalysticsLogger {
 public:
  static constexpr std::string_view TypeName = "OVFramework.Services.Analystics.AppAnalyticsLogger";

  AppAnalyticsLogger();
  bool Availiable() override { return true; }
  void Initialize() override;
  void LogEvent(std::string_view eventId, const std::optional<AnalyticsParams>& parameters,
                bool timed) override;
  bool Ready() const { return ready->load(std::memory_order_acquire); }

 private:
  std::shared_ptr<engine::IAnalyticsSdk> sdk;
  // Shared with the check's continuation, which may outlive the logger.
  std::shared_ptr<std::atomic<bool>> ready = std::make_shared<std::atomic<bool>>(false);
};

// Runs the analytics SDK's dependency check; on success fetches the default app and sets `ready`
// (release order), else writes one error line. The continuation runs on the SDK's worker thread.
void CheckDependencies(const std::shared_ptr<engine::IAnalyticsSdk>& sdk,
                       std::shared_ptr<std::atomic<bool>> ready);

}  // namespace OVFramework::Services::Analystics
