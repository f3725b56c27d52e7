#pragma once
// Whole binary files for the download caches. Paths are built from downloaded data, so writes are only
// allowed inside the persistent data folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture;
}  // namespace engine

namespace OVFramework::Utilities {

class FileUtil {
 public:
  // Creates the folder when missing and replaces the file's content. Failures, and files outside the
  // persistent data folder, are logged as "Save file exception:" and leave nothing written.
  static bool SaveTo(std::span<const std::uint8_t> bytes, const std::filesystem::path& file);
  // Encodes the image as JPEG when the name ends in "jpg" (any case), else as PNG, and saves it. Without an
  // image or a name it only logs that the arguments are wrong.
  static bool SaveTo(const engine::Texture* image, const std::filesystem::path& file);
  // The text after the last "." of the file name; empty for an empty name or one without a dot.
  static std::string GetFileExtension(std::string_view file);
  // The last component of the path.
  static std::string GetDirectory(std::string_view file);
  // Null for an empty name or a missing file; a read error is logged as "read file error:".
  static std::optional<std::vector<std::uint8_t>> GetBinary(const std::filesystem::path& file);
  // The file decoded as a PNG or JPEG image; null when there are no bytes or they do not decode.
  static std::unique_ptr<engine::Texture> GetTexture(const std::filesystem::path& file);
  // Whether the image codec should write JPEG: an extension of "jpg" in any case.
  static bool IsJpegName(std::string_view file);
};

}  // namespace OVFramework::Utilities
