#pragma once
// The per-user folder where the game keeps preferences, saves and caches:
// $XDG_DATA_HOME/vardosk, else $HOME/.local/share/vardosk, unless overridden (--data-dir, tests).
#include <filesystem>
#include <memory>
#include <string>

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

  // Whether the folder can hold the game's files: it exists (created if needed) as a folder and a file
  // can be made in it. Empty when usable, else why not, in a few words.
  static std::string Check();

  // Without a usable folder the game plays without saving: writes into it are skipped without an error
  // each. The skipping writes still report failure to their callers.
  static void SetWritesDisabled(bool disabled);
  static bool WritesDisabled();
  // Whether `path` lies in a folder whose writes are disabled.
  static bool IsWriteDisabled(const std::filesystem::path& path);
};

// An exclusive hold on a data folder for as long as it lives, so two copies of the game never share
// one folder's files. Advisory (flock on a lock file in the folder): only other holders are kept out.
class DataFolderLock {
 public:
  static constexpr const char* kHeld = "held by another process";
  // Null when another process holds the folder (`error` is kHeld) or the lock file cannot be made.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string* error);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd(fd) {}
  int fd;
};

}  // namespace engine
