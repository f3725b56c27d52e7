#pragma once
// A character's upright capsule moved by Move() with collide-and-slide: it stops at walls and
// slides along them, climbs steps up to StepOffset() and slopes up to SlopeLimit(), and slides
// down steeper ones. Rigidbodies do not push it. Height changes keep the centre; to keep the feet
// down, the caller moves Center() with the height (for a pivot at the feet: centre.y = height / 2).
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (set & flag) != CollisionFlags::None;
}

class CharacterController : public Collider {
 public:
  Kind GetKind() const override { return Kind::Controller; }

  // Moves by `motion` (world units, not per second) and reports what the capsule touched.
  // Raises OnControllerColliderHit on this object's behaviours for each surface hit.
  CollisionFlags Move(const Vector3& motion);
  // Moves at `speed` (m/s, y ignored) for this frame's delta time, with gravity; returns IsGrounded().
  bool SimpleMove(const Vector3& speed);

  bool IsGrounded() const { return HasFlag(flags, CollisionFlags::Below); }
  CollisionFlags Flags() const { return flags; }
  // The last move's displacement divided by the delta time (m/s).
  const Vector3& Velocity() const { return velocity; }

  const Vector3& Center() const { return center; }
  void SetCenter(const Vector3& value);
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  float SlopeLimit() const { return slopeLimit; }  // degrees
  void SetSlopeLimit(float degrees) { slopeLimit = degrees; }
  float StepOffset() const { return stepOffset; }
  void SetStepOffset(float value) { stepOffset = value; }
  float SkinWidth() const { return skinWidth; }
  void SetSkinWidth(float value) { skinWidth = value; }
  float MinMoveDistance() const { return minMoveDistance; }
  void SetMinMoveDistance(float value) { minMoveDistance = value; }

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("slopeLimit", slopeLimit);
    v("stepOffset", stepOffset);
    v("skinWidth", skinWidth);
    v("minMoveDistance", minMoveDistance);
  }

 private:
  friend struct physics_detail::Internals;
  Vector3 center = Vector3::zero;
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;
  float minMoveDistance = 0.001f;

  CollisionFlags flags = CollisionFlags::None;
  Vector3 velocity;
  float fallSpeed = 0;  // SimpleMove's vertical speed
  int moveDepth = 0;    // Move called from a hit callback
};

}  // namespace engine
