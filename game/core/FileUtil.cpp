/*
 * Saves and loads whole files, encoding or decoding textures on the way. Both saves end in the
 * byte version, which checks the path, creates the folder and then writes. GetTexture likewise
 * builds on GetBinary, and callers learn of a failure from a false or null result.
 */
#include "game/core/FileUtil.h"

#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "game/core/FileSystemFinder.h"

namespace OVFramework::Utilities {

namespace fs = std::filesystem;

namespace {

bool InsideDataFolder(const fs::path& file) {
  fs::path root = fs::absolute(FileSystemFinder::GetFilePath()).lexically_normal();
  fs::path target = fs::absolute(file).lexically_normal();
  // With a root of /data, the file /data/a/../../etc normalises to /etc, whose relative form
  // starts with ".." and is refused.
  fs::path relative = target.lexically_relative(root);
  // An empty result means that no relative form exists, as with another drive; "." is the folder
  // itself, not a file in it.
  if (relative.empty() || relative == ".") return false;
  return *relative.begin() != "..";
}

}  // namespace

bool FileUtil::SaveTo(std::span<const std::uint8_t> bytes, const fs::path& file) {
  // Checked before CreateFolders, so that a refused path does not leave new folders behind.
  if (file.empty() || !InsideDataFolder(file)) {
    engine::Log::Error("Save file exception: {}", "path outside the data folder refused");
    return false;
  }
  if (!engine::Files::CreateFolders(file.parent_path())) {
    engine::Log::Error("Save file exception: {}", "could not create the folder");
    return false;
  }
  if (!engine::Files::WriteAtomic(file, bytes)) {
    engine::Log::Error("Save file exception: {}", "could not write the file");
    return false;
  }
  return true;
}

bool FileUtil::SaveTo(const engine::Texture* image, const fs::path& file) {
  if (!image || file.empty()) {
    engine::Log::Info("FileUtil.SaveTo: no image or no file name");
    return false;
  }
  std::vector<std::uint8_t> bytes = IsJpegName(file.string()) ? image->EncodeToJPG() : image->EncodeToPNG();
  // Stopping here keeps a failed encoding from replacing an existing file with an empty one.
  if (bytes.empty()) {
    engine::Log::Error("Save file exception: {}", "the image could not be encoded");
    return false;
  }
  return SaveTo(bytes, file);
}

std::string FileUtil::GetFileExtension(std::string_view file) {
  // Cutting at the last slash first keeps dots in folder names out of the search: "v1.2/readme"
  // has no extension.
  std::size_t slash = file.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return std::string();
  return std::string(name.substr(dot + 1));
}

// Trailing slashes go first, so "a/b/" gives "b"; a lone "/" is kept by the size test and gives
// empty text.
std::string FileUtil::GetDirectory(std::string_view file) {
  while (file.size() > 1 && file.back() == '/') file.remove_suffix(1);
  std::size_t slash = file.find_last_of('/');
  return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

std::optional<std::vector<std::uint8_t>> FileUtil::GetBinary(const fs::path& file) {
  if (file.empty()) return std::nullopt;
  std::error_code error;
  // The error_code overload turns a failed query into false instead of an exception.
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  auto bytes = engine::Files::ReadAllBytes(file);
  if (!bytes) engine::Log::Info("read file error: {}", "could not read the file");
  return bytes;
}

std::unique_ptr<engine::Texture> FileUtil::GetTexture(const fs::path& file) {
  auto bytes = GetBinary(file);
  if (!bytes || bytes->empty()) return nullptr;
  auto texture = std::make_unique<engine::Texture>();
  std::string error;
  if (!texture->LoadImage(bytes->data(), bytes->size(), error)) return nullptr;
  engine::Log::Info("file:{},texture size:({},{})", file.string(), texture->Width(), texture->Height());
  return texture;
}

bool FileUtil::IsJpegName(std::string_view file) {
  std::string ext = GetFileExtension(file);
  // Setting bit 0x20 folds ASCII capitals, so 'J' (0x4A) becomes 'j' (0x6A); the length test
  // excludes "jpeg".
  return ext.size() == 3 && (ext[0] | 0x20) == 'j' && (ext[1] | 0x20) == 'p' && (ext[2] | 0x20) == 'g';
}

}  // namespace OVFramework::Utilities
