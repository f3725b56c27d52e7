#include "game/core/SaveDocument.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gzip.h"
#include "game/core/BinaryReader.h"
#include "game/core/BinaryWriter.h"
#include "game/core/KeyStore.h"
#include "game/core/SaveFormatError.h"
#include "game/core/SaveStream.h"

namespace OVFramework::Core {

namespace fs = std::filesystem;

namespace {

std::uint32_t KeyMask(SaveDocument::Key key) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < 4 && i < key.size(); ++i) mask |= static_cast<std::uint32_t>(key[i]) << (8 * i);
  return mask;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

bool IsBackup(const fs::path& path) { return path.extension() == SaveDocument::BackupExtension; }

bool PathExists(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A folder, pipe or device at one of the save's own paths: no write can go there. Links are left to
// the writes as they are (they follow or replace them).
bool IsInTheWay(const fs::path& path) {
  std::error_code error;
  fs::file_type type = fs::symlink_status(path, error).type();
  return type != fs::file_type::not_found && type != fs::file_type::none && type != fs::file_type::regular &&
         type != fs::file_type::symlink && type != fs::file_type::unknown;
}

const char* KindOf(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error)) ? "folder" : "non-file entry";
}

// Free names tried beside a path that is in the way; bounded so a crowded folder cannot stall a save.
constexpr int kAsideNames = 10;

// Renames what is in the way to a free name beside it, with nothing inside it touched.
std::optional<fs::path> MoveAside(const fs::path& path) {
  engine::Files::QuietErrors quiet;  // a failure here is reported by the caller, once
  for (int i = 1; i <= kAsideNames; ++i) {
    fs::path to =
        WithSuffix(path, i == 1 ? std::string(".moved-aside") : ".moved-aside-" + std::to_string(i));
    std::error_code error;
    if (fs::symlink_status(to, error).type() != fs::file_type::not_found) continue;
    if (engine::Files::Rename(path, to)) return to;
    return std::nullopt;
  }
  return std::nullopt;
}

// Writing around an entry that stays in the way repeats on every save; the player hears of it once a run.
void WarnOnce(const fs::path& path, const std::string& message) {
  static std::mutex mutex;
  static std::set<fs::path> reported;
  std::lock_guard lock(mutex);
  if (reported.insert(path).second) engine::Log::Warning("{}", message);
}

// No path left to write: the reason itself tells the player what to do, so it is reported as it is.
struct BlockedSave : SaveFormatError {
  using SaveFormatError::SaveFormatError;
};

// True when the path is free for the save (or holds one of its files). What is in the way is moved
// aside; when it cannot be, `aroundIt` says how the save carries on without that path.
bool ClearForSave(const fs::path& path, std::string_view aroundIt) {
  if (!IsInTheWay(path)) return true;
  const std::string name = path.filename().string();
  const std::string folder = path.parent_path().string();
  if (auto aside = MoveAside(path)) {
    engine::Log::Warning(
        "A {} named {} in {} was in the way of the save; it was renamed to {} with its contents "
        "untouched. Look inside it and delete it if it holds nothing you need.",
        KindOf(*aside), name, folder, aside->filename().string());
    return true;
  }
  WarnOnce(path, fmt::format("A {} named {} in {} is in the way of the save and could not be renamed; "
                             "the game saves {}. Move it out of that folder to save as usual again.",
                             KindOf(path), name, folder, aroundIt));
  return false;
}

}  // namespace

SaveDocument::SaveDocument() : root(std::make_unique<SaveObject>()) {}
SaveDocument::SaveDocument(int version) : version(version), root(std::make_unique<SaveObject>()) {}
SaveDocument::SaveDocument(int version, std::unique_ptr<SaveObject> root)
    : version(version), root(root ? std::move(root) : std::make_unique<SaveObject>()) {}
SaveDocument::SaveDocument(std::unique_ptr<SaveObject> root)
    : SaveDocument(UndefinedVersion, std::move(root)) {}

void SaveDocument::WritePayload(BinaryWriter& writer) const {
  writer.WriteInt32(version);
  KeyStore keys;
  root->WriteBinary(writer, &keys);
}

std::unique_ptr<SaveDocument> SaveDocument::ReadPayload(std::span<const std::uint8_t> payload) {
  BinaryReader reader(payload);
  auto document = std::make_unique<SaveDocument>(reader.ReadInt32());
  KeyStore keys;
  document->root->ReadBinary(reader, &keys);
  return document;
}

