/*
 * Converts between PNG or JPEG bytes and RGBA pixels in memory with the stb libraries. Decode goes
 * from cheap checks to costly ones: byte count, signature, header dimensions, then pixels. The
 * encoders check the pixel buffer first and collect the output through a shared callback.
 */
#include "engine/sdk/ImageCodec.h"

#include <climits>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine::ImageCodec {

namespace {

bool IsPng(std::span<const std::uint8_t> b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool IsJpeg(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// stb may deliver the output in several pieces, so each is added at the end of the vector passed
// as context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A 2x3 image needs exactly 24 bytes. The encoders read that many without a length of their own,
// so a shorter buffer would be read past its end.
bool Valid(const Image& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

std::optional<Image> Decode(std::span<const std::uint8_t> bytes, const Limits& limits, std::string& error) {
  if (bytes.empty()) return error = "empty image", std::nullopt;
  // stb takes the length as an int, so INT_MAX applies even if the configured limit is higher.
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX))
    return error = "image too large", std::nullopt;
  // stb also reads other formats; the signature check keeps them out.
  if (!IsPng(bytes) && !IsJpeg(bytes)) return error = "not a PNG or JPEG image", std::nullopt;
  int w = 0, h = 0, channels = 0;
  int size = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
    return error = std::string("unreadable image header: ") + stbi_failure_reason(), std::nullopt;
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight)
    return error = "image dimensions out of bounds", std::nullopt;
  // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
  // count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!data) return error = std::string("cannot decode the image: ") + stbi_failure_reason(), std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) {
  if (!Valid(image)) return std::nullopt;
  std::vector<std::uint8_t> out;
  // The last argument is the row stride in bytes, 400 for a width of 100.
  if (!stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality) {
  if (!Valid(image)) return std::nullopt;
  std::vector<std::uint8_t> out;
  // JPEG has no alpha channel, so transparency is lost here.
  if (!stbi_write_jpg_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), quality))
    return std::nullopt;
  return out;
}

}  // namespace engine::ImageCodec
