/*
 * Copies each event's parameters into the SDK's own list type and sends them at once, with no
 * readiness check or queue.
 */
#include "game/services/Analystics/CustomEventLogger.h"

#include "engine/sdk/Sdks.h"

namespace OVFramework::Services::Analystics {

CustomEventLogger::CustomEventLogger() : sdk(engine::Sdks::CustomEvents()) {}

void CustomEventLogger::LogEvent(std::string_view eventId, const std::optional<AnalyticsParams>& parameters,
                                 bool /*timed*/) {
  engine::ICustomEventAnalytics::Parameters values;
  // Absent parameters become an empty list.
  if (parameters)
    for (auto& [key, value] : *parameters) values.emplace_back(key, value);
  sdk->CustomEvent(eventId, values);
}

}  // namespace OVFramework::Services::Analystics