std::vector<std::uint8_t> SaveDocument::ToFileBytes(Key key) const {
  BinaryWriter writer;
  writer.WriteBytes(BinaryTag);
  writer.WriteInt32(0);  // the check word, filled in below
  writer.WriteByte(key.empty() ? 0 : 1);
  WritePayload(writer);
  std::vector<std::uint8_t> file = writer.TakeBytes();
  SaveStream stream(key);
  stream.Write(std::span(file).subspan(HeaderSize));
  std::uint32_t check = stream.Crc() ^ KeyMask(key);
  std::memcpy(file.data() + 4, &check, 4);
  return file;
}

std::unique_ptr<SaveDocument> SaveDocument::FromFileBytes(std::span<const std::uint8_t> bytes, Key key) {
  if (bytes.size() < 4 || !std::equal(BinaryTag.begin(), BinaryTag.end(), bytes.begin())) return nullptr;
  if (bytes.size() < HeaderSize) return nullptr;
  std::uint32_t check;
  std::memcpy(&check, bytes.data() + 4, 4);
  bool enciphered = bytes[8] == 1;
  if (enciphered && key.empty()) return nullptr;
  Key used = enciphered ? key : Key();
  std::vector<std::uint8_t> payload(bytes.begin() + HeaderSize, bytes.end());
  SaveStream stream(used);
  stream.Read(payload);
  if (stream.Crc() != (check ^ KeyMask(used))) return nullptr;
  return ReadPayload(payload);
}

std::unique_ptr<SaveDocument> SaveDocument::ReadOne(const fs::path& file, Key key) {
  std::error_code error;
  auto size = fs::file_size(file, error);
  if (error) return nullptr;
  if (size > MaxFileSize) {
    engine::Log::Warning("Save file {} is too large to be a save ({} bytes)", file.string(), size);
    return nullptr;
  }
  auto bytes = engine::Files::ReadAllBytes(file);
  if (!bytes) return nullptr;
  return FromFileBytes(*bytes, key);
}

bool SaveDocument::Save(const fs::path& savePath, Key key, std::string* error) const {
  return SaveToBinary(WithSuffix(savePath, ".bin"), key, error);
}

std::unique_ptr<SaveDocument> SaveDocument::Load(const fs::path& savePath) { return Load(savePath, Key()); }

std::unique_ptr<SaveDocument> SaveDocument::Load(const fs::path& savePath, Key key) {
  return LoadFromBinary(WithSuffix(savePath, ".bin"), key);
}

bool SaveDocument::SaveToBinary(const fs::path& filePath, Key key, std::string* error) const {
  // A caller that reports the failure itself gets the file layer's reason too, and no log lines.
  std::optional<engine::Files::QuietErrors> quiet;
  if (error) quiet.emplace();
  const fs::path temp = WithSuffix(filePath, ".tmp");
  const fs::path backup = WithSuffix(filePath, BackupExtension);
  const fs::path folder = filePath.has_parent_path() ? filePath.parent_path() : fs::path(".");
  try {
    std::vector<std::uint8_t> bytes = ToFileBytes(key);
    // The reader refuses larger files; writing one would only lose the save.
    if (bytes.size() > MaxFileSize) throw SaveFormatError("save document too large");
    // A folder at one of the three paths (made by hand or by a tool) would stop every save: it is moved
    // aside, or written around so the progress still reaches the disk. Nothing in it is ever removed.
    fs::path written = temp;
    if (!ClearForSave(temp, "through another temporary file")) {
      written = WithSuffix(filePath, ".new");
      if (IsInTheWay(written))
        throw BlockedSave("folders at " + temp.string() + " and " + written.string() +
                          " are in the way; move them out of " + folder.string() + " to save again");
    }
    const bool mainFree = ClearForSave(filePath, "into its backup file, which the game reads in its place");
    const bool backupFree = ClearForSave(backup, "without keeping the previous save as a backup");
    if (!mainFree && !backupFree)
      throw BlockedSave("folders at " + filePath.string() + " and " + backup.string() +
                        " are in the way; move them out of " + folder.string() + " to save again");
    // The temporary file is complete and on disk before anything else is touched, so a full disk or a
    // crash here leaves the main file and its backup as they were.
    if (!engine::Files::WriteDurable(written, bytes)) {
      // A partial file would only hold space on a full disk; anything else at that path is not ours.
      if (PathExists(written)) engine::Files::Delete(written);
      throw SaveFormatError("could not write " + written.string());
    }
    // With the main path blocked, the backup (which the reader takes instead) holds the newest save.
    const fs::path target = mainFree ? filePath : backup;
    if (mainFree && backupFree && PathExists(filePath)) {
      // Only a main file that still reads back may take the backup's place; a damaged one is simply
      // replaced, so the good backup survives.
      bool mainIsGood = false;
      try {
        mainIsGood = ReadOne(filePath, key) != nullptr;
      } catch (const std::exception&) {
        mainIsGood = false;
      }
      if (mainIsGood) {
        if (!engine::Files::Rename(filePath, backup)) throw SaveFormatError("could not keep the backup");
      } else {
        if (PathExists(backup))
          engine::Log::Warning("Replacing an unreadable save file; its backup is kept");
        else
          engine::Log::Warning("Replacing an unreadable save file; there is no backup of it");
      }
    }
    // Between the two renames the main file is missing, and reading takes the backup, which holds the
    // previous document. The folder sync makes both renames durable at once.
    if (!engine::Files::Rename(written, target))
      throw SaveFormatError("could not replace " + target.string());
    if (!engine::Files::SyncFolder(folder))
      throw SaveFormatError("saved, but the folder could not be synced: a power cut may undo the save");
    return true;
  } catch (const std::exception& e) {
    std::string reason = e.what();
    if (error) {
      const std::string& detail = engine::Files::LastError();
      *error = detail.empty() || dynamic_cast<const BlockedSave*>(&e) ? reason : detail;
    } else {
      engine::Log::Error("Error writing savegame: {}", reason);
    }
    return false;
  }
}

