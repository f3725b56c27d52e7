#pragma once
// Parameters of an analytics event: texts or 32-bit integers, in the order the caller gives them.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace OVFramework::Services::Analystics {

using AnalyticsValue = std::variant<std::string, int>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace OVFramework::Services::Analystics
