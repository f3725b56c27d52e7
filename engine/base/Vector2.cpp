/*
 * Implements the larger Vector2 operations, which work on squared lengths first and take a square
 * root only when a result needs it. MoveTowards and SmoothDamp advance one step per call: the
 * caller passes the returned position back in as current. SmoothDamp also carries speed between
 * calls through the velocity reference, which it updates.
 */
#include "engine/base/Vector2.h"

#include <fmt/format.h>

namespace engine {

std::string Vector2::ToString() const { return fmt::format("({:.2f}, {:.2f})", x, y); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float sqrDistance = delta.SqrMagnitude();
  // The zero test keeps the division below away from 0 / 0. Squaring would hide a negative step's
  // sign, so such a step skips the snap and moves away from target.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can leave the ratio just beyond 1, where acos gives NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The sign is that of the 2D cross product: from (1, 0) to (0, 1) gives 1 * 1 - 0 * 0 = 1, so
  // +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

// Same spring as Mathf::SmoothDamp, on the whole vector so the speed limit applies to its length.
Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector2 clampedTarget = current - change;
  const Vector2 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector2 output = clampedTarget + (change + temp) * decay;
  // A positive dot product means output lies beyond target as seen from current, so the motion
  // ends there.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = zero;
  }
  return output;
}

}  // namespace engine
