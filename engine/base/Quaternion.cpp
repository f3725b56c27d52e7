/*
 * Creates, converts and blends rotations stored as four floats. Constructors work from half angles
 * or from direction vectors, and degenerate input falls back to identity or a substitute axis
 * instead of dividing by zero. The interpolators flip one end when the dot product is negative,
 * blend the components and renormalise. RotateTowards turns an angle limit into a fraction for
 * SlerpUnclamped, which itself hands nearly equal rotations to LerpUnclamped.
 */
#include "engine/base/Quaternion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

// Add and Scaled treat the quaternion as a plain 4-vector, so their results need not be unit
// length.
constexpr Quaternion Add(const Quaternion& a, const Quaternion& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

// Any unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
  // Crossing with right fails when v lies along x, so (1, 0, 0) uses up instead.
  return Vector3::Cross(v, Mathf::Abs(v.x) < 0.9f ? Vector3::right : Vector3::up).Normalized();
}

// Wraps degrees into [0, 360).
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  auto result = static_cast<float>(wrapped + 0.0);  // + 0.0 turns -0 into 0
  // The narrowing to float can round a value just under 360 up to 360, which would break the
  // half-open range.
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

std::string Quaternion::ToString() const {
  return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w);
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  const Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return identity;
  const float half = angle * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  const auto half = [](float degrees) { return degrees * Mathf::Deg2Rad * 0.5f; };
  const Quaternion qy{0.0f, std::sin(half(y)), 0.0f, std::cos(half(y))};
  const Quaternion qx{std::sin(half(x)), 0.0f, 0.0f, std::cos(half(x))};
  const Quaternion qz{0.0f, 0.0f, std::sin(half(z)), std::cos(half(z))};
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix M = Ry * Rx * Rz, in double so angles near the poles keep their precision.
  const double qx = x, qy = y, qz = z, qw = w;
  const double norm = qx * qx + qy * qy + qz * qz + qw * qw;
  if (norm < 1e-30) return Vector3::zero;
  // Dividing by the squared length makes the matrix a pure rotation even when the quaternion isn't
  // unit length.
  const double s = 2.0 / norm;
  const double xx = qx * qx * s, yy = qy * qy * s, zz = qz * qz * s;
  const double xy = qx * qy * s, xz = qx * qz * s, yz = qy * qz * s;
  const double wx = qw * qx * s, wy = qw * qy * s, wz = qw * qz * s;
  const double m00 = 1.0 - (yy + zz), m01 = xy - wz, m02 = xz + wy;
  const double m12 = yz - wx;
  const double m20 = xz - wy, m21 = yz + wx, m22 = 1.0 - (xx + yy);
  // Column 2 of M is (sin y cos x, -sin x, cos y cos x).
  const double cosX = std::sqrt(m02 * m02 + m22 * m22);
  double yaw;
  if (cosX > 1e-6) {
    // Taking cos x as positive picks one of two equivalent solutions: Euler(100, 0, 0) comes back
    // as (80, 180, 180).
    yaw = std::atan2(m02, m22);
  } else {
    // Gimbal lock: only y -+ z is defined; put it all in y.
    yaw = std::atan2(-m20, m00);
  }
  // Undo the yaw: Ry^-1 * M = Rx * Rz, whose entries give x and z without the ill-conditioned divide.
  const double cy = std::cos(yaw), sy = std::sin(yaw);
  const double n00 = cy * m00 - sy * m20;
  const double n01 = cy * m01 - sy * m21;
  const double n22 = sy * m02 + cy * m22;
  // n22 equals cos x, which can't be negative here except through rounding; the floor keeps pitch
  // within +-90.
  const double pitch = std::atan2(-m12, std::max(n22, 0.0));
  // With z fixed at 0, Euler(90, 30, 10) reads back as (90, 20, 0).
  const double roll = cosX > 1e-6 ? std::atan2(-n01, n00) : 0.0;
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = Normalized();
  // Rounding can leave w just beyond 1, where acos returns NaN.
  const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
  angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
  // This is the sine of the half angle, the factor AngleAxis multiplied into the axis.
  const float s = std::sqrt(1.0f - cw * cw);
  axis = s > 1e-6f ? Vector3{q.x / s, q.y / s, q.z / s} : Vector3::right;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return identity;
  Vector3 r = Vector3::Cross(up.Normalized(), f);
  // Reached when up is parallel to forward, and also when up is zero, since neither gives a right
  // vector.
  if (r.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
  r.Normalize();
  const Vector3 u = Vector3::Cross(f, r);
  // Columns right, up, forward.
  const glm::quat q = glm::quat_cast(glm::mat3(r.x, r.y, r.z, u.x, u.y, u.z, f.x, f.y, f.z));
  return Normalize({q.x, q.y, q.z, q.w});
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return identity;
  const float d = Vector3::Dot(a, b);
  // For opposite vectors both the cross product and 1 + d vanish, leaving nothing to normalise; w
  // = 0 is a half turn.
  if (d < -1.0f + 1e-6f) {
    const Vector3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vector3 c = Vector3::Cross(a, b);
  // Adding 1 to the cosine yields the half angle without trigonometry: at 90 degrees c has length
  // 1 and w is 1, so both normalise to 0.7071.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float n = Dot(q, q);
  if (n < 1e-30f) return identity;
  // Dividing the conjugate by the squared length gives a true inverse for non-unit input too.
  return Scaled({-q.x, -q.y, -q.z, q.w}, 1.0f / n);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float m = std::sqrt(Dot(q, q));
  if (m < 1e-15f) return identity;
  return Scaled(q, 1.0f / m);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  // acos is imprecise near 1, so rotations less than about 0.16 degrees apart count as equal.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosine = Dot(a, b);
  Quaternion end = b;
  if (cosine < 0.0f) {
    // q and -q are the same rotation; take the shorter arc.
    end = Scaled(b, -1.0f);
    cosine = -cosine;
  }
  // Below roughly 3.6 degrees of rotation sinTheta gets small enough to spoil the divisions, and a
  // linear blend is nearly identical.
  if (cosine > 0.9995f) return LerpUnclamped(a, end, t);
  const float theta = std::acos(Mathf::Min(cosine, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize(Add(Scaled(a, wa), Scaled(end, wb)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const Quaternion end = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
  return Normalize(Add(Scaled(a, 1.0f - t), Scaled(end, t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero below, and snaps exactly onto the target once Angle reports 0.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. Min prevents overshoot, while a negative t
  // has to pass through, hence the unclamped call.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
