#include "engine/platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine::Files {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

thread_local std::string lastError;
thread_local bool quiet = false;

// Every failure is kept as this thread's last error, and logged unless a QuietErrors is in effect.
template <class... Args>
void Report(fmt::format_string<Args...> format, Args&&... args) {
  lastError = fmt::format(format, std::forward<Args>(args)...);
  if (!quiet) Log::Error("{}", lastError);
}

// The data folder holds the login id and the save: nobody else needs to read them.
constexpr mode_t kFileMode = 0600;

// A temp name of this process alone, so two writers of one file never share (or delete) a temp.
fs::path TempFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += fmt::format(".{}-{}.tmp", ::getpid(), counter.fetch_add(1));
  return temp;
}

// The pid in a temp name of TempFor's form ("<file>.<pid>-<n>.tmp"), or 0 for any other name.
pid_t PidOfTemp(std::string_view name, std::string_view file) {
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() <= file.size() + 1 + kEnd.size() || name.substr(0, file.size()) != file ||
      name[file.size()] != '.' || name.substr(name.size() - kEnd.size()) != kEnd)
    return 0;
  std::string_view middle = name.substr(file.size() + 1, name.size() - file.size() - 1 - kEnd.size());
  std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size()) return 0;
  auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1))) return 0;
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(middle.data(), middle.data() + dash, pid);
  return ec == std::errc() && end == middle.data() + dash ? pid : 0;
}

// A process killed between creating its temp and the rename leaves the temp behind; every crash would
// add one. Before a run's first write of a file, such temps of processes that are gone are removed.
// Anything else beside the file (another name, a folder, a live process's temp) is left alone.
void RemoveStaleTemps(const fs::path& path) {
  static std::mutex mutex;
  static std::set<fs::path> swept;
  {
    std::lock_guard lock(mutex);
    if (!swept.insert(path).second) return;
  }
  const std::string file = path.filename().string();
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::vector<fs::path> stale;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    pid_t pid = PidOfTemp(it->path().filename().string(), file);
    if (pid <= 0 || pid == ::getpid()) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask about
    stale.push_back(it->path());
  }
  for (const auto& temp : stale) ::unlink(temp.c_str());
}

// Closes on scope exit unless released; close errors matter only on the write path, which checks them.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd; }
  bool Valid() const { return fd >= 0; }
  // Closes now and reports the result, so a delayed write error (NFS, quota) is not lost.
  int Close() {
    int result = ::close(fd);
    fd = -1;
    return result;
  }

 private:
  int fd;
};

template <class Container>
std::optional<Container> ReadInto(const fs::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) {
    Report("Could not read {}: {}", path.string(), ErrnoText(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      Report("Could not read {}: it is a folder", path.string());
      return std::nullopt;
    }
  }
  Container contents;
  // The size is only a hint: files under /proc report 0, and a file may grow while being read.
  if (info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      Report("Could not read {}: {}", path.string(), ErrnoText(errno));
      return std::nullopt;
    }
    contents.insert(contents.end(), buffer, buffer + got);
  }
  return contents;
}

// Writes every byte, retrying short writes and interruptions. Returns 0 or the errno of the failure.
int WriteFully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return 0;
}

bool WriteAllImpl(const fs::path& path, const char* data, std::size_t size) {
  if (DataFolder::IsWriteDisabled(path)) return false;  // playing without saving: said once at start
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode));
  if (!file.Valid()) {
    Report("Could not write {}: {}", path.string(), ErrnoText(errno));
    return false;
  }
  int error = WriteFully(file.Get(), data, size);
  if (error == 0 && file.Close() != 0) error = errno;
  if (error != 0) {
    Report("Could not write {}: {}", path.string(), ErrnoText(error));
    return false;
  }
  return true;
}

// fsync on the folder makes the rename itself durable. Filesystems that cannot sync a folder say so with
// EINVAL; there is nothing more to do on those.
int SyncFolderErrno(const fs::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) return errno;
  if (::fsync(dir.Get()) != 0 && errno != EINVAL && errno != ENOTSUP) return errno;
  return 0;
}

bool WriteAtomicImpl(const fs::path& path, const char* data, std::size_t size) {
  if (DataFolder::IsWriteDisabled(path)) return false;  // playing without saving: said once at start
  RemoveStaleTemps(path);
  fs::path temp = TempFor(path);
  FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode));
  if (!file.Valid()) {
    // Whatever sits at the temp path (if anything) is not ours, so it is left alone.
    Report("Could not write {}: cannot create {}: {}", path.string(), temp.string(), ErrnoText(errno));
    return false;
  }
  const char* step = "write";
  int error = WriteFully(file.Get(), data, size);
  if (error == 0) {
    step = "sync";
    if (::fsync(file.Get()) != 0) error = errno;
  }
  if (error == 0) {
    step = "close";
    if (file.Close() != 0) error = errno;
  }
  if (error == 0) {
    step = "replace";
    if (::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  }
  if (error != 0) {
    Report("Could not write {}: {} of {} failed: {}; the previous file is unchanged", path.string(), step,
           temp.string(), ErrnoText(error));
    ::unlink(temp.c_str());
    return false;
  }
  fs::path folder = path.parent_path();
  error = SyncFolderErrno(folder.empty() ? fs::path(".") : folder);
  if (error != 0) {
    Report("Wrote {} but could not sync its folder: {}; the new contents may not survive a power cut",
           path.string(), ErrnoText(error));
    return false;
  }
  return true;
}

