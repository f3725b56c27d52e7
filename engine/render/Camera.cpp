/*
 * Converts points between world, viewport and screen space for a perspective camera, and finds the
 * enabled cameras of the current world. PixelRect underlies the aspect ratio and each pixel
 * conversion, so a target texture or partial viewport changes them all together. World to viewport
 * goes through the view and projection matrices; the way back inverts no matrix but rebuilds the
 * offset from the tangent of half the field of view.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// The registry is shared by all worlds, so its cameras have to be filtered; without a current
// world none match.
bool InCurrentWorld(const Camera& c) {
  World* w = World::Current();
  return w && c.gameObject().GetWorld() == w;
}
}  // namespace

Camera* Camera::Main() {
  for (Camera* c : RenderRegistry::Cameras())
    if (c->CompareTag("MainCamera") && InCurrentWorld(*c)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> list;
  AllCameras(list);
  return list;
}

void Camera::AllCameras(std::vector<Camera*>& list) {
  list.clear();
  for (Camera* c : RenderRegistry::Cameras())
    if (InCurrentWorld(*c)) list.push_back(c);
  // Insertion sort: a handful of cameras, stable, and no temporary buffer.
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && list[j]->Depth() < list[j - 1]->Depth(); --j) std::swap(list[j], list[j - 1]);
}

// Main and AllCameras read this list, so they see a camera only between these two calls.
void Camera::OnEnable() { RenderRegistry::Add(RenderRegistry::Cameras(), this); }
void Camera::OnDisable() { RenderRegistry::Remove(RenderRegistry::Cameras(), this); }

Rect Camera::PixelRect() const {
  float w = static_cast<float>(targetTexture ? targetTexture->Width() : Screen::Width());
  float h = static_cast<float>(targetTexture ? targetTexture->Height() : Screen::Height());
  // The edges are clamped, not the size: x -0.25 with width 0.5 leaves 0 to 0.25, which is 200
  // pixels of an 800 pixel target.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::PixelWidth() const { return static_cast<int>(PixelRect().width + 0.5f); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().height + 0.5f); }

float Camera::Aspect() const {
  Rect r = PixelRect();
  // A rect without height would divide by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = transform();
  // Unit scale, so that scaling the camera's object does not distort the view.
  Matrix4x4 worldToLocal = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one).Inverse();
  return Matrix4x4::Scale({1, 1, -1}) * worldToLocal;
}

Matrix4x4 Camera::ProjectionMatrix() const {
  // The setters take any value; these limits keep near above zero and far beyond near, without
  // which the projection divides by zero.
  float nearPlane = Mathf::Max(nearClipPlane, 1e-4f);
  float farPlane = Mathf::Max(farClipPlane, nearPlane + 1e-3f);
  return Matrix4x4::Perspective(fieldOfView, Aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
  Vector4 view = WorldToCameraMatrix() * Vector4{position.x, position.y, position.z, 1};
  Vector4 clip = ProjectionMatrix() * view;
  // A point in the camera's own plane has w 0; the tiny value avoids a division by zero.
  float w = clip.w != 0 ? clip.w : 1e-20f;
  // Maps -1..1 to 0..1, so 0.5 becomes 0.75. Behind the camera z is negative and x and y come out
  // mirrored, so check z before using them.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
  Rect r = PixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  Rect r = PixelRect();
  return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0, p.z};
}

Ray Camera::ViewportPointToRay(const Vector3& p) const {
  // Direction through the point in view space, then to world space with the camera's rotation.
  float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // At 90 degrees and aspect 1, tanHalf is 1, so viewport (1, 0.5) gives (1, 0, 1). The z of p is
  // not used.
  Vector3 local{(p.x * 2 - 1) * tanHalf * Aspect(), (p.y * 2 - 1) * tanHalf, 1};
  const Transform& t = transform();
  Vector3 direction = t.Rotation() * local;
  // The direction has depth 1 along the forward axis, not length 1, so this product lands on the
  // near plane at any angle. Normalising it first would break that.
  Vector3 origin = t.Position() + direction * nearClipPlane;
  return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
  // z is the distance along the camera's forward axis, so scale the unit-depth direction by it.
  float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // With the same 90 degree camera, (1, 0.5, 10) gives (10, 0, 10); z 0 gives the camera's own
  // position.
  Vector3 local{(p.x * 2 - 1) * tanHalf * Aspect() * p.z, (p.y * 2 - 1) * tanHalf * p.z, p.z};
  const Transform& t = transform();
  return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

}  // namespace engine
