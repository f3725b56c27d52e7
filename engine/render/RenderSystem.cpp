#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

RenderSystem* gCurrent = nullptr;

struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4x4& m) {
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Touches(const Bounds& b) const {
    for (const Vector4& p : planes) {
      float reach =
          std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
      if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
    }
    return true;
  }
};

}  // namespace

RenderSystem::RenderSystem(World& w, Backend& b, RenderTarget target)
    : world(w), backend(&b), previous(gCurrent) {
  gCurrent = this;
  if (target == RenderTarget::Offscreen) {
    offscreen = OffscreenContext::Shared(error);
    if (offscreen) device = &offscreen->Device();
  } else if (backend->HasGraphics() && backend->IsOpen()) {
    auto made = std::make_unique<GlDevice>();
    if (made->Init(error)) {
      ownedDevice = std::move(made);
      device = ownedDevice.get();
    } else {
      Log::Error("Renderer: {}", error);
    }
  }
  renderPhase = world.AddPhaseHandler(FramePhase::Render, [this] { RenderCameras(); });
}

RenderSystem::RenderSystem(World& w) : world(w), previous(gCurrent) {
  gCurrent = this;
  offscreen = OffscreenContext::Shared(error);
  if (offscreen) device = &offscreen->Device();
  renderPhase = world.AddPhaseHandler(FramePhase::Render, [this] { RenderCameras(); });
}

RenderSystem::~RenderSystem() {
  renderPhase.Reset();
  ownedDevice.reset();
  if (gCurrent == this) gCurrent = previous;
}

bool RenderSystem::BindTarget() {
  if (!device) return false;
  if (!offscreen) return true;
  return offscreen->Bind(Screen::Width(), Screen::Height());
}

RenderSystem* RenderSystem::Current() { return gCurrent; }

void RenderSystem::BuildDrawList(const Camera& camera, DrawList& out) {
  out.Clear();
  const Transform& t = camera.transform();
  out.cameraPosition = t.Position();
  out.cameraForward = t.Forward();
  out.cameraRight = t.Right();
  out.cameraUp = t.Up();
  Frustum frustum(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
  LayerMask mask = camera.CullingMask();
  for (Renderer* r : RenderRegistry::Renderers()) {
    const GameObject& g = r->gameObject();
    if (g.GetWorld() != &world || !mask.Contains(g.Layer())) continue;
    if (!frustum.Touches(r->WorldBounds())) {
      ++stats.culledRenderers;
      continue;
    }
    ++stats.visibleRenderers;
    r->Collect(out);
  }
}

void RenderSystem::RenderCameras() {
  if (!enabled) return;
  stats = {};
  GlDevice* device = BindTarget() ? this->device : nullptr;
  if (device) device->ResetCounters();
  // Without a light, lit materials get the ambient light only (the light colour stays black).
  SceneLighting lighting;
  lighting.lit = true;
  if (Light* light = Light::Main()) {
    lighting.toLight = -light->Direction().Normalized();
    lighting.lightColor = light->GetColor() * light->Intensity();
  }
  lighting.ambient = RenderSettings::AmbientLight();
  if (RenderSettings::Fog()) {
    lighting.fogMode = RenderSettings::GetFogMode() == FogMode::Linear ? 1 : 2;
    lighting.fogParams = {RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                          RenderSettings::FogDensity()};
    lighting.fogColor = RenderSettings::FogColor();
  }
  bool anyCamera = false;
  for (Camera* camera : Camera::AllCameras()) {
    if (camera->gameObject().GetWorld() != &world) continue;
    ++stats.cameras;
    BuildDrawList(*camera, list);
    plan.Build(list);
    stats.commands += static_cast<int>(plan.commands.size());
    stats.triangles += plan.triangles;
    if (!device) continue;
    CameraClearFlags flags = camera->ClearFlags();
    bool clearColor = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
    bool clearDepth = flags != CameraClearFlags::Nothing;
    // The first camera always clears, so a frame never shows the one before it.
    if (!anyCamera) clearColor = clearDepth = true;
    anyCamera = true;
    device->BeginView(camera->PixelRect(), clearColor, camera->BackgroundColor(), clearDepth);
    Matrix4x4 view = camera->WorldToCameraMatrix();
    device->DrawPlan(plan, view, camera->ProjectionMatrix() * view, lighting);
  }
  if (device && !anyCamera)
    device->BeginView({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, true,
                      Color::black, true);
  if (device) stats.drawCalls = device->DrawCalls();
}

void RenderSystem::DrawOverlay() {
  Canvas2D& canvas = Canvas2D::Get();
  stats.overlayQuads = canvas.QuadCount();
  if (!enabled || !BindTarget()) return;
  int before = device->DrawCalls();
  device->DrawOverlay(canvas.Vertices(), canvas.Batches(), Screen::Width(), Screen::Height());
  stats.drawCalls += device->DrawCalls() - before;
  framePending = true;
}

void RenderSystem::FinishFrame() {
  DrawOverlay();
  Canvas2D::Get().Clear();
}

void RenderSystem::Present() {
  if (backend && !offscreen) backend->Present();
  framePending = false;
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!BindTarget()) return false;
  width = Screen::Width();
  height = Screen::Height();
  return device->ReadPixels(width, height, !framePending, rgba);
}

bool RenderSystem::WriteScreenshot(const std::filesystem::path& file) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadFrame(rgba, w, h)) {
    Log::Error("Screenshot: no frame to read");
    return false;
  }
  // Opaque output, whatever alpha the clear colour left.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (!stbi_write_png(file.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
    Log::Error("Screenshot: cannot write {}", file.string());
    return false;
  }
  return true;
}

bool WriteScreenshot(const std::filesystem::path& file) {
  RenderSystem* r = RenderSystem::Current();
  return r && r->WriteScreenshot(file);
}

}  // namespace engine
