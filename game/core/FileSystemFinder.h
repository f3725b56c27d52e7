/*
 * Names three subfolders of the persistent data folder. The calls only join paths, so creating a
 * subfolder is left to the code that writes there.
 */
#pragma once
#include <filesystem>

namespace OVFramework::Utilities {

class FileSystemFinder {
 public:
  // The persistent data folder.
  static std::filesystem::path GetFilePath();
  static std::filesystem::path InternalDataPath() { return GetFilePath() / "internalData"; }
  static std::filesystem::path ExternalDataPath() { return GetFilePath() / "externalData"; }
  static std::filesystem::path TraditionalDataPath() { return GetFilePath() / "traditionalData"; }
};

}  // namespace OVFramework::Utilities
