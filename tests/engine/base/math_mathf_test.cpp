/*
 * Checks the Mathf functions mostly through tables whose rows hold the arguments and the expected
 * result. Damping is tested as a loop instead: each step's value goes into the next call, and the
 * velocity is carried between calls by reference, so one variable must stay with one motion. Noise
 * has no table of values and is checked for range, continuity and repetition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/base/Mathf.h"

namespace engine {
namespace {

// In these case types the arguments stand in the order of the call, with the expected result last.
struct Scalar1Case {
  float in;
  float expected;
};
struct Scalar2Case {
  float a, b;
  float expected;
};
struct Scalar3Case {
  float a, b, c;
  float expected;
};

TEST(MathfTest, RoundingSendsHalvesToEven) {
  // 2.5 goes down to 2 and 3.5 up to 4. The last row is near the limit of float precision, where
  // adding 0.5 in float and cutting off would give 10000002.
  const struct {
    float in;
    int expected;
  } cases[] = {{2.5f, 2},
               {3.5f, 4},
               {-2.5f, -2},
               {-3.5f, -4},
               {0.5f, 0},
               {-0.5f, 0},
               {1.5f, 2},
               {2.4999f, 2},
               {2.5001f, 3},
               {-2.6f, -3},
               {-0.4f, 0},
               {0.0f, 0},
               {1e7f + 1.0f, 10000001}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.expected) << c.in;
    EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.expected)) << c.in;
  }
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(1.5f), 1);
  EXPECT_EQ(Mathf::CeilToInt(1.5f), 2);
}

TEST(MathfTest, RepeatAndPingPongWrapNegatives) {
  // The result lies from 0 up to but not including the length: -370 plus two turns of 360 is 350,
  // and exact multiples such as -3 for length 3 give 0.
  const Scalar2Case repeat[] = {{5, 3, 2},      {-1, 3, 2},       {-3, 3, 0},       {7.5f, 2.5f, 0},
                                {370, 360, 10}, {-370, 360, 350}, {0.25f, 1, 0.25f}};
  for (const auto& c : repeat) EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << " " << c.b;
  // The pattern repeats every two lengths: with length 2, 3 is on the way back and gives 1, and -1
  // is the same point as 3.
  const Scalar2Case pingPong[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1},
                                  {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}};
  for (const auto& c : pingPong) EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a;
}

TEST(MathfTest, AnglesTakeTheShortWayAround) {
  // Results lie above -180 and up to 180, so a half turn is +180 in either direction, while 181
  // becomes -179.
  const Scalar2Case delta[] = {{1080, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
                               {0, 181, -179}, {-720, 45, 45}, {90, 90, 0},   {0, 540, 180}};
  for (const auto& c : delta)
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;

  // The result is not wrapped: halfway from 350 to 10 is 360, not 0. The factor is clamped, so 2
  // stops at the target.
  const Scalar3Case lerpAngle[] = {
      {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45}, {0, 90, 2, 90}};
  for (const auto& c : lerpAngle)
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(c.a, c.b, c.c), c.expected) << c.a << " " << c.b;

  // Once the target is within one step, the given target is returned unchanged: 350 with a step of
  // 30 yields 10 and not 370, and 0 towards 720 yields 720.
  const Scalar3Case moveAngle[] = {{350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 720, 5, 720}};
  for (const auto& c : moveAngle) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.a, c.b, c.c), c.expected) << c.a << " " << c.b;
  }
}

TEST(MathfTest, InterpolationHelpers) {
  // A negative step moves away from the target, as the last row shows.
  const Scalar3Case moveTowards[] = {
      {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -3, -3}};
  for (const auto& c : moveTowards) EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected);

  // Reversed limits work, so 2.5 is 0.75 of the way from 10 to 0. Equal limits give 0 instead of a
  // division by zero.
  const Scalar3Case inverseLerp[] = {
      {0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {3, 3, 3, 0}};
  for (const auto& c : inverseLerp) EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected);

  // The curve is 3t² - 2t³: t = 0.25 gives 0.1875 - 0.03125 = 0.15625, hence 11.5625 between 10
  // and 20.
  const Scalar3Case smoothStep[] = {{0, 1, 0, 0},
                                    {0, 1, 1, 1},
                                    {0, 1, 0.5f, 0.5f},
                                    {0, 1, 0.25f, 0.15625f},
                                    {10, 20, 0.25f, 11.5625f},
                                    {20, 10, 0.25f, 18.4375f},
                                    {0, 1, -1, 0},
                                    {0, 1, 2, 1}};
  for (const auto& c : smoothStep) EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.a, c.b, c.c), c.expected) << c.c;

  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  // Also fails to compile if SmoothStep can no longer be evaluated at compile time.
  static_assert(Mathf::SmoothStep(0, 1, 0.5f) == 0.5f);
}

TEST(MathfTest, ApproximatelyUsesRelativeTolerance) {
  // The tolerance grows with the values: at 1e6 a gap of 0.5 passes and 2 does not. Near zero only
  // a tiny fixed margin is left, which admits 1e-45 but not 1e-30.
  const struct {
    float a, b;
    bool expected;
  } cases[] = {{1, 1 + 1e-7f, true},    {1, 1.00001f, false}, {0, 0, true},
               {0, 1e-45f, true},       {0, 1e-30f, false},   {1e6f, 1e6f + 0.5f, true},
               {1e6f, 1e6f + 2, false}, {-1, 1, false}};
  for (const auto& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(MathfTest, SignClampAndMinMax) {
  // Zero counts as positive, so the result is never 0 for these inputs.
  const Scalar1Case sign[] = {{0, 1}, {-0.0f, 1}, {-3, -1}, {2, 1}};
  for (const auto& c : sign) EXPECT_EQ(Mathf::Sign(c.in), c.expected) << c.in;

  // Integer overloads only when every argument is an integer; mixed calls stay float.
  static_assert(std::is_same_v<decltype(Mathf::Clamp(5, 0, 3)), int>);
  static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
  static_assert(std::is_same_v<decltype(Mathf::Max({1, 5, 3})), int>);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::Clamp(-2.0f, -1, 1), -1);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(7), 1);
  EXPECT_FLOAT_EQ(Mathf::Min({3.f, 1.f, 2.f}), 1);
  EXPECT_EQ(Mathf::Max({1, 5, 3}), 5);
  // An empty list gives 0.
  EXPECT_FLOAT_EQ(Mathf::Min({}), 0);
  EXPECT_EQ(Mathf::Abs(-4), 4);
  EXPECT_FLOAT_EQ(Mathf::Abs(-4.5f), 4.5f);
}

TEST(MathfTest, PowersOfTwo) {
  // Ties go up, so 6, midway between 4 and 8, gives 8. 90 is 26 from 64 and 38 from 128, so it
  // goes down. Zero and negative inputs give 0.
  const struct {
    int in;
    bool isPower;
    int next, closest;
  } cases[] = {{0, false, 0, 0},     {1, true, 1, 1},        {2, true, 2, 2},    {3, false, 4, 4},
               {5, false, 8, 4},     {6, false, 8, 8},       {64, true, 64, 64}, {65, false, 128, 64},
               {90, false, 128, 64}, {100, false, 128, 128}, {-8, false, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPower) << c.in;
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
  }
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  // The last two rows are the hard ones: a time step ten times the smoothing time, and a smoothing
  // time of zero.
  const struct {
    float from, to, smoothTime, deltaTime;
  } cases[] = {{0, 10, 0.3f, 1.0f / 60}, {10, -5, 0.1f, 1.0f / 30}, {0, 1, 0.05f, 0.5f}, {3, 4, 0.0f, 0.02f}};
  for (const auto& c : cases) {
    float value = c.from;
    float velocity = 0;
    // Multiplying by the direction lets the same two checks serve rising and falling motion.
    const float direction = Mathf::Sign(c.to - c.from);
    for (int i = 0; i < 600; ++i) {
      const float next = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, Mathf::Infinity, c.deltaTime);
      ASSERT_GE((next - value) * direction, 0.0f) << "moved backwards at step " << i;
      ASSERT_GE((c.to - next) * direction, 0.0f) << "overshot at step " << i;
      value = next;
    }
    EXPECT_NEAR(value, c.to, 1e-3f) << c.from << " -> " << c.to;
  }
}

TEST(MathfTest, SmoothDampLimitsSpeedAndSurvivesZeroTime) {
  float value = 0;
  float velocity = 0;
  // Sixty steps make one second, so the speed limit of 5 allows at most 5 units of the 100.
  for (int i = 0; i < 60; ++i) value = Mathf::SmoothDamp(value, 100, velocity, 0.5f, 5.0f, 1.0f / 60);
  EXPECT_GT(value, 2.0f);
  EXPECT_LE(value, 5.0f) << "one second at 5 units/s";
  EXPECT_LE(velocity, 5.0f + 1e-3f);

  // Arriving too fast would carry it past the target: it stops there instead.
  velocity = 100;
  EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
  EXPECT_EQ(velocity, 0.0f);

  // With no time passing the value must stay put, and a velocity worked out by dividing by the
  // time step must not become NaN or infinite.
  velocity = 0;
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0), 5);
  EXPECT_EQ(velocity, 0.0f);
  velocity = 2;
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(1, 5, velocity, 0.3f, Mathf::Infinity, 0), 1);
  EXPECT_TRUE(std::isfinite(velocity));
}

TEST(MathfTest, SmoothDampAngleCrossesZero) {
  float angle = 350;
  float velocity = 0;
  for (int i = 0; i < 300; ++i) {
    const float next = Mathf::SmoothDampAngle(angle, 10, velocity, 0.2f, Mathf::Infinity, 1.0f / 60);
    // The short way from 350 to 10 leads up through 360, so the angle keeps growing towards 370;
    // that is why the end is compared by DeltaAngle.
    ASSERT_GE(next, angle) << "went the long way round at step " << i;
    angle = next;
  }
  EXPECT_NEAR(Mathf::DeltaAngle(angle, 10), 0, 1e-3f);
}

TEST(MathfTest, PerlinNoiseIsBoundedSmoothAndDeterministic) {
  float lo = 1;
  float hi = 0;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      // The uneven steps cover negative and positive coordinates and fall mostly between whole
      // numbers, where the noise varies.
      const float x = -50.0f + i * 0.37f;
      const float y = -50.0f + j * 0.41f;
      const float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f) << "not continuous at " << x << ", " << y;
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  // A constant would pass the range and continuity checks, so the samples must also spread over
  // most of the range.
  EXPECT_LT(lo, 0.25f);
  EXPECT_GT(hi, 0.75f);
  EXPECT_EQ(Mathf::PerlinNoise(12.34f, -5.6f), Mathf::PerlinNoise(12.34f, -5.6f));
  // At whole coordinates the noise is at its midpoint.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, -7), 0.5f);
  EXPECT_NEAR(Mathf::PerlinNoise(0.3f, 0.7f), Mathf::PerlinNoise(256.3f, -255.3f), 1e-3f) << "period 256";
  const float huge = Mathf::PerlinNoise(1e9f, -3e12f);
  // Such coordinates have no fraction left in a float, and the second exceeds a 32-bit integer. A
  // NaN would fail these comparisons too.
  EXPECT_TRUE(huge >= 0.0f && huge <= 1.0f);
}

}  // namespace
}  // namespace engine
