#pragma once
// Installed applications and opening a sibling app. There is no Android layer on this platform: the
// installed list comes from VARDOSK_INSTALLED_PACKAGES (comma-separated package names, empty by default)
// and opening an app falls back to its store page.
#include <string>
#include <string_view>
#include <vector>

namespace OVFramework::Utilities {

class PackageManager {
 public:
  // Read once and cached for the run.
  static const std::vector<std::string>& InstalledBundles();
  static bool IsPackageInstalled(std::string_view bundleId);
  // Ids that are not package names (they come from a downloaded manifest) are refused with a warning.
  static void OpenApp(std::string_view bundleId);

  // Letters, digits and '_' in at least two dot-separated parts, each starting with a letter.
  static bool IsValidPackageName(std::string_view name);
  // The store page opened when the app itself cannot be.
  static std::string StoreLink(std::string_view bundleId);
};

class AndroidSystemInfo {
 public:
  // The Android API level; 0 off Android.
  static int SDK_VERSION() { return 0; }
};

}  // namespace OVFramework::Utilities
