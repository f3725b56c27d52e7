#pragma once
// The platform analytics service's custom events: the name and the parameters unchanged.
#include <memory>

#include "engine/sdk/CustomEventAnalytics.h"
#include "game/services/Analystics/IAnalysticsLogger.h"

namespace OVFramework::Services::Analystics {

class CustomEventLogger : public IAnalysticsLogger {
 public:
  static constexpr std::string_view TypeName = "OVFramework.Services.Analystics.CustomEventLogger";

  CustomEventLogger();
  bool Availiable() override { return true; }
  void Initialize() override {}
  void LogEvent(std::string_view eventId, const std::optional<AnalyticsParams>& parameters,
                bool timed) override;

 private:
  std::shared_ptr<engine::ICustomEventAnalytics> sdk;
};

}  // namespace OVFramework::Services::Analystics
