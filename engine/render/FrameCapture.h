#pragma once
// Pictures of a world for tests and tools, with or without a display: CaptureFrame draws what the
// world's cameras see now, with the overlay its last frame painted (UI, OnGUI), into an offscreen
// framebuffer of the screen's size and reads the pixels back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class World;

struct CapturedFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel

  // Pixel at (x, y) from the top left, as screenshots and the UI count; clamped to the image.
  Color32 At(int x, int y) const;
  // Pixels in [x0, x1) × [y0, y1) (top-left origin, clipped to the image) for which `test` holds.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F test) const {
    int n = 0;
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < height; ++y)
      for (int x = x0 < 0 ? 0 : x0; x < x1 && x < width; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
  // The share (0..1) of the rectangle's pixels for which `test` holds; 0 for an empty rectangle.
  template <class F>
  float Fraction(int x0, int y0, int x1, int y1, F test) const {
    int w = (x1 < width ? x1 : width) - (x0 > 0 ? x0 : 0),
        h = (y1 < height ? y1 : height) - (y0 > 0 ? y0 : 0);
    if (w <= 0 || h <= 0) return 0;
    return static_cast<float>(Count(x0, y0, x1, y1, test)) / static_cast<float>(w * h);
  }
  // Mean colour of the rectangle (clipped); black for an empty one.
  Color Average(int x0, int y0, int x1, int y1) const;
  bool WritePng(const std::filesystem::path& file) const;
};

// True when this process can draw offscreen (a GL 3.3 context through surfaceless EGL, or a window's).
bool OffscreenRenderingAvailable(std::string* error = nullptr);

// Draws `world` as it stands into `out` (the screen's size: the current backend's, else 1280×720).
// Uses the current render system when it draws for this world, else the shared offscreen context.
// False, with `error` set, when nothing can be drawn here.
bool CaptureFrame(World& world, CapturedFrame& out, std::string* error = nullptr);

}  // namespace engine
