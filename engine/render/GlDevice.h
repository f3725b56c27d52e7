#pragma once
// The OpenGL 3.3 core side of the renderer: shader programs, GPU copies of meshes and textures, render
// targets, and the calls that execute a RenderPlan, the sun's shadow map, the sky or the 2D overlay.
// Needs a current context; everything else in engine/render works without one.
#include <array>
#include <bitset>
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
class RenderTexture;
class Texture;
struct RenderPlan;
struct Vertex2D;
struct Batch2D;

struct PointLightData {
  Vector3 position;
  float range = 10;
  Color color = Color::white;  // times intensity
};

struct SceneLighting {
  bool lit = false;
  Vector3 toLight{0, 1, 0};
  Color lightColor = Color::black;
  Color ambient = Color::white;
  int fogMode = 0;  // 0 none, 1 linear, 2 exponential
  Vector3 fogParams;
  Color fogColor;
  int pointCount = 0;
  PointLightData points[8];
  bool shadows = false;
  float shadowStrength = 0.8f;
  Matrix4x4 shadowMatrix;  // world to shadow-map texture coordinates and depth (0..1)
};

struct SkySettings {
  Color top{0.24f, 0.45f, 0.78f, 1};
  Color horizon{0.70f, 0.78f, 0.86f, 1};
  Color ground{0.36f, 0.34f, 0.31f, 1};
  Vector3 toLight{0, 1, 0};
  Color sunColor = Color::black;
};

// The sky as one camera sees it.
struct SkyView {
  SkySettings settings;
  Matrix4x4 inverseViewProjection;
  Vector3 cameraPosition;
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
  // Draws the sky behind everything drawn so far in the current view (no depth written).
  void DrawSky(const SkyView& sky);
  // Draws `plan`; with `sky`, the sky goes in after the opaque meshes and before the blended ones.
  void DrawPlan(const RenderPlan& plan, const Matrix4x4& view, const Matrix4x4& viewProjection,
                const SceneLighting& lighting, const SkyView* sky = nullptr);
  // Renders the opaque meshes of `plan` into the sun's depth map (`size` texels square); the lit pass
  // then samples it when SceneLighting::shadows is set.
  void DrawShadowMap(const RenderPlan& plan, const Matrix4x4& lightViewProjection, int size);
  void DrawOverlay(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>& batches, int width,
                   int height);
  // RGBA rows top first. `front`: read the shown buffer instead of the one being drawn.
  bool ReadPixels(int width, int height, bool front, std::vector<uint8_t>& rgba);

  // Draws go into this framebuffer object (0: the window's).
  void SetFramebuffer(unsigned value) { framebuffer = value; }
  unsigned Framebuffer() const { return framebuffer; }
  // Following views draw into `target` (its own framebuffer, made or resized here); null returns to the
  // framebuffer set above. False when the target cannot be made.
  bool SetRenderTarget(RenderTexture* target);
  // Marks this device's GPU copies as the ones to delete (another device may have drawn since).
  void MakeLive();
  // No GPU copy of this device is deleted until MakeLive (its context is not current).
  void Retire();

  int DrawCalls() const { return drawCalls; }
  void ResetCounters() { drawCalls = 0; }

 private:
  struct Program;
  // Mesh shader variants: which features are compiled in.
  static constexpr unsigned kSkinned = 1, kTextured = 2, kWorldUv = 4, kLit = 8, kShadowed = 16;
  static constexpr unsigned kFogShift = 5;     // 2 bits: none, linear, exponential
  static constexpr unsigned kPointShift = 7;   // 2 bits: 0, 2, 4 or 8 point lights
  static constexpr unsigned kTwoJoints = 512;  // skinned with at most two joints a vertex
  static constexpr size_t kMeshVariants = 1024;
  // Linked on first use; null (logged once, or into `error`) when the variant does not link.
  Program* MeshProgram(unsigned key, std::string* error);
  // `joints`: 0 unskinned, 1 up to four joints a vertex, 2 up to two.
  Program* ShadowProgram(int joints);
  using QuadRuns = std::vector<std::pair<const Texture*, std::pair<uint32_t, uint32_t>>>;
  unsigned MeshVao(const Mesh& mesh, int& indexCount, bool* twoJoints = nullptr);
  unsigned TextureId(const Texture* texture);
  void EnsureQuadIndices(size_t quads);
  void UploadInstances(const RenderPlan& plan);
  void DrawQuads(const void* vertices, size_t vertexSize, size_t count, const Matrix4x4& view,
                 const Matrix4x4& viewProjection, const QuadRuns& runs, bool is2D, bool additive,
                 const SceneLighting* fog);

  std::array<std::unique_ptr<Program>, kMeshVariants> meshPrograms;
  std::bitset<kMeshVariants> failedPrograms;
  std::unique_ptr<Program> quadProgram;
  std::array<std::unique_ptr<Program>, 3> shadowPrograms;
  bool failedShadow[3] = {false, false, false};
  uint64_t planStamp = 0;
  bool softwareRasteriser = false;  // llvmpipe and the like
  std::unique_ptr<Program> skyProgram;
  unsigned instanceBuffer = 0;
  size_t instanceCapacity = 0;
  unsigned quadVao = 0, quadBuffer = 0, quadIndexBuffer = 0;
  size_t quadBufferCapacity = 0, quadIndexCapacity = 0;
  unsigned emptyVao = 0;
  unsigned shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  int drawCalls = 0;
  unsigned framebuffer = 0;
  unsigned target = 0;  // framebuffer views draw into now
  QuadRuns runs;        // scratch
  std::vector<float> scratch;
  uint64_t generation;
};

}  // namespace engine
