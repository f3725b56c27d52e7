#pragma once
// A 2D image in memory, drawn by the renderer. Rows are stored bottom row first, so pixel (0, 0) is the
// lower left corner and UV (0, 0) samples it, as the familiar model has it. Apply() publishes pixel edits.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/GpuResource.h"
#include "engine/scene/Asset.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };
// Alpha8 keeps one byte per pixel and samples as white with that alpha (font atlases, masks).
enum class TextureFormat { RGBA32, Alpha8 };

class Texture : public Asset {
 public:
  Texture() = default;
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  ~Texture() override;

  int Width() const { return width; }
  int Height() const { return height; }
  TextureFormat Format() const { return format; }

  // Decodes PNG, JPEG, TGA or BMP bytes (stb_image); on failure leaves the texture as it was.
  bool LoadImage(const uint8_t* bytes, size_t size, std::string& error);
  bool LoadFile(const std::filesystem::path& file, std::string& error);

  // The image as a PNG, or a JPEG (quality 1..100, no alpha); empty for an empty texture.
  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  // RGBA32 pixels (empty for Alpha8), bottom row first.
  const std::vector<Color32>& Pixels32() const { return pixels; }
  // Alpha8 bytes (empty for RGBA32), in the layout its writer chose (the font atlas: top row first).
  const std::vector<uint8_t>& AlphaBytes() const { return alpha; }
  std::vector<uint8_t>& MutableAlphaBytes() { return alpha; }
  Color32 GetPixel(int x, int y) const;  // clamped to the edges
  void SetPixel(int x, int y, const Color32& color);
  void SetPixels32(std::vector<Color32> value);  // width × height values, bottom row first
  void Fill(const Color32& color);
  // Marks the pixels changed so the renderer uploads them again.
  void Apply() { ++version; }

  FilterMode Filter() const { return filter; }
  void SetFilterMode(FilterMode value);
  TextureWrapMode Wrap() const { return wrap; }
  void SetWrapMode(TextureWrapMode value);

  uint64_t Version() const { return version; }
  GpuSlot& Gpu() const { return gpu; }

  // A 1×1 opaque white texture for the whole run.
  static Texture* White();

  // Drawn into by a camera (RenderTexture): the GPU owns its pixels, Pixels32 stays empty.
  bool IsRenderTarget() const { return renderTarget; }

 protected:
  // For render targets: a size without CPU pixels.
  void SetTargetSize(int w, int h) {
    width = w;
    height = h;
    renderTarget = true;
    Apply();
  }

 private:
  bool renderTarget = false;
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::vector<Color32> pixels;
  std::vector<uint8_t> alpha;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  uint64_t version = 1;
  mutable GpuSlot gpu;
};

}  // namespace engine
