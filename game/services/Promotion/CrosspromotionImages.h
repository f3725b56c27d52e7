#pragma once
// Images of promoted apps: bounded decode of downloaded or stored bytes into textures, and encoding for
// the persistent copies.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace OVFramework::Services::Promotion {

class CrosspromotionImages {
 public:
  static constexpr std::size_t MaxBytes = 2u << 20;
  static constexpr int MaxSide = 2048;

  // Null with `error` set for anything that is not a PNG or JPEG within the bounds.
  static std::shared_ptr<engine::Texture> Decode(std::span<const std::uint8_t> bytes, std::string& error);
  // Reads and decodes a file; null (with `error`) when it is missing, too large or not an image.
  static std::shared_ptr<engine::Texture> Read(const std::filesystem::path& file, std::string& error);
  static std::optional<std::vector<std::uint8_t>> Encode(const engine::Texture& image, bool jpeg);
};

}  // namespace OVFramework::Services::Promotion
