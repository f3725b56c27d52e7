/*
 * Takes one picture of a world and answers questions about its pixels or writes it as a PNG.
 * CaptureFrame draws the cameras first and the overlay over them, then reads the pixels back. The
 * current renderer does this when it draws this same world; otherwise a temporary one is made, and
 * the shared offscreen context is released once the pixels are in memory.
 */
#include "engine/render/FrameCapture.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Color32 CapturedFrame::At(int x, int y) const {
  // std::clamp needs an upper bound that is not below the lower one, so an empty image returns
  // here.
  if (width <= 0 || height <= 0) return {};
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Color CapturedFrame::Average(int x0, int y0, int x1, int y1) const {
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
      Color32 c = At(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      ++n;
    }
  if (n == 0) return Color::black;
  // The mean is scaled to 0..1: a sum of 510 over 4 pixels gives 127.5, and 127.5 / 255 = 0.5.
  auto channel = [&](int i) { return static_cast<float>(sum[i] / n / 255.0); };
  return {channel(0), channel(1), channel(2), 1};
}

bool CapturedFrame::WritePng(const std::filesystem::path& file) const {
  if (width <= 0 || height <= 0) return false;
  return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool OffscreenRenderingAvailable(std::string* error) {
  std::string why;
  bool ok = OffscreenContext::Shared(why) != nullptr;
  if (!ok && error) *error = why;
  return ok;
}

bool CaptureFrame(World& world, CapturedFrame& out, std::string* error) {
  auto draw = [&](RenderSystem& renderer) {
    // A disabled renderer is switched on for this picture only; its old state returns even when
    // the read fails.
    bool was = renderer.Enabled();
    renderer.SetEnabled(true);
    renderer.RenderCameras();
    renderer.DrawOverlay();
    bool ok = renderer.ReadFrame(out.rgba, out.width, out.height);
    renderer.SetEnabled(was);
    if (!ok && error) *error = "cannot read the frame back";
    return ok;
  };
  RenderSystem* current = RenderSystem::Current();
  if (current && current->Drawing() && current->ForWorld() == &world) return draw(*current);
  RenderSystem offscreen(world);
  if (!offscreen.Drawing()) {
    if (error) *error = offscreen.Error();
    return false;
  }
  bool ok = draw(offscreen);
  // A test may open a window next.
  std::string ignored;
  if (OffscreenContext* context = OffscreenContext::Shared(ignored)) context->Release();
  return ok;
}

}  // namespace engine
