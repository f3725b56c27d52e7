#pragma once
// A level asked for on the command line: the splash goes straight to it through the level load, and
// the level controller plays that level number once, even when the profile has not reached it yet.
#include <optional>
#include <string>

namespace OVFramework::Framework {

class LevelStartup {
 public:
  struct Request {
    std::string region;  // the region asset's name ("Harbor")
    int level = 1;       // counted from 1
  };

  static void Set(Request value) { request() = std::move(value); }
  static const std::optional<Request>& Pending() { return request(); }
  // The level number for a level of `region` starting now; cleared once used.
  static std::optional<int> Take(const std::string& region) {
    if (!request() || request()->region != region) return std::nullopt;
    int level = request()->level;
    request().reset();
    return level;
  }
  static void Clear() { request().reset(); }

 private:
  static std::optional<Request>& request() {
    static std::optional<Request> value;
    return value;
  }
};

}  // namespace OVFramework::Framework
