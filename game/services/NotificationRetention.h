#pragma once
// The retention rule both notification services share: for each configured day d a message picked at
// random, a copy of it stamped "retention d" and due d days from now. Days below 1 would fire in the
// past and are skipped; the configured records are never changed.
#include <string>
#include <vector>

#include "game/core/DateTime.h"
#include "game/core/TimeSpan.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Services::detail {

template <class Notification>
std::vector<Notification> RetentionPlan(const std::vector<Notification>& messages,
                                        const std::vector<int>& days, const Core::DateTime& now,
                                        Core::DateTime Notification::*fireDate) {
  std::vector<Notification> plan;
  if (messages.empty()) return plan;
  for (int day : days) {
    if (day < 1) continue;
    Notification n = messages[static_cast<std::size_t>(
        ServicePlatform::RandomRange(0, static_cast<int>(messages.size())))];
    n.analyticsId = "retention " + std::to_string(day);
    n.*fireDate = now.AddDays(day);
    plan.push_back(std::move(n));
  }
  return plan;
}

}  // namespace OVFramework::Services::detail
