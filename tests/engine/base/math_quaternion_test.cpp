/*
 * Pins down the rotation conventions: left-handed turns, the order in which Euler angles apply,
 * and what degenerate input returns. Most checks compare what a rotation does to the basis
 * vectors, because q and -q turn vectors identically while differing as numbers. The Euler tests
 * go from angles to a quaternion and back, then rebuild the quaternion, so a different but
 * equivalent set of angles is still caught if it describes another rotation. Zero vectors,
 * opposite vectors and poles appear as explicit cases since the general formulas break down there.
 */
#include <gtest/gtest.h>

#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "tests/engine/base/math_test_helpers.h"

namespace engine {
namespace {

using engine::testing::Near;
using engine::testing::SameRotation;

TEST(QuaternionTest, EulerRotatesTheBasisLeftHanded) {
  const struct {
    Quaternion rotation;
    Vector3 in, out;
  } cases[] = {
      {Quaternion::Euler(0, 90, 0), Vector3::forward, Vector3::right},
      {Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},
      {Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
      {Quaternion::Euler(0, -90, 0), Vector3::forward, Vector3::left},
      {Quaternion::Euler(0, 90, 0), Vector3::right, Vector3::back},
      {Quaternion::Euler(0, 180, 0), Vector3::forward, Vector3::back},
      {Quaternion::AngleAxis(90, Vector3::right), Vector3::up, Vector3::forward},
      // Order: z first, then x, then y. Applying them in another order gives a different answer.
      {Quaternion::Euler(0, 90, 90), Vector3::up, Vector3::forward},
      {Quaternion::Euler(90, 0, 90), Vector3::right, Vector3::forward},
      {Quaternion::Euler(90, 90, 0), Vector3::forward, Vector3::down},
      {Quaternion::Euler(Vector3{0, 90, 0}), Vector3::forward, Vector3::right},
      {Quaternion::identity, Vector3{1, 2, 3}, Vector3{1, 2, 3}},
  };
  // To trace the order with Euler(0, 90, 90): the z turn takes up to left, then the y turn takes
  // left to forward. With y first, up would stay put and then end at left.
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(c.rotation * c.in, c.out, 1e-5f)) << c.rotation.ToString() << " * " << c.in.ToString();
  }
  // The rightmost factor acts first, so this product spells out z, then x, then y using
  // single-axis turns.
  const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up) *
                              Quaternion::AngleAxis(-50, Vector3::right) *
                              Quaternion::AngleAxis(70, Vector3::forward);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(-50, 30, 70), composed));
}

TEST(QuaternionTest, EqualityIsApproximateAndSignSensitive) {
  EXPECT_EQ(Quaternion::Euler(0, 0, 0), Quaternion::identity);
  // A turn of 0.001 degrees leaves a y component of about 0.0000087, which equality must absorb.
  // One degree gives about 0.0087 and must count as different.
  EXPECT_EQ(Quaternion::Euler(0, 1e-3f, 0), Quaternion::identity);
  EXPECT_NE(Quaternion::Euler(0, 1, 0), Quaternion::identity);
  // 360 degrees is the same rotation but the negated quaternion.
  EXPECT_NE(Quaternion::Euler(360, 0, 0), Quaternion::identity);
  // Quaternions store half angles, so 360 degrees gives w = cos 180 = -1. Rotating a vector uses
  // the quaternion twice and the sign cancels.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(360, 0, 0), Quaternion::identity));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  // Many angle triples describe one rotation, so the table fixes which one comes back. For {200,
  // 30, 40}, x becomes 180 - 200 = -20, wrapped to 340, while y and z each gain 180.
  const struct {
    Vector3 in, expected;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 400, 370}, {45, 40, 10}},
      {{-45, -400, -370}, {315, 320, 350}},
      {{0, 720, -360}, {0, 0, 0}},
      {{30, 180, 0}, {30, 180, 0}},
      {{0, 0, 180}, {0, 0, 180}},
      // Pitch past the pole comes back as the equivalent (180 - x, y + 180, z + 180).
      {{100, 0, 0}, {80, 180, 180}},
      {{200, 30, 40}, {340, 210, 220}},
      {{180, 0, 0}, {0, 180, 180}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89, 10, 20}, {271, 10, 20}},
      // Gimbal lock: z is zeroed, y keeps y - z (looking down) or y + z (looking up).
      {{90, 0, 0}, {90, 0, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 15, 0}, {270, 15, 0}},
      {{450, -30, 0}, {90, 330, 0}},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      // The difference is taken around the circle, so 359.999 against an expected 0 counts as
      // 0.001 degrees rather than almost a full turn.
      EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0, 2e-3f)
          << c.in.ToString() << " gave " << e.ToString();
      EXPECT_GE(e[i], 0.0f);
      // The upper bound is strict. A tiny negative angle plus 360 can round to exactly 360 in
      // float, and that must not be returned.
      EXPECT_LT(e[i], 360.0f);
    }
    // Pitch stays within a quarter turn of level, up or down. Steeper input has to be expressed
    // through y and z instead.
    EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.ToString();
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << c.in.ToString();
  }
}

