#pragma once
// The save document and its file: "FSD1", a check word (CRC-32 of the stored payload XOR a mask from the
// key), a cipher flag, then the RC4-enciphered version and root object. Written through ".tmp" with the
// previous good file kept as ".bkp"; read from ".bkp" when the main file is missing or unusable.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/DateTime.h"
#include "game/core/SaveObject.h"

namespace OVFramework::Core {

class BinaryWriter;

class SaveDocument {
 public:
  using Key = std::span<const std::uint8_t>;  // empty: written without cipher, read without key

  static constexpr std::array<std::uint8_t, 4> BinaryTag = {0x46, 0x53, 0x44, 0x31};  // "FSD1"
  static constexpr std::string_view BackupExtension = ".bkp";
  static constexpr int UndefinedVersion = 0;
  static constexpr std::size_t HeaderSize = 9;
  // Larger files are not read at all: no save comes near this, and reading one whole would be the
  // simplest way for a planted file to exhaust memory.
  static constexpr std::uintmax_t MaxFileSize = 64ull * 1024 * 1024;

  SaveDocument();
  explicit SaveDocument(int version);
  SaveDocument(int version, std::unique_ptr<SaveObject> root);
  explicit SaveDocument(std::unique_ptr<SaveObject> root);

  int Version() const { return version; }
  void SetVersion(int value) { version = value; }
  SaveObject& Root() { return *root; }
  const SaveObject& Root() const { return *root; }

  // savePath + ".bin".
  // With `error`, a failure is described there instead of logged (the caller reports it).
  bool Save(const std::filesystem::path& savePath, Key key, std::string* error = nullptr) const;
  static std::unique_ptr<SaveDocument> Load(const std::filesystem::path& savePath);
  static std::unique_ptr<SaveDocument> Load(const std::filesystem::path& savePath, Key key);

  // Never throw. A failed write logs "Error writing savegame:" and returns false, leaving the previous
  // files as they were; so does a failed folder sync after the renames, though the new file is then in
  // place (and may not survive a power cut). A folder at the file's, the backup's or the temporary path
  // is renamed aside untouched (said once), or written around when it cannot be (said once a run).
  // Null means that neither the file nor its backup could be read.
  bool SaveToBinary(const std::filesystem::path& filePath, Key key, std::string* error = nullptr) const;
  static std::unique_ptr<SaveDocument> LoadFromBinary(const std::filesystem::path& filePath, Key key);

  // The file system's creation time of savePath + ".bin"; 1601-01-01 UTC when there is no such file.
  static DateTime GetCreationDateUtc(const std::filesystem::path& savePath);

  // The whole file's bytes, and the reverse. FromFileBytes gives null for a wrong tag or check word, or an
  // enciphered file without a key, and throws SaveFormatError for a payload that cannot be decoded.
  std::vector<std::uint8_t> ToFileBytes(Key key) const;
  static std::unique_ptr<SaveDocument> FromFileBytes(std::span<const std::uint8_t> bytes, Key key);

  // Version and root without header or cipher. Empty bytes give a new empty document; malformed bytes
  // throw SaveFormatError.
  std::vector<std::uint8_t> ToRawBytes() const;
  static std::unique_ptr<SaveDocument> FormRawBytes(std::span<const std::uint8_t> bytes);

  // The raw form gzipped, in Base64. The reader gives null, with a warning, for anything it cannot read.
  std::string ToCompressedBase64String() const;
  static std::unique_ptr<SaveDocument> FromCompressedBase64String(std::string_view text);

 private:
  // One file, no fallback: null or SaveFormatError as FromFileBytes.
  static std::unique_ptr<SaveDocument> ReadOne(const std::filesystem::path& file, Key key);
  void WritePayload(BinaryWriter& writer) const;
  static std::unique_ptr<SaveDocument> ReadPayload(std::span<const std::uint8_t> payload);

  int version = UndefinedVersion;
  std::unique_ptr<SaveObject> root;
};

}  // namespace OVFramework::Core
