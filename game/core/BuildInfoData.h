#pragma once
// The build information text: a "[BuildInfo]" line, then "key:value" lines.
#include <string>
#include <string_view>

namespace OVFramework::Core {

class BuildInfoData {
 public:
  static constexpr std::string_view Header = "[BuildInfo]";
  static constexpr std::string_view DevelopmentBuildKey = "IsDevelopmentBuild";

  BuildInfoData() = default;
  explicit BuildInfoData(std::string_view content) { Load(content); }

  // Throws std::invalid_argument "Not a BuildInfo" when the first line is not the header, and for a flag
  // that is neither "True" nor "False" (in any case). Lines without a colon and unknown keys are skipped.
  void Load(std::string_view content);
  std::string ToString() const;

  std::string AppVersion;
  std::string BuildNumber;
  std::string Revision;
  std::string BuildDate;
  std::string CompanyName;
  std::string ProductName;
  std::string iPhoneBundleIdentifier;
  bool IsRetail = false;
  bool IsDevelopmentBuild = false;
};

}  // namespace OVFramework::Core