TEST(QuaternionTest, EulerAnglesRebuildTheRotationNearThePoles) {
  // The pitches straddle both poles at shrinking distances. There y and z turn about nearly the
  // same axis, so their individual values are poorly determined and only the rebuilt rotation is
  // compared.
  const float pitches[] = {89.9f, 89.99f, 89.999f, 89.9999f, 90.0001f, 90.01f, -89.99f, -89.9999f, -90.001f};
  for (float pitch : pitches) {
    const Quaternion q = Quaternion::Euler(pitch, 37, -23);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 1e-4f)) << pitch;
  }
  // The fixed seed makes a failing triple repeatable. The range spans two full turns each way on
  // every axis, so wrapping is exercised too.
  Random rng(1234);
  for (int i = 0; i < 500; ++i) {
    const Vector3 in{rng.RangeFloat(-720, 720), rng.RangeFloat(-720, 720), rng.RangeFloat(-720, 720)};
    const Quaternion q = Quaternion::Euler(in);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 1e-4f)) << in.ToString();
  }
}

TEST(QuaternionTest, LookRotation) {
  // Inputs need not be unit length or perpendicular. With forward (0, 0, 1) and up (0, 1, 1), only
  // the part of up at right angles to forward matters, which is (0, 1, 0), hence identity. A zero
  // forward gives no direction and also yields identity.
  const struct {
    Vector3 forward, up;
    Quaternion expected;
  } cases[] = {
      {Vector3::forward, Vector3::up, Quaternion::identity},
      {Vector3::right, Vector3::up, Quaternion::Euler(0, 90, 0)},
      {Vector3::back, Vector3::up, Quaternion::Euler(0, 180, 0)},
      {Vector3::left * 3.0f, Vector3::up, Quaternion::Euler(0, -90, 0)},
      {{0, -1, 1}, Vector3::up, Quaternion::Euler(45, 0, 0)},
      {{1, 0, 1}, Vector3::up * 5.0f, Quaternion::Euler(0, 45, 0)},
      {Vector3::forward, Vector3::right, Quaternion::Euler(0, 0, -90)},
      {Vector3::forward, {0, 1, 1}, Quaternion::identity},
      {Vector3::zero, Vector3::up, Quaternion::identity},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), c.expected)) << c.forward.ToString();
  }

  // Parallel to up: no roll is defined, but it must still look where asked.
  const Vector3 parallel[] = {Vector3::up, Vector3::down, Vector3::up * 5.0f, {0, 1, 1e-7f}};
  for (const Vector3& f : parallel) {
    const Quaternion q = Quaternion::LookRotation(f);
    // Rotation preserves length, so the unit forward vector can only match the normalized target.
    EXPECT_TRUE(Near(q * Vector3::forward, f.Normalized(), 1e-5f)) << f.ToString();
    // The dot product with itself is the squared length. It shows that the fallback for a parallel
    // up still returns a unit quaternion.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
  }
  Quaternion q;
  q.SetLookRotation(Vector3::right);
  EXPECT_TRUE(Near(q * Vector3::forward, Vector3::right, 1e-5f));
}

