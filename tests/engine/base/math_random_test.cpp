/*
 * Checks that the generator is repeatable, respects its bounds and spreads samples evenly.
 * Instance generators and the shared static one are seeded alike and compared draw by draw, so
 * those comparisons hold only while both sides make the same calls in the same order. The
 * distribution checks use fixed seeds and tolerances wide enough for sampling noise.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/base/Random.h"
#include "tests/engine/base/math_test_helpers.h"

namespace engine {
namespace {

// The generator is taken by reference, so each call continues its sequence. Comparing two
// sequences requires a fresh or reseeded generator on each side.
std::vector<int> Draw(Random& rng, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(rng.RangeInt(0, 1000000));
  return values;
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42);
  Random b(42);
  Random c(43);
  const std::vector<int> first = Draw(a, 100);
  EXPECT_EQ(first, Draw(b, 100));
  EXPECT_NE(first, Draw(c, 100));
  a.Reseed(42);
  EXPECT_EQ(Draw(a, 100), first);

  // The shared generator runs the same algorithm, so seeding it matches an instance.
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(0, 1000000), first[i]) << i;
  Random::InitState(7);
  const float v1 = Random::Value();
  const Vector3 s1 = Random::OnUnitSphere();
  // Reseeding must rewind everything, so the float and the vector are drawn again in the same
  // order as before.
  Random::InitState(7);
  EXPECT_EQ(Random::Value(), v1);
  EXPECT_EQ(Random::OnUnitSphere(), s1);
}

TEST(RandomTest, RangesStayInBounds) {
  Random rng(99);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    const int v = rng.RangeInt(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u) << "every value in [-3, 4) turns up";
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(rng.RangeInt(5, 5), 5);
  EXPECT_EQ(rng.RangeInt(5, 2), 5);
  EXPECT_EQ(Random::Range(9, 1), 9);
  for (int i = 0; i < 1000; ++i) {
    // This span is 2^32 - 1, which overflows a signed int if computed as max minus min.
    const int wide = rng.RangeInt(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }

  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const float f = rng.RangeFloat(-2, 3);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    sum += f;
    // Float ranges accept their ends in either order, unlike the integer ones.
    const float swapped = rng.RangeFloat(3, -2);
    ASSERT_GE(swapped, -2.0f);
    ASSERT_LE(swapped, 3.0f);
    const float unit = Random::Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
    const float shared = Random::Range(0.25f, 0.5f);
    ASSERT_GE(shared, 0.25f);
    ASSERT_LE(shared, 0.5f);
  }
  // The mean of [-2, 3] is 0.5. With 10000 samples its standard error is about 0.014, so 0.05
  // leaves over three deviations.
  EXPECT_NEAR(sum / 10000, 0.5, 0.05);
}

TEST(RandomTest, GeometricSamplesAreUniformEnough) {
  Random rng(2024);
  constexpr int kCount = 20000;
  Vector3 surfaceMean;
  Vector3 forwardMean;
  int innerBall = 0;
  int innerDisc = 0;
  for (int i = 0; i < kCount; ++i) {
    const Vector3 s = rng.PointOnUnitSphere();
    ASSERT_NEAR(s.Magnitude(), 1, 1e-5f);
    surfaceMean += s / kCount;
    const Vector3 ball = rng.PointInUnitSphere();
    ASSERT_LE(ball.Magnitude(), 1 + 1e-5f);
    // Drawing the radius uniformly would put half the points in this inner ball. Even filling by
    // volume puts only about 2500 of the 20000 there.
    if (ball.Magnitude() < 0.5f) ++innerBall;
    const Vector2 disc = rng.PointInUnitCircle();
    ASSERT_LE(disc.Magnitude(), 1 + 1e-5f);
    if (disc.Magnitude() < 0.5f) ++innerDisc;
    const Quaternion q = rng.UniformRotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
    forwardMean += q * Vector3::forward / kCount;
  }
  // Evenly spread directions cancel out, so a mean far from zero would reveal a bias.
  EXPECT_LT(surfaceMean.Magnitude(), 0.03f);
  EXPECT_LT(forwardMean.Magnitude(), 0.03f);
  // Volume and area fractions inside half the radius: 1/8 and 1/4.
  EXPECT_NEAR(innerBall / double(kCount), 0.125, 0.01);
  EXPECT_NEAR(innerDisc / double(kCount), 0.25, 0.015);

  // The static forms draw from the shared generator with the same algorithms.
  Random::InitState(5);
  Random same(5);
  EXPECT_EQ(Random::InsideUnitSphere(), same.PointInUnitSphere());
  EXPECT_EQ(Random::InsideUnitCircle(), same.PointInUnitCircle());
  EXPECT_EQ(Random::RotationUniform(), same.UniformRotation());
}

}  // namespace
}  // namespace engine
