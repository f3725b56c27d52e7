/*
 * Implements the longer Vector3 operations: bounded steps, angles, spherical interpolation and
 * spring smoothing. MoveTowards and SmoothDamp are meant to be called repeatedly with the last
 * result as current, and SmoothDamp keeps its state in the caller's velocity. Slerp splits its
 * inputs into length and direction, treats the two separately and joins them at the end.
 */
#include "engine/base/Vector3.h"

#include <fmt/format.h>

namespace engine {

std::string Vector3::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float sqrDistance = delta.SqrMagnitude();
  // Covers both arrival within this step and a zero delta, which could not be normalized. A
  // negative step is kept out of the squared comparison and moves away from target.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqr = v.SqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  // One root of the product of squared lengths equals the product of both lengths.
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past +-1, where acos is NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // axis affects only the sign; the angle is measured between the full vectors, not their
  // projections on the plane. From right to up around forward is +90.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Mathf::Clamp01(t);
  const float lengthA = a.Magnitude();
  const float lengthB = b.Magnitude();
  // A vector this short has no usable direction, so the blend is a straight line.
  if (lengthA < 1e-5f || lengthB < 1e-5f) return LerpUnclamped(a, b, t);
  const Vector3 dirA = a / lengthA;
  const Vector3 dirB = b / lengthB;
  const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
  Vector3 direction;
  // Nearly parallel directions leave too small a perpendicular part to normalize accurately, and
  // here a normalized lerp is almost the same arc.
  if (cosine > 0.9995f) {
    direction = LerpUnclamped(dirA, dirB, t).Normalized();
  } else {
    // Removing the part along dirA leaves the direction at right angles to it, in the plane of
    // both inputs.
    Vector3 towardB = dirB - dirA * cosine;
    if (towardB.SqrMagnitude() < 1e-10f) {
      // Opposite directions: any perpendicular is a valid great circle.
      towardB = Cross(dirA, Mathf::Abs(dirA.x) < 0.9f ? right : up);
    }
    // Unit length is needed for the cosine and sine blend below to give a unit direction. For (1,
    // 0, 0) and (0, 2, 0) at t = 0.5 the angle is 45 degrees and the length 1.5, giving about
    // (1.06, 1.06, 0).
    towardB.Normalize();
    const float angle = std::acos(cosine) * t;
    direction = dirA * std::cos(angle) + towardB * std::sin(angle);
  }
  return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The floor on smoothTime avoids a division by zero in omega.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limiting the remaining offset limits the speed, and clampedTarget is then the point that the
  // spring pulls towards in this step.
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 clampedTarget = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = clampedTarget + (change + temp) * decay;
  if (Dot(target - current, output - target) > 0.0f) {
    // Would pass the target: stop on it.
    output = target;
    velocity = zero;
  }
  return output;
}

}  // namespace engine
