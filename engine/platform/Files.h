#pragma once
// File helpers for the persistent data folder. Every failure is logged and reported through the return
// value; nothing here throws.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Files {

// The last failure this thread reported, as it was (or would have been) logged.
const std::string& LastError();
// While one lives, this thread's failures are kept (LastError, cleared when it starts) but not logged: for
// callers that report a failure themselves, once.
class QuietErrors {
 public:
  QuietErrors();
  ~QuietErrors();
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  bool previous;
};

// Whole file contents, byte for byte (no newline translation). nullopt, with an error logged, when the file
// is missing or cannot be read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);

// Creates or truncates the file and writes the bytes. Not crash safe: use WriteAtomic for anything that
// must survive a power cut.
bool WriteAll(const std::filesystem::path& path, std::string_view bytes);
bool WriteAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Writes `path.tmp` beside the target, syncs it, renames it over the target and syncs the folder, so a
// reader sees either the old or the new contents, never a mix. On failure before the rename the old file
// is untouched and the temp is removed. A failed folder sync after the rename also returns false: the new
// contents are in place but may not be durable yet. The first write of a file in a run also removes
// the temps that killed processes left beside it.
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
bool WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Creates or truncates the file, writes the bytes and flushes them to disk before returning (no
// rename). For callers that rotate files themselves and then call SyncFolder.
bool WriteDurable(const std::filesystem::path& path, std::string_view bytes);
bool WriteDurable(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// Flushes a folder's entries (renames and new files in it) to disk.
bool SyncFolder(const std::filesystem::path& folder);

// Removes a file or an empty folder (never recursive). True when nothing is left at the path, including
// when nothing was there.
bool Delete(const std::filesystem::path& path);

// False on any error (e.g. a parent that cannot be searched), not only when absent.
bool Exists(const std::filesystem::path& path);

// mkdir -p. True when the path is a folder afterwards.
bool CreateFolders(const std::filesystem::path& path);

// Replaces `to` if it exists. Both must be on the same filesystem.
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);

// Birth time when the filesystem records it (statx), otherwise the last modification time.
std::optional<std::chrono::system_clock::time_point> CreationTime(const std::filesystem::path& path);

// Joins a relative path taken from outside input (save names, downloaded manifests) under `root`.
// Refuses, with a warning, anything empty, absolute, containing a NUL byte, climbing above root with
// "..", or naming root itself. Purely lexical: the filesystem is not touched and symlinks are not
// resolved, so root must not contain links that outside input controls.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine::Files
