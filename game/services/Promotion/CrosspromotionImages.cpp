/*
 * Converts between encoded PNG or JPEG bytes and textures. Read checks a file's size, loads it and
 * passes the bytes to Decode, while Encode goes the other way for copies kept on disk. Both
 * directions flip the row order, so a decoded picture that is encoded again stays upright.
 */
#include "game/services/Promotion/CrosspromotionImages.h"

#include <system_error>

#include "engine/platform/Files.h"
#include "engine/sdk/ImageCodec.h"

namespace OVFramework::Services::Promotion {

std::shared_ptr<engine::Texture> CrosspromotionImages::Decode(std::span<const std::uint8_t> bytes,
                                                              std::string& error) {
  // The limits go in with the bytes, so an oversized picture fails in the codec before the pixel
  // buffer below is allocated from its width and height.
  engine::ImageCodec::Limits limits{MaxBytes, MaxSide, MaxSide};
  auto image = engine::ImageCodec::Decode(bytes, limits, error);
  if (!image) return nullptr;
  auto texture = std::make_shared<engine::Texture>(image->width, image->height);
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(image->width) * image->height);
  // The codec gives the top row first; textures keep the bottom row first.
  for (int y = 0; y < image->height; ++y) {
    // With a height of 4, texture row 0 is taken from codec row 3 and texture row 3 from codec row
    // 0; a row is width * 4 bytes of RGBA.
    const std::uint8_t* row =
        image->rgba.data() + static_cast<std::size_t>(image->height - 1 - y) * image->width * 4;
    for (int x = 0; x < image->width; ++x)
      pixels[static_cast<std::size_t>(y) * image->width + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2],
                                                                row[x * 4 + 3]};
  }
  texture->SetPixels32(std::move(pixels));
  texture->Apply();
  return texture;
}

std::shared_ptr<engine::Texture> CrosspromotionImages::Read(const std::filesystem::path& file,
                                                            std::string& error) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return error = "no such file", nullptr;
  auto size = std::filesystem::file_size(file, ec);
  // Tested before the file is loaded, so an oversized one costs no memory; exactly 2 MiB still
  // passes.
  if (ec || size > MaxBytes) return error = "file too large or unreadable", nullptr;
  auto bytes = engine::Files::ReadAllBytes(file);
  if (!bytes) return error = "unreadable file", nullptr;
  return Decode(*bytes, error);
}

std::optional<std::vector<std::uint8_t>> CrosspromotionImages::Encode(const engine::Texture& texture,
                                                                      bool jpeg) {
  engine::ImageCodec::Image image;
  image.width = texture.Width();
  image.height = texture.Height();
  const auto& pixels = texture.Pixels32();
  // The loops index by width and height, so a pixel buffer of another length would be read out of
  // bounds.
  if (pixels.size() != static_cast<std::size_t>(image.width) * image.height) return std::nullopt;
  image.rgba.resize(pixels.size() * 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto& c = pixels[static_cast<std::size_t>(image.height - 1 - y) * image.width + x];
      std::uint8_t* out = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
    }
  return jpeg ? engine::ImageCodec::EncodeJpeg(image) : engine::ImageCodec::EncodePng(image);
}

}  // namespace OVFramework::Services::Promotion
