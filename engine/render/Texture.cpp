/*
 * Keeps an image on the CPU as either RGBA pixels or single alpha bytes, and converts it from and
 * to image files. Files hold the top row first while pixels are kept bottom row first, so decoding
 * and encoding each flip the rows. The renderer learns of changes through the version counter:
 * loading and sampler changes raise it themselves, while the pixel setters and Fill leave that to
 * a later Apply call.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

// Negative sizes become 0. An RGBA texture starts opaque white, an Alpha8 one fully transparent,
// and only the array of the chosen format is filled.
Texture::Texture(int w, int h, TextureFormat f) : width(std::max(w, 0)), height(std::max(h, 0)), format(f) {
  if (format == TextureFormat::RGBA32)
    pixels.assign(static_cast<size_t>(width) * height, Color32{255, 255, 255, 255});
  else
    alpha.assign(static_cast<size_t>(width) * height, 0);
}

Texture::~Texture() = default;

bool Texture::LoadImage(const uint8_t* bytes, size_t size, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes the result RGBA whatever the file holds, so the copy below can
  // step 4 bytes per pixel; images without alpha get 255.
  stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (!data) {
    error = std::string("cannot decode the image: ") + stbi_failure_reason();
    return false;
  }
  std::vector<Color32> decoded(static_cast<size_t>(w) * h);
  // stb_image gives the top row first; flip to bottom-first.
  for (int y = 0; y < h; ++y) {
    // With h = 3, y = 0 reads file row 2 and y = 2 reads file row 0.
    const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * w * 4;
    for (int x = 0; x < w; ++x)
      decoded[static_cast<size_t>(y) * w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }
  stbi_image_free(data);
  // Members change only from here on, after decoding succeeded, so a failed load keeps the old
  // image. An Alpha8 texture becomes RGBA32, and its alpha bytes are dropped to match.
  width = w;
  height = h;
  format = TextureFormat::RGBA32;
  pixels = std::move(decoded);
  alpha.clear();
  Apply();
  return true;
}

bool Texture::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the file";
    return false;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadImage(bytes.data(), bytes.size(), error);
}

namespace {
// The encoder may hand over one image in several chunks, so each call appends to the vector passed
// as context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// RGBA rows top first, as image files keep them.
std::vector<uint8_t> TopFirstRgba(const Texture& t) {
  std::vector<uint8_t> rgba(static_cast<size_t>(t.Width()) * t.Height() * 4);
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      // Reading through GetPixel lets Alpha8 textures be encoded too, as white with their alpha.
      Color32 c = t.GetPixel(x, t.Height() - 1 - y);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * t.Width() + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  return rgba;
}
}  // namespace

std::vector<uint8_t> Texture::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (width == 0 || height == 0) return out;
  std::vector<uint8_t> rgba = TopFirstRgba(*this);
  // The last argument is the row stride in bytes: 4 per pixel, with no padding.
  stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

std::vector<uint8_t> Texture::EncodeToJPG(int quality) const {
  std::vector<uint8_t> out;
  if (width == 0 || height == 0) return out;
  std::vector<uint8_t> rgba = TopFirstRgba(*this);
  stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, rgba.data(), std::clamp(quality, 1, 100));
  return out;
}

Color32 Texture::GetPixel(int x, int y) const {
  // An empty texture has to leave here, because clamping to 0..-1 is undefined.
  if (width == 0 || height == 0) return {};
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  size_t i = static_cast<size_t>(y) * width + x;
  if (format == TextureFormat::Alpha8) return {255, 255, 255, alpha[i]};
  return pixels[i];
}

void Texture::SetPixel(int x, int y, const Color32& color) {
  // Writes outside the image are dropped, whereas GetPixel clamps its coordinates to the nearest
  // edge.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  size_t i = static_cast<size_t>(y) * width + x;
  if (format == TextureFormat::Alpha8)
    alpha[i] = color.a;
  else
    pixels[i] = color;
}

void Texture::SetPixels32(std::vector<Color32> value) {
  // A wrong format or count is ignored without notice; accepting it would break the width × height
  // size that GetPixel and SetPixel index by.
  if (format != TextureFormat::RGBA32 || value.size() != static_cast<size_t>(width) * height) return;
  pixels = std::move(value);
}

void Texture::Fill(const Color32& color) {
  if (format == TextureFormat::Alpha8)
    std::fill(alpha.begin(), alpha.end(), color.a);
  else
    std::fill(pixels.begin(), pixels.end(), color);
}

void Texture::SetFilterMode(FilterMode value) {
  // Setting the same mode again must not raise the version, or the renderer would upload for
  // nothing.
  if (filter == value) return;
  filter = value;
  Apply();
}

void Texture::SetWrapMode(TextureWrapMode value) {
  if (wrap == value) return;
  wrap = value;
  Apply();
}

Texture* Texture::White() {
  // Created on first use and never deleted, so the pointer can be held for the whole run.
  static Texture* white = [] {
    auto* t = new Texture(1, 1);
    t->SetName("White");
    return t;
  }();
  return white;
}

}  // namespace engine
