#pragma once
// Rays and infinite planes.
#include "engine/base/Mathf.h"
#include "engine/base/Vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward;

  Ray() = default;
  // direction is normalised (zero stays zero).
  Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(direction.Normalized()) {}

  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
  Vector3 normal = Vector3::up;
  float distance = 0.0f;

  Plane() = default;
  // normal is normalised.
  Plane(const Vector3& normal, float distance) : normal(normal.Normalized()), distance(distance) {}
  // Plane through point.
  Plane(const Vector3& normal, const Vector3& point) { SetNormalAndPosition(normal, point); }

  void SetNormalAndPosition(const Vector3& inNormal, const Vector3& point) {
    normal = inNormal.Normalized();
    distance = -Vector3::Dot(normal, point);
  }
  // Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
  constexpr bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }

  // True when the ray hits the plane in front of its origin; enter is the distance along the ray (negative
  // when the plane is behind, 0 when the ray is parallel).
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }
};

}  // namespace engine
