#pragma once
// A perspective camera. Screen points are in pixels from the lower left corner of the screen with z the
// distance in world units in front of the camera; viewport points are 0..1 over the camera's rect.
// Projections use the screen size of the current backend, so they work headless too.
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <class E>
struct EnumNames;
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::string_view names[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
};

class Camera : public Behaviour {
 public:
  // The first enabled camera tagged "MainCamera" (in the order cameras were enabled), or null.
  static Camera* Main();
  // Enabled cameras of the current world, lowest depth first (enable order among equals).
  static std::vector<Camera*> AllCameras();
  // The same into `out` (kept by the caller, so a frame allocates nothing once warm).
  static void AllCameras(std::vector<Camera*>& out);

  float FieldOfView() const { return fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float value) { fieldOfView = Mathf::Clamp(value, 1e-5f, 179.0f); }
  float NearClipPlane() const { return nearClipPlane; }
  void SetNearClipPlane(float value) { nearClipPlane = value; }
  float FarClipPlane() const { return farClipPlane; }
  void SetFarClipPlane(float value) { farClipPlane = value; }
  const Color& BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(const Color& value) { backgroundColor = value; }
  // Skybox has no sky of its own yet and clears to the background colour like SolidColor.
  CameraClearFlags ClearFlags() const { return clearFlags; }
  void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
  LayerMask CullingMask() const { return cullingMask; }
  void SetCullingMask(LayerMask value) { cullingMask = value; }
  // Cameras draw in increasing depth; later ones draw over earlier ones.
  float Depth() const { return depth; }
  void SetDepth(float value) { depth = value; }
  // Normalised viewport rect on the screen (0..1, from the lower left).
  const Rect& ViewportRect() const { return rect; }
  void SetViewportRect(const Rect& value) { rect = value; }

  // Draws into this texture instead of the screen (weapon and soldier previews shown by a RawImage);
  // the rect, aspect and pixel sizes then refer to the texture. Such cameras draw before the screen's.
  RenderTexture* TargetTexture() const { return targetTexture; }
  void SetTargetTexture(RenderTexture* value) { targetTexture = value; }

  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // World to view space. This is where the left-handed world (z forward) becomes OpenGL's right-handed
  // view space (camera looking down -z): the z axis is mirrored here and nowhere else.
  Matrix4x4 WorldToCameraMatrix() const;
  // OpenGL clip space (z in -1..1).
  Matrix4x4 ProjectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& position) const;
  Vector3 WorldToScreenPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ViewportToScreenPoint(const Vector3& position) const;
  Vector3 ScreenToViewportPoint(const Vector3& position) const;
  // Rays from the near plane through the point, in world space.
  Ray ViewportPointToRay(const Vector3& position) const;
  Ray ScreenPointToRay(const Vector3& position) const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("clearFlags", clearFlags);
    v("cullingMask", cullingMask);
    v("depth", depth);
    v("rect", rect);
    v("targetTexture", targetTexture);
  }

 private:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  LayerMask cullingMask = LayerMask::Everything();
  float depth = 0;
  Rect rect{0, 0, 1, 1};
  RenderTexture* targetTexture = nullptr;
};

}  // namespace engine