const char* AsChars(std::span<const std::uint8_t> bytes) {
  return reinterpret_cast<const char*>(bytes.data());
}

// Outside input may hold control bytes; keep the log line printable.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::chrono::system_clock::time_point ToTimePoint(std::int64_t seconds, std::int64_t nanoseconds) {
  auto sinceEpoch = std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

}  // namespace

const std::string& LastError() { return lastError; }

QuietErrors::QuietErrors() : previous(quiet) {
  quiet = true;
  lastError.clear();
}
QuietErrors::~QuietErrors() { quiet = previous; }

std::optional<std::string> ReadAll(const fs::path& path) { return ReadInto<std::string>(path); }

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const fs::path& path) {
  return ReadInto<std::vector<std::uint8_t>>(path);
}

bool WriteAll(const fs::path& path, std::string_view bytes) {
  return WriteAllImpl(path, bytes.data(), bytes.size());
}

bool WriteAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return WriteAllImpl(path, AsChars(bytes), bytes.size());
}

bool WriteDurableImpl(const fs::path& path, const char* data, std::size_t size) {
  if (DataFolder::IsWriteDisabled(path)) return false;  // playing without saving: said once at start
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode));
  if (!file.Valid()) {
    Report("Could not write {}: {}", path.string(), ErrnoText(errno));
    return false;
  }
  const char* step = "write";
  int error = WriteFully(file.Get(), data, size);
  if (error == 0) {
    step = "sync";
    if (::fsync(file.Get()) != 0) error = errno;
  }
  if (error == 0) {
    step = "close";
    if (file.Close() != 0) error = errno;
  }
  if (error != 0) {
    Report("Could not write {}: {} failed: {}", path.string(), step, ErrnoText(error));
    return false;
  }
  return true;
}

bool WriteDurable(const fs::path& path, std::string_view bytes) {
  return WriteDurableImpl(path, bytes.data(), bytes.size());
}

bool WriteDurable(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return WriteDurableImpl(path, AsChars(bytes), bytes.size());
}

bool SyncFolder(const fs::path& folder) {
  int error = SyncFolderErrno(folder.empty() ? fs::path(".") : folder);
  if (error != 0) {
    Report("Could not sync folder {}: {}", folder.string(), ErrnoText(error));
    return false;
  }
  return true;
}

bool WriteAtomic(const fs::path& path, std::string_view bytes) {
  return WriteAtomicImpl(path, bytes.data(), bytes.size());
}

bool WriteAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return WriteAtomicImpl(path, AsChars(bytes), bytes.size());
}

bool Delete(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  if (error) {
    Report("Could not delete {}: {}", path.string(), error.message());
    return false;
  }
  return true;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool CreateFolders(const fs::path& path) {
  if (DataFolder::IsWriteDisabled(path)) return false;
  std::error_code error;
  fs::create_directories(path, error);
  // create_directories reports success when the path already exists as a file.
  if (!error && !fs::is_directory(path, error) && !error) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    Report("Could not create folder {}: {}", path.string(), error.message());
    return false;
  }
  return true;
}

bool Rename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error) {
    Report("Could not rename {} to {}: {}", from.string(), to.string(), error.message());
    return false;
  }
  return true;
}

std::optional<std::chrono::system_clock::time_point> CreationTime(const fs::path& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_MTIME, &info) == 0) {
    if (info.stx_mask & STATX_BTIME) return ToTimePoint(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    return ToTimePoint(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
  }
  if (errno != ENOSYS) {
    Log::Warning("Could not read the creation time of {}: {}", path.string(), ErrnoText(errno));
    return std::nullopt;
  }
  // Kernels before 4.11 have no statx.
  struct stat old {};
  if (::stat(path.c_str(), &old) != 0) {
    Log::Warning("Could not read the creation time of {}: {}", path.string(), ErrnoText(errno));
    return std::nullopt;
  }
  return ToTimePoint(old.st_mtim.tv_sec, old.st_mtim.tv_nsec);
}

std::optional<fs::path> SafeJoin(const fs::path& root, std::string_view relative) {
  auto refuse = [&](const char* reason) -> std::optional<fs::path> {
    Log::Warning("Refused path \"{}\" under {}: {}", Printable(relative), root.string(), reason);
    return std::nullopt;
  };
  if (relative.empty()) return refuse("empty");
  if (relative.find('\0') != std::string_view::npos) return refuse("contains a NUL byte");
  if (relative.front() == '/') return refuse("absolute");

  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return refuse("climbs out of the folder");
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) return refuse("names the folder itself");

  fs::path joined = root;
  for (std::string_view part : parts) joined /= fs::path(std::string(part));
  return joined;
}

}  // namespace engine::Files
