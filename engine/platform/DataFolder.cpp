#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "vardosk";

struct State {
  std::mutex mutex;
  fs::path override;
  fs::path created;   // last path known to exist, so repeated calls skip the filesystem
  fs::path reported;  // last path whose creation failure was logged, so a broken folder logs once
};

State& GetState() {
  static State state;
  return state;
}

// Environment values that are unset or empty count as absent.
const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

fs::path DataFolder::DefaultPath() {
  if (const char* xdg = Env("XDG_DATA_HOME")) {
    // Relative values are invalid under the XDG rules and must be ignored.
    if (fs::path(xdg).is_absolute()) return fs::path(xdg) / kFolderName;
  }
  if (const char* home = Env("HOME")) return fs::path(home) / ".local" / "share" / kFolderName;
  std::error_code error;
  fs::path temp = fs::temp_directory_path(error);
  if (error) temp = "/tmp";
  Log::Error("Neither XDG_DATA_HOME nor HOME is set; keeping data in {}, which may not survive a reboot",
             (temp / kFolderName).string());
  return temp / kFolderName;
}

fs::path DataFolder::Path() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  fs::path folder = state.override.empty() ? DefaultPath() : state.override;
  if (folder == state.created) return folder;

  std::error_code error;
  fs::create_directories(folder, error);
  if (!error && !fs::is_directory(folder, error) && !error)
    error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    if (folder != state.reported) {
      Log::Error("Cannot create the data folder {}: {}; preferences and saves will not be kept",
                 folder.string(), error.message());
      state.reported = folder;
    }
    return folder;
  }
  state.created = folder;
  state.reported.clear();
  return folder;
}

void DataFolder::SetOverride(const fs::path& path) {
  fs::path absolute;
  if (!path.empty()) {
    std::error_code error;
    absolute = fs::absolute(path, error);
    if (error) absolute = path;
    absolute = absolute.lexically_normal();
    // "dir/" and "dir" are the same folder; keep one spelling so paths built from it compare equal.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  }
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.override = absolute;
  // The folder may have been removed since; check again on the next Path().
  state.created.clear();
}

}  // namespace engine
