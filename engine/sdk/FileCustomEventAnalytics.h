#pragma once
// The custom-event stand-in: JSON lines ({"time","event","params"}, integers as JSON numbers) in a file
// of the data folder (analytics-custom.jsonl by default), and the events kept for tests.
#include <filesystem>
#include <vector>

#include "engine/sdk/CustomEventAnalytics.h"

namespace engine {

class FileCustomEventAnalytics : public ICustomEventAnalytics {
 public:
  static constexpr const char* kDefaultFileName = "analytics-custom.jsonl";

  // An empty path means DataFolder::Path()/kDefaultFileName, taken when the first event is written.
  explicit FileCustomEventAnalytics(std::filesystem::path file = {}) : file(std::move(file)) {}

  void CustomEvent(std::string_view name, const Parameters& parameters) override;

  struct Logged {
    std::string name;
    Parameters parameters;
  };
  const std::vector<Logged>& Events() const { return events; }
  std::filesystem::path File() const;

 private:
  std::filesystem::path file;
  std::vector<Logged> events;
};

}  // namespace engine
