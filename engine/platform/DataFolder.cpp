#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
  fs::path disabled;  // the folder whose writes are skipped, or empty
};

// Creates the folder itself owner-only: it holds the login id and the save.
void CreateFolder(const fs::path& folder, std::error_code& error) {
  if (fs::exists(folder, error) || error) return;
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
  if (error) return;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    error = std::error_code(errno, std::generic_category());
}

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
  CreateFolder(folder, error);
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

std::string DataFolder::Check() {
  State& state = GetState();
  fs::path folder;
  {
    std::lock_guard lock(state.mutex);
    folder = state.override.empty() ? DefaultPath() : state.override;
    // The caller reports the problem; Path() need not log it again.
    state.reported = folder;
  }
  std::error_code error;
  CreateFolder(folder, error);
  if (!fs::is_directory(folder, error))
    return fs::exists(folder, error) ? "it is not a folder" : "it cannot be created";
  {
    std::lock_guard lock(state.mutex);
    state.created = folder;
  }
  // Root passes every permission test, so try the real thing: make a file and remove it.
  std::string probe = (folder / ".probe-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::error_code(errno, std::generic_category()).message();
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

void DataFolder::SetWritesDisabled(bool disabled) {
  fs::path folder = disabled ? Path() : fs::path();
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.disabled = folder;
}

bool DataFolder::WritesDisabled() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  return !state.disabled.empty();
}

bool DataFolder::IsWriteDisabled(const fs::path& path) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  if (state.disabled.empty()) return false;
  std::error_code error;
  fs::path absolute = fs::absolute(path, error).lexically_normal();
  auto [end, _] =
      std::mismatch(state.disabled.begin(), state.disabled.end(), absolute.begin(), absolute.end());
  return end == state.disabled.end();
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder, std::string* error) {
  fs::path file = folder / ".lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = std::error_code(errno, std::generic_category()).message();
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (error)
      *error = errno == EWOULDBLOCK ? kHeld : std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd); }

}  // namespace engine
