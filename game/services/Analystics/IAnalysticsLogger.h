#pragma once
// An adapter onto one analytics service.
#include <optional>
#include <string_view>

#include "game/services/Analystics/AnalyticsTypes.h"

namespace OVFramework::Services::Analystics {

class IAnalysticsLogger {
 public:
  virtual ~IAnalysticsLogger() = default;
  // Whether the logger can work on this device.
  virtual bool Availiable() = 0;
  virtual void Initialize() = 0;
  // `parameters` may be absent; `timed` is passed through and ignored.
  virtual void LogEvent(std::string_view eventId, const std::optional<AnalyticsParams>& parameters,
                        bool timed) = 0;
};

}  // namespace OVFramework::Services::Analystics
