/*
 * Turns a world's cameras, renderers and lights into GL draws, once per Render phase.
 * RenderCameras fills lighting and sky from RenderSettings and the main light, may render a shadow
 * map, then per camera builds a DrawList, batches it into a RenderPlan and hands that to the
 * device. Culling and planning also run without a device, so the statistics are filled while
 * nothing is drawn. The overlay follows through FinishFrame, and framePending tells ReadFrame
 * whether that frame was presented yet.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>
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
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The newest live system. Each one remembers the one before it in `previous`, so nested systems
// must be destroyed in reverse order of construction.
RenderSystem* gCurrent = nullptr;

// Six inward-facing planes taken from the rows of a view-projection matrix: the clip test -w <= x
// becomes (r3 + r0) · p >= 0, and so on per axis. They are not normalised, which is fine because
// only the sign of the result is used.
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
  // Rejects a box only when it lies wholly behind one plane; `reach` is the box's half-size along
  // that plane's normal. For plane (1, 0, 0, 1) and centre x = -3, extent 1 gives -3 + 1 + 1 = -1
  // and is culled, extent 2 gives 0 and is kept. A box near a corner may pass although it is
  // outside.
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

// When no device can be made, `device` stays null and `error` holds the reason; the system still
// culls and plans.
RenderSystem::RenderSystem(World& w, Backend& b, RenderTarget target)
    : world(w), backend(&b), previous(gCurrent) {
  gCurrent = this;
  if (target == RenderTarget::Offscreen) {
    offscreen = OffscreenContext::Shared(error);
    if (offscreen) device = &offscreen->Device();
  } else if (backend->HasGraphics() && backend->IsOpen()) {
    auto made = std::make_unique<GlDevice>();
    // Ownership is taken only after Init succeeds, so a non-null `device` is one that was
    // initialised.
    if (made->Init(error)) {
      ownedDevice = std::move(made);
      device = ownedDevice.get();
    } else {
      Log::Error("Renderer: {}", error);
    }
  }
  renderPhase = world.AddPhaseHandler(FramePhase::Render, [this] { RenderCameras(); });
}

// `backend` stays null here, so Present has nothing to show and only clears framePending.
RenderSystem::RenderSystem(World& w) : world(w), previous(gCurrent) {
  gCurrent = this;
  offscreen = OffscreenContext::Shared(error);
  if (offscreen) device = &offscreen->Device();
  renderPhase = world.AddPhaseHandler(FramePhase::Render, [this] { RenderCameras(); });
}

RenderSystem::~RenderSystem() {
  // The handler captures `this`, so it is unsubscribed before anything it uses goes away.
  renderPhase.Reset();
  ownedDevice.reset();
  if (offscreen) offscreen->Release();
  // A system that is no longer the newest leaves the current one in place.
  if (gCurrent == this) gCurrent = previous;
}

// True means `device` is non-null and ready to draw. Offscreen, the current screen size is passed
// on every call, so a resize is picked up at the next bind.
bool RenderSystem::BindTarget() {
  if (!device) return false;
  if (!offscreen) return true;
  return offscreen->Bind(Screen::Width(), Screen::Height());
}

RenderSystem* RenderSystem::Current() { return gCurrent; }

void RenderSystem::BuildDrawList(const Camera& camera, DrawList& out) {
  const Transform& t = camera.transform();
  Collect(camera.ProjectionMatrix() * camera.WorldToCameraMatrix(), camera.CullingMask(), t.Position(),
          t.Forward(), t.Right(), t.Up(), false, out);
}

void RenderSystem::Collect(const Matrix4x4& viewProjection, LayerMask mask, const Vector3& position,
                           const Vector3& forward, const Vector3& right, const Vector3& up, bool shadowPass,
                           DrawList& out) {
  out.Clear();
  out.cameraPosition = position;
  out.cameraForward = forward;
  out.cameraRight = right;
  out.cameraUp = up;
  out.shadowPass = shadowPass;
  Frustum frustum(viewProjection);
  for (Renderer* r : RenderRegistry::Renderers()) {
    const GameObject& g = r->gameObject();
    // The registry is shared by all worlds, so renderers of other worlds are filtered out here.
    if (g.GetWorld() != &world || !mask.Contains(g.Layer())) continue;
    if (shadowPass && !r->CastShadows()) continue;
    if (!frustum.Touches(r->WorldBounds())) {
      // Only camera passes count, so shadow casters do not inflate the statistics. A renderer seen
      // by two cameras counts twice.
      if (!shadowPass) ++stats.culledRenderers;
      continue;
    }
    if (!shadowPass) ++stats.visibleRenderers;
    r->Collect(out);
  }
}

// Refills the point lights for one camera with an insertion sort into a fixed array, nearest
// first. With room for three and squared distances 4, 9, 25 held, a light at 5 drops the 25, moves
// 9 into its slot and lands second.
void RenderSystem::PickPointLights(const Camera& camera, SceneLighting& lighting) {
  lighting.pointCount = 0;
  Frustum frustum(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
  Vector3 eye = camera.transform().Position();
  float distance[Shaders::kMaxPointLights];
  for (Light* l : RenderRegistry::Lights()) {
    if (l->Type() != LightType::Point || l->gameObject().GetWorld() != &world || l->Intensity() <= 0)
      continue;
    if (!camera.CullingMask().Contains(l->gameObject().Layer())) continue;
    Vector3 at = l->transform().Position();
    // Tests a box of the light's range, so a light outside the view still counts when it reaches
    // in.
    if (!frustum.Touches({at, Vector3::one * l->Range()})) continue;
    float d = (at - eye).SqrMagnitude();
    // Keep the nearest ones, sorted by distance.
    int n = lighting.pointCount;
    if (n == Shaders::kMaxPointLights && d >= distance[n - 1]) continue;
    // A full list starts at its last slot, overwriting the farthest light.
    int i = n < Shaders::kMaxPointLights ? n++ : n - 1;
    while (i > 0 && distance[i - 1] > d) {
      distance[i] = distance[i - 1];
      lighting.points[i] = lighting.points[i - 1];
      --i;
    }
    distance[i] = d;
    lighting.points[i] = {at, l->Range(), l->GetColor() * l->Intensity()};
    lighting.pointCount = n;
  }
}

// Needs a non-null `device`, which the caller checks. Without casters it returns false before
// touching `lighting`, so no shadows are applied.
bool RenderSystem::RenderShadowMap(const Camera& camera, const Light& sun, SceneLighting& lighting) {
  float reach = RenderSettings::ShadowDistance();
  int size = RenderSettings::ShadowResolution();
  const Transform& t = camera.transform();
  Vector3 dir = sun.Direction().Normalized();
  // A box around the nearer part of the view, seen from the sun; its centre moves in whole texels so
  // shadow edges do not crawl as the camera moves.
  float radius = reach * 0.6f;
  // With a reach of 40 the centre is 20 ahead and the radius 24, so along the view axis the box
  // spans from 4 behind the camera to 44 ahead.
  Vector3 center = t.Position() + t.Forward() * (reach * 0.5f);
  // An up vector parallel to the view direction gives no defined rotation, so a nearly vertical
  // sun uses another one.
  Quaternion facing =
      Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward : Vector3::up);
  // Rotation only, about the world origin; the box's position goes into the projection bounds
  // instead. The z flip makes points ahead of the sun negative, hence `depth` is -c.z below.
  Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(facing));
  Vector3 c = view.MultiplyPoint3x4(center);
  // Radius 24 over 1024 texels gives 0.046875 per texel; c.x = 1 is 21.33 texels and snaps down to
  // 21, or 0.984375.
  float texel = 2 * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Casters up to 100 m towards the sun still shade the box.
  float depth = -c.z;
  Matrix4x4 projection = Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                          depth - radius - 100, depth + radius);
  Matrix4x4 lightViewProjection = projection * view;
  Vector3 up = Quaternion::Inverse(facing) * Vector3::up;
  // The camera's culling mask applies to casters too: a layer it does not draw casts no shadow.
  Collect(lightViewProjection, camera.CullingMask(), center - dir * (radius + 100), dir,
          facing * Vector3::right, up, true, shadowList);
  shadowPlan.Build(shadowList);
  if (shadowPlan.commands.empty()) return false;
  device->DrawShadowMap(shadowPlan, lightViewProjection, size);
  // Maps clip space -1..1 to texture space 0..1: scaled first, then shifted, so -1 becomes 0 and 1
  // becomes 1.
  Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
  lighting.shadowMatrix = bias * lightViewProjection;
  lighting.shadows = true;
  lighting.shadowStrength = RenderSettings::ShadowStrength();
  return true;
}

void RenderSystem::RenderCameras() {
  if (!enabled) return;
  stats = {};
  // Shadows the member on purpose of this function: null when the target cannot be bound, which
  // leaves culling and planning running without drawing.
  GlDevice* device = BindTarget() ? this->device : nullptr;
  if (device) device->ResetCounters();
  // Without a light, lit materials get the ambient light only (the light colour stays black).
  SceneLighting lighting;
  lighting.lit = true;
  Light* sun = Light::Main();
  // The main light may belong to another world.
  if (sun && sun->gameObject().GetWorld() != &world) sun = nullptr;
  if (sun) {
    lighting.toLight = -sun->Direction().Normalized();
    lighting.lightColor = sun->GetColor() * sun->Intensity();
  }
  lighting.ambient = RenderSettings::AmbientLight();
  if (RenderSettings::Fog()) {
    lighting.fogMode = RenderSettings::GetFogMode() == FogMode::Linear ? 1 : 2;
    lighting.fogParams = {RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                          RenderSettings::FogDensity()};
    lighting.fogColor = RenderSettings::FogColor();
  }
  SkySettings sky;
  sky.top = RenderSettings::SkyTopColor();
  sky.horizon = RenderSettings::SkyHorizonColor();
  sky.ground = RenderSettings::SkyGroundColor();
  // Copied from `lighting`, so the sun must be filled in before this.
  sky.toLight = lighting.toLight;
  sky.sunColor = lighting.lightColor;

  Camera::AllCameras(cameras);
  std::erase_if(cameras, [this](Camera* c) { return c->gameObject().GetWorld() != &world; });
  // Cameras drawing into textures go first, so the screen's cameras (and the UI) can show them.
  std::stable_partition(cameras.begin(), cameras.end(),
                        [](Camera* c) { return c->TargetTexture() != nullptr; });

  // One shadow map a frame, for the main camera (else the first screen camera); every camera uses it.
  if (device && sun && sun->Shadows() != LightShadows::None && RenderSettings::Shadows()) {
    Camera* viewer = Camera::Main();
    if (!viewer || viewer->gameObject().GetWorld() != &world)
      for (Camera* c : cameras)
        if (!c->TargetTexture()) {
          viewer = c;
          break;
        }
    if (viewer) RenderShadowMap(*viewer, *sun, lighting);
  }

  const RenderTexture* lastTarget = nullptr;
  bool anyCamera = false, anyScreenCamera = false;
  for (Camera* camera : cameras) {
    ++stats.cameras;
    // `list` and `plan` are reused, so after the loop they hold the last camera's data.
    BuildDrawList(*camera, list);
    plan.Build(list);
    stats.commands += static_cast<int>(plan.commands.size());
    stats.triangles += plan.triangles;
    if (!device) continue;
    RenderTexture* target = camera->TargetTexture();
    bool firstOnTarget = !anyCamera || target != lastTarget;
    // A texture that cannot be bound is skipped before the bookkeeping below, so it does not count
    // as drawn.
    if (target && !device->SetRenderTarget(target)) continue;
    if (!target) {
      device->SetRenderTarget(nullptr);
      // Screen cameras share one target, so only the first of them is forced to clear; later ones
      // layer on top by their own flags.
      firstOnTarget = !anyScreenCamera;
      anyScreenCamera = true;
    }
    anyCamera = true;
    lastTarget = target;
    CameraClearFlags flags = camera->ClearFlags();
    bool clearColor = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
    bool clearDepth = flags != CameraClearFlags::Nothing;
    // The first camera on a target always clears, so a frame never shows the one before it.
    if (firstOnTarget) clearColor = clearDepth = true;
    Color background = camera->BackgroundColor();
    // A texture keeps the background's alpha, so a preview can show the UI behind it.
    if (!target) background.a = 1;
    device->BeginView(camera->PixelRect(), clearColor, background, clearDepth);
    Matrix4x4 view = camera->WorldToCameraMatrix();
    Matrix4x4 viewProjection = camera->ProjectionMatrix() * view;
    SkyView skyView{sky, viewProjection.Inverse(), camera->transform().Position()};
    // Rewrites only the point lights; sun, fog and shadows carry over from camera to camera.
    PickPointLights(*camera, lighting);
    device->DrawPlan(plan, view, viewProjection, lighting,
                     flags == CameraClearFlags::Skybox ? &skyView : nullptr);
    if (target) const_cast<RenderTexture*>(target)->MarkDrawn();
  }
  // Back to the screen target, where the overlay is drawn next.
  if (device) device->SetRenderTarget(nullptr);
  // No camera cleared the screen, so clear it to black or old pixels would stay under the overlay.
  if (device && !anyScreenCamera)
    device->BeginView({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, true,
                      Color::black, true);
  if (device) stats.drawCalls = device->DrawCalls();
}

void RenderSystem::DrawOverlay() {
  Canvas2D& canvas = Canvas2D::Get();
  // Another world's draws may point at textures that are gone.
  if (canvas.QuadCount() && !canvas.DrawnIn(world)) canvas.Clear();
  // Counted before the early return, so the number is also there when nothing is drawn.
  stats.overlayQuads = canvas.QuadCount();
  if (!enabled || !BindTarget()) return;
  int before = device->DrawCalls();
  device->DrawOverlay(canvas.Vertices(), canvas.Batches(), Screen::Width(), Screen::Height());
  // Adds only the overlay's own calls to those RenderCameras stored.
  stats.drawCalls += device->DrawCalls() - before;
  framePending = true;
}

// Clears even when drawing was skipped, otherwise quads would pile up from frame to frame.
void RenderSystem::FinishFrame() {
  DrawOverlay();
  Canvas2D::Get().Clear();
}

void RenderSystem::Present() {
  if (backend && !offscreen) backend->Present();
  framePending = false;
}

// On a failed bind the outputs are left untouched. The third argument to ReadPixels is true once
// the frame has been presented.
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
    // A failure here is not reported by itself; the PNG write below then fails and logs it.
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