TEST(QuaternionTest, FromToRotationTakesTheShortestArc) {
  // Equal and opposite pairs both have a zero cross product, so it cannot supply an axis. For
  // opposite pairs any perpendicular axis is acceptable, which is why the axis itself is not
  // compared.
  const struct {
    Vector3 from, to;
  } cases[] = {{Vector3::forward, Vector3::right},
               {Vector3::right, Vector3::up},
               {Vector3::up, {1, 1, 0}},
               {{0, 0, 5}, {0, 3, 0}},
               {Vector3::up, Vector3::up},
               {{1, 2, 3}, {1, 2, 3.01f}},
               // Opposite vectors.
               {Vector3::forward, Vector3::back},
               {Vector3::up, Vector3::down},
               {Vector3::right, Vector3::left},
               {{1, 2, 3}, {-1, -2, -3}}};
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f))
        << c.from.ToString() << c.to.ToString();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
    float angle;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    // Landing on the target is not enough, because extra spin about the target would land there as
    // well. The angle between the two vectors is the smallest turn that works.
    EXPECT_NEAR(angle, Vector3::Angle(c.from, c.to), 0.05f) << "not the shortest arc";
  }
  // A zero vector has no direction to turn from, so the result is no rotation.
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionTest, InterpolationAndAngles) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
  // Slerp limits the fraction to 1 and stops at b, while the unclamped form carries on to twice
  // the angle.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
  // The midpoint is where linear and spherical blending agree by symmetry. At 0.25 a normalized
  // linear blend would give about 21.6 degrees instead of 22.5.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Across 0 degrees, and with a negated end, both still take the short way.
  EXPECT_TRUE(
      SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f), a));
  // This is the same rotation as b with every sign flipped. Blending towards it without first
  // flipping one end would go the long way round, giving -135 degrees at the midpoint instead of
  // 45.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));

  const struct {
    Quaternion a, b;
    float angle;
  } angles[] = {{a, b, 90},
                {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},
                {a, Quaternion::Euler(180, 0, 0), 180},
                {b, b, 0},
                {b, negB, 0}};
  // Angles are unsigned and at most 180, so yaws of 10 and 350 are 20 apart, and a negated
  // quaternion is 0 away from its twin.
  for (const auto& c : angles) EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.angle, 0.01f);

  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
  // A step larger than the remaining 90 degrees must stop at the target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 200), b));
}

TEST(QuaternionTest, InverseComposeAndAngleAxis) {
  const Quaternion q = Quaternion::Euler(33, -71, 12);
  const Quaternion r = Quaternion::Euler(-5, 140, 80);
  const Vector3 v{1, -2, 0.5f};
  EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  // As with matrices, the right-hand rotation of a product acts first.
  EXPECT_TRUE(Near((q * r) * v, q * (r * v)));

  float angle;
  Vector3 axis;
  Quaternion::AngleAxis(73, {1, 2, 3}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 73, 1e-3f);
  // The axis went in with length about 3.74 and must come back as a unit vector, with the angle
  // unaffected by that length.
  EXPECT_TRUE(Near(axis, Vector3{1, 2, 3}.Normalized()));
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0);
  // No turn means no defined axis, so right is the agreed answer and callers still receive a
  // usable unit vector.
  EXPECT_EQ(axis, Vector3::right);
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);

  EXPECT_EQ((Quaternion{0, 0, 0, 2}).Normalized(), Quaternion::identity);
  // Zero length cannot be divided out. Identity is returned instead of NaN components.
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
}

}  // namespace
}  // namespace engine
