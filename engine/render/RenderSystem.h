#pragma once
// Draws a world through a backend. In the Render phase every enabled camera of the world, lowest depth
// first, gathers its visible renderers (layer mask and frustum), sorts and batches them (RenderPlan)
// and, when the backend has GL, draws them. FinishFrame then draws the Canvas2D overlay on top; call
// it after World::Frame, so OnGUI calls are in. Present shows the frame.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPlan.h"
#include "engine/scene/Layers.h"

namespace engine {

class Backend;
class Camera;
class GlDevice;
class Light;
class OffscreenContext;
struct SceneLighting;
class World;

// Where a render system draws: the backend's window, or an offscreen framebuffer of the screen's size
// (headless screenshots and tests; needs no display).
enum class RenderTarget { Backend, Offscreen };

struct RenderStats {
  int cameras = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int commands = 0;   // draw commands planned (GL draw calls when drawing, overlay excluded)
  int drawCalls = 0;  // GL draw calls issued, overlay included; 0 headless
  int triangles = 0;
  int overlayQuads = 0;
};

class RenderSystem {
 public:
  // With a backend that has graphics, its GL context must be current; Error() says why drawing is off.
  RenderSystem(World& world, Backend& backend, RenderTarget target = RenderTarget::Backend);
  // Offscreen, sized by Screen (the current backend, else 1280×720).
  explicit RenderSystem(World& world);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem* Current();
  const World* ForWorld() const { return &world; }
  bool Drawing() const { return device != nullptr; }
  bool Offscreen() const { return offscreen != nullptr; }
  const std::string& Error() const { return error; }
  // While disabled the Render phase does nothing at all, not even culling: a headless run only draws
  // the frame it captures. FinishFrame still drops the overlay.
  void SetEnabled(bool value) { enabled = value; }
  bool Enabled() const { return enabled; }

  // What `camera` sees this frame: renderers in its culling mask whose bounds touch its frustum.
  void BuildDrawList(const Camera& camera, DrawList& out);
  // The Render phase handler (public for tools that drive frames themselves).
  void RenderCameras();
  // Draws the 2D overlay and empties it.
  void FinishFrame();
  // Draws the overlay as it is and keeps it (a capture between frames).
  void DrawOverlay();
  void Present();

  const RenderStats& LastFrameStats() const { return stats; }
  // The plan of the last camera drawn (for tests and tools).
  const RenderPlan& LastPlan() const { return plan; }

  // Reads the last finished frame back to a PNG; false headless or when the file cannot be written.
  bool WriteScreenshot(const std::filesystem::path& file);
  // The last finished frame as RGBA rows, top row first.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

 private:
  bool BindTarget();
  void Collect(const Matrix4x4& viewProjection, LayerMask mask, const Vector3& position,
               const Vector3& forward, const Vector3& right, const Vector3& up, bool shadowPass,
               DrawList& out);
  void PickPointLights(const Camera& camera, SceneLighting& lighting);
  bool RenderShadowMap(const Camera& camera, const Light& sun, SceneLighting& lighting);

  World& world;
  Backend* backend = nullptr;
  std::unique_ptr<GlDevice> ownedDevice;
  GlDevice* device = nullptr;
  OffscreenContext* offscreen = nullptr;
  bool enabled = true;
  std::string error;
  Subscription renderPhase;
  DrawList list;
  RenderPlan plan;
  DrawList shadowList;
  RenderPlan shadowPlan;
  std::vector<Camera*> cameras;
  RenderStats stats;
  bool framePending = false;  // finished but not presented yet: read the back buffer
  RenderSystem* previous = nullptr;
};

// RenderSystem::Current()->WriteScreenshot(file); false without a drawing render system.
bool WriteScreenshot(const std::filesystem::path& file);

}  // namespace engine
