#pragma once
// The platform analytics service's custom events: a name and parameters that are texts or integers.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class ICustomEventAnalytics {
 public:
  using Value = std::variant<std::string, int>;
  using Parameters = std::vector<std::pair<std::string, Value>>;
  virtual ~ICustomEventAnalytics() = default;
  // Main thread. Absent parameters are an empty list.
  virtual void CustomEvent(std::string_view name, const Parameters& parameters) = 0;
};

}  // namespace engine
