#pragma once
// PNG and JPEG in memory for downloaded pictures: dimensions are checked from the header before any
// pixel is decoded, so a small file cannot ask for a huge allocation.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::ImageCodec {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // top row first, 4 bytes per pixel
};

struct Limits {
  std::size_t maxBytes = 4u << 20;
  int maxWidth = 2048;
  int maxHeight = 2048;
};

// nullopt with `error` set for anything that is not a PNG or JPEG within the limits.
std::optional<Image> Decode(std::span<const std::uint8_t> bytes, const Limits& limits, std::string& error);
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image);
std::optional<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality = 90);

}  // namespace engine::ImageCodec
