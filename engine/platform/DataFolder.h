#pragma once
// The per-user folder where the game keeps preferences, saves and caches:
// $XDG_DATA_HOME/vardosk, else $HOME/.local/share/vardosk, unless overridden (--data-dir, tests).
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  // The folder, created on first use. When it cannot be created the error is logged and the path is
  // still returned, so later reads and writes fail with their own logged errors instead of landing
  // somewhere unexpected. Safe to call from any thread.
  static std::filesystem::path Path();

  // Replaces the default location; a relative path is taken from the current folder at the time of the
  // call. An empty path restores the default.
  static void SetOverride(const std::filesystem::path& path);

  // The default location from the environment, without the override and without creating anything.
  static std::filesystem::path DefaultPath();
};

}  // namespace engine
