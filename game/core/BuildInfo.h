#pragma once
// The application's version and build number from the "BuildInfo" text resource, read once on first use,
// and whether the build number changed since the previous run.
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/core/BuildInfoData.h"

namespace OVFramework::Core {

class BuildInfo : public engine::Behaviour {
 public:
  static constexpr std::string_view BUILDINFODATAFILENAME = "BuildInfo";
  static constexpr std::string_view BUILDINFODATAFILEEXT = ".txt";

  // Loads the resource, then swaps the stored "LastRunBuildNumber" for this build's number.
  void Awake() override;

  // The instance, created on its own surviving object on first use; null without a current world.
  static BuildInfo* Instance();
  // Null without the resource, or when it could not be read.
  static const BuildInfoData* Data();
  static std::string AppVersion();
  // The revision when there is one, else the build number.
  static std::string BuildNumber();
  static const std::string& LastRunBuildNumber() { return lastRunBuildNumber; }
  static void SetLastRunBuildNumber(std::string value) { lastRunBuildNumber = std::move(value); }
  // Compares the raw build number, not the revision.
  static bool HasBuildNumberChanged();

  static constexpr std::string_view LastRunBuildNumberKey = "LastRunBuildNumber";

 private:
  std::optional<BuildInfoData> data;
  static std::string lastRunBuildNumber;
  static engine::Ref<BuildInfo> instance;
};

}  // namespace OVFramework::Core
