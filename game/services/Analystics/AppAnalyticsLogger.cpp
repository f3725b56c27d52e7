/*
 * Starts the dependency check and forwards events once it has succeeded; the atomic flag is the
 * only link between the check's thread and LogEvent.
 */
#include "game/services/Analystics/AppAnalyticsLogger.h"

#include "engine/base/Log.h"
#include "engine/sdk/Sdks.h"

namespace OVFramework::Services::Analystics {

void CheckDependencies(const std::shared_ptr<engine::IAnalyticsSdk>& sdk,
                       std::shared_ptr<std::atomic<bool>> ready) {
  // A weak pointer keeps the pending continuation from extending the SDK's life.
  std::weak_ptr<engine::IAnalyticsSdk> weakSdk = sdk;
  sdk->CheckAndFixDependenciesAsync([weakSdk, ready](engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all analytics dependencies: {}",
                         engine::DependencyStatusName(status));
      return;
    }
    if (auto s = weakSdk.lock()) s->GetDefaultApp();
    // Set after the default app is fetched; a thread that reads true with acquire order also sees
    // the work done before it.
    ready->store(true, std::memory_order_release);
  });
}

AppAnalyticsLogger::AppAnalyticsLogger() : sdk(engine::Sdks::Analytics()) {}

void AppAnalyticsLogger::Initialize() { CheckDependencies(sdk, ready); }

void AppAnalyticsLogger::LogEvent(std::string_view eventId, const std::optional<AnalyticsParams>& parameters,
                                  bool /*timed*/) {
  if (!ready->load(std::memory_order_acquire)) return;  // dropped, not queued
  // Absent parameters use the SDK's short form, while a present but empty list is sent as a list.
  if (!parameters) {
    sdk->LogEvent(eventId);
    return;
  }
  engine::IAnalyticsSdk::Parameters texts;
  texts.reserve(parameters->size());
  for (auto& [key, value] : *parameters) {
    // The integer 5 is sent as the text "5".
    if (auto* number = std::get_if<int>(&value))
      texts.emplace_back(key, std::to_string(*number));
    else
      texts.emplace_back(key, std::get<std::string>(value));
  }
  sdk->LogEvent(eventId, texts);
}

}  // namespace OVFramework::Services::Analystics
