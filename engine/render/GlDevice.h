#pragma once
// The OpenGL 3.3 core side of the renderer: shader programs, GPU copies of meshes and textures, and
// the calls that execute a RenderPlan or the 2D overlay. Needs a current context; everything else in
// engine/render works without one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector3.h"

namespace engine {

class Mesh;
class Texture;
struct RenderPlan;
struct Vertex2D;
struct Batch2D;

struct SceneLighting {
  bool lit = false;
  Vector3 toLight{0, 1, 0};
  Color lightColor = Color::black;
  Color ambient = Color::white;
  int fogMode = 0;  // 0 none, 1 linear, 2 exponential
  Vector3 fogParams;
  Color fogColor;
};

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Compiles the shaders; false with `error` set when the context cannot run them.
  bool Init(std::string& error);

  // Viewport and scissor in pixels from the lower left; clears colour and/or depth.
  void BeginView(const Rect& pixels, bool clearColor, const Color& color, bool clearDepth);
  void DrawPlan(const RenderPlan& plan, const Matrix4x4& view, const Matrix4x4& viewProjection,
                const SceneLighting& lighting);
  void DrawOverlay(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>& batches, int width,
                   int height);
  // RGBA rows top first. `front`: read the shown buffer instead of the one being drawn.
  bool ReadPixels(int width, int height, bool front, std::vector<uint8_t>& rgba);

  // Draws go into this framebuffer object (0: the window's).
  void SetFramebuffer(unsigned value) { framebuffer = value; }
  unsigned Framebuffer() const { return framebuffer; }
  // Marks this device's GPU copies as the ones to delete (another device may have drawn since).
  void MakeLive();

  int DrawCalls() const { return drawCalls; }
  void ResetCounters() { drawCalls = 0; }

 private:
  struct Program;
  unsigned MeshVao(const Mesh& mesh, int& indexCount);
  unsigned TextureId(const Texture* texture);
  void EnsureQuadIndices(size_t quads);
  void DrawQuads(const void* vertices, size_t vertexSize, size_t count, const Matrix4x4& viewProjection,
                 const std::vector<std::pair<const Texture*, std::pair<uint32_t, uint32_t>>>& runs,
                 bool is2D);

  std::unique_ptr<Program> meshProgram;
  std::unique_ptr<Program> quadProgram;
  unsigned instanceBuffer = 0;
  size_t instanceCapacity = 0;
  unsigned quadVao = 0, quadBuffer = 0, quadIndexBuffer = 0;
  size_t quadBufferCapacity = 0, quadIndexCapacity = 0;
  int drawCalls = 0;
  unsigned framebuffer = 0;
  uint64_t generation;
};

}  // namespace engine