std::unique_ptr<SaveDocument> SaveDocument::LoadFromBinary(const fs::path& filePath, Key key) {
  const bool isBackup = IsBackup(filePath);
  auto fallback = [&]() -> std::unique_ptr<SaveDocument> {
    if (isBackup) return nullptr;
    return LoadFromBinary(WithSuffix(filePath, BackupExtension), key);
  };
  if (!PathExists(filePath)) return fallback();
  try {
    if (auto document = ReadOne(filePath, key)) return document;
    engine::Log::Warning("Save file {} failed its checks", filePath.filename().string());
  } catch (const std::exception& e) {
    // Passed its checks but does not decode: as unusable as a damaged one.
    engine::Log::Warning("Save file {} could not be decoded: {}", filePath.filename().string(), e.what());
  }
  return fallback();
}

DateTime SaveDocument::GetCreationDateUtc(const fs::path& savePath) {
  constexpr std::int64_t kFileTimeEpochTicks = 504'911'232'000'000'000;  // 1601-01-01
  fs::path file = WithSuffix(savePath, ".bin");
  if (!PathExists(file)) return DateTime(kFileTimeEpochTicks, DateTimeKind::Utc);
  auto created = engine::Files::CreationTime(file);
  if (!created) return DateTime(kFileTimeEpochTicks, DateTimeKind::Utc);
  auto since = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
      created->time_since_epoch());
  auto date = DateTime::TryFromTicks(DateTime::UnixEpochTicks + since.count(), DateTimeKind::Utc);
  return date ? *date : DateTime(kFileTimeEpochTicks, DateTimeKind::Utc);
}

std::vector<std::uint8_t> SaveDocument::ToRawBytes() const {
  BinaryWriter writer;
  WritePayload(writer);
  return writer.TakeBytes();
}

std::unique_ptr<SaveDocument> SaveDocument::FormRawBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::make_unique<SaveDocument>();
  return ReadPayload(bytes);
}

std::string SaveDocument::ToCompressedBase64String() const {
  auto compressed = engine::Gzip::Compress(ToRawBytes());
  if (!compressed) return std::string();
  return engine::Base64::Encode(*compressed);
}

std::unique_ptr<SaveDocument> SaveDocument::FromCompressedBase64String(std::string_view text) {
  if (text.empty()) return nullptr;
  try {
    auto bytes = engine::Base64::Decode(text);
    if (!bytes) throw SaveFormatError("not Base64");
    auto raw = engine::Gzip::Decompress(*bytes);
    if (!raw) throw SaveFormatError("not gzip data");
    return FormRawBytes(*raw);
  } catch (const std::exception& e) {
    engine::Log::Warning("Reading data from compress exception: {}", e.what());
    return nullptr;
  }
}

}  // namespace OVFramework::Core
