#pragma once
// An OpenGL 3.3 core context without a window or a display (Mesa's surfaceless EGL platform), drawing
// into a framebuffer object of a chosen size. Headless screenshots and tests draw through it. One per
// process, made on first use and kept: GPU copies of meshes and textures outlive single captures.
#include <memory>
#include <string>

namespace engine {

class GlDevice;

class OffscreenContext {
 public:
  // The process's context, or null with `error` set when no offscreen GL can be had here.
  static OffscreenContext* Shared(std::string& error);

  // Makes the context current and its framebuffer `width` × `height` pixels (kept when unchanged).
  bool Bind(int width, int height);
  // Leaves the context (Bind makes it current again): a window's GLX context cannot be made current
  // on a thread that still holds it. GPU copies dropped meanwhile are not deleted (they leak in it).
  void Release();
  GlDevice& Device() { return *device; }
  unsigned Framebuffer() const { return fbo; }
  int Width() const { return width; }
  int Height() const { return height; }
  const std::string& GlVersion() const { return glVersion; }

 private:
  OffscreenContext() = default;
  bool Create(std::string& error);

  void* display = nullptr;
  void* context = nullptr;
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  std::unique_ptr<GlDevice> device;
  std::string glVersion;
};

}  // namespace engine
