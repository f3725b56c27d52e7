/*
 * Pins the numbers produced by the maths behind the camera, the shake, the bob and general
 * helpers, mostly with small tables of input and expected output. The cases favour edges: zero
 * divisors, t outside 0 to 1, angles past a limit and values halfway between two roundings.
 * Nothing here needs a world. The random helpers are sampled from a fixed seed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "game/gameplay/player/FPCameraLook.h"
#include "game/gameplay/player/ShakeCamera.h"
#include "game/gameplay/player/UCurveControlledBob.h"
#include "game/gameplay/player/UMathf.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Ferrox::Utility::UMathf;

// The weight is t*t*(3 - 2t). For t = 0.25 it is 0.0625 * 2.5 = 0.15625, so 0 to 10 gives 1.5625;
// for t = 0.1 it is 0.028, so 60 to 65 gives 60.14.
TEST(MathHelpers, SmoothStepInterpolatesWithClampedT) {
  struct Case {
    float from, to, t, expected;
  } cases[] = {{0, 10, 0, 0},  {0, 10, 1, 10}, {0, 10, 0.5f, 5},       {0, 10, 0.25f, 1.5625f},
               {0, 10, -1, 0}, {0, 10, 2, 10}, {60, 65, 0.1f, 60.14f}, {5, 5, 0.3f, 5}};
  for (const auto& c : cases)
    EXPECT_NEAR(engine::Mathf::SmoothStep(c.from, c.to, c.t), c.expected, 1e-4f)
        << c.from << "→" << c.to << " t=" << c.t;
}

// Lengths 2 and 4 meet at 3 while the direction turns 45 degrees, so both components are 3 *
// sqrt(0.5). Parallel vectors have no angle to turn through, where dividing by its sine would
// fail, and t = 2 acts as 1.
TEST(MathHelpers, VectorSlerpTurnsTheDirectionAndLerpsTheLength) {
  struct Case {
    Vector3 a, b;
    float t;
    Vector3 expected;
  } cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 0.5f, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
      {{2, 0, 0}, {0, 4, 0}, 0.5f, {3 * std::sqrt(0.5f), 3 * std::sqrt(0.5f), 0}},
      {{1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}, 2.0f, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    Vector3 r = Vector3::Slerp(c.a, c.b, c.t);
    EXPECT_NEAR((r - c.expected).Magnitude(), 0, 1e-4f) << r.ToString();
  }
}

TEST(MathHelpers, PitchClampHoldsThroughTheQuaternionPath) {
  Ferrox::Runtime::FPCameraLook look;
  struct Case {
    float pitch, expected;
  } cases[] = {{30, 30}, {-89, -89}, {95, 90}, {-120, -90}, {179, 90}};
  for (const auto& c : cases) {
    Quaternion q = look.ClampRotation(Quaternion::Euler(c.pitch, 0, 0));
    float x = q.EulerAngles().x;
    // Euler angles read back from 0 to 360, so a pitch of -89 arrives as 271 and is brought back
    // to signed form.
    if (x > 180) x -= 360;
    EXPECT_NEAR(x, c.expected, 0.05f) << "pitch " << c.pitch;
  }
  // A half turn has w = 0: no division, the rotation comes back finite.
  Quaternion half{1, 0, 0, 0};
  // The members are x, y, z, w, so this is a half turn about x.
  Quaternion r = look.ClampRotation(half);
  EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.w));
  // Pushed up for a long time, one small step at a time, the camera stops at the limit.
  Quaternion accumulated = Quaternion::identity;
  // 500 steps of -1.3 add up to -650 degrees. The clamp has to hold at every step, or the pitch
  // would go over the top and wrap round.
  for (int i = 0; i < 500; ++i)
    accumulated = look.ClampRotation(accumulated * Quaternion::Euler(-1.3f, 0, 0));
  float x = accumulated.EulerAngles().x;
  EXPECT_NEAR(x > 180 ? x - 360 : x, -90, 0.05f);
}

TEST(MathHelpers, CurveTangentsShapeTheShakeAndTheBob) {
  engine::AnimationCurve shake = Ferrox::Runtime::ShakeCamera::ShakeCurve();
  struct Case {
    const engine::AnimationCurve* curve;
    float t, expected, tolerance;
  } cases[] = {
      {&shake, 0, 0, 1e-5f},         {&shake, 0.2f, 1, 1e-5f},
      {&shake, 1, 0, 1e-5f},         {&shake, 2, 0, 1e-5f},  // clamped after the last key
      {&shake, 0.01f, 0.12f, 0.02f},                         // the out-tangent 4π starts it steeply
  };
  // At t = 0.01 the starting slope of 4π, about 12.57, gives roughly 0.126; the curve bends away a
  // little, hence the wide tolerance.
  for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, c.tolerance) << "t=" << c.t;
  engine::AnimationCurve bob = Ferrox::Runtime::UCurveControlledBob::SinCurve();
  EXPECT_NEAR(bob.Evaluate(0.5f), 1, 1e-5f);
  EXPECT_NEAR(bob.Evaluate(1.5f), -1, 1e-5f);
  // A true sine would give about 0.707 here. The eased curve gives 0.5, halfway between the keys'
  // values 0 and 1.
  EXPECT_NEAR(bob.Evaluate(0.25f), 0.5f, 1e-4f) << "flat tangents: an ease between keys";
  EXPECT_NEAR(bob.Evaluate(1.0f), 0, 1e-5f);
}

TEST(MathHelpers, InverseLerpAndSignAtTheirEdges) {
  // Equal ends leave a range of zero to divide by; the answer is defined as 0.
  EXPECT_EQ(engine::Mathf::InverseLerp(3, 3, 7), 0.0f);
  EXPECT_EQ(engine::Mathf::Sign(0), 1.0f);
  // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
  EXPECT_EQ(engine::Mathf::Round(2.5f), 2.0f);
  EXPECT_EQ(engine::Mathf::Round(3.5f), 4.0f);
}

TEST(UMathf, Table) {
  // Zero divides nothing but zero. INT_MIN % -1 overflows in C++, so that pair needs its own path
  // to answer true.
  EXPECT_FALSE(UMathf::IsDivisble(7, 0));
  EXPECT_TRUE(UMathf::IsDivisble(0, 0));
  EXPECT_TRUE(UMathf::IsDivisble(INT_MIN, -1));
  EXPECT_TRUE(UMathf::IsDivisble(9, -3));
  EXPECT_FALSE(UMathf::IsDivisble(10, 3));
  EXPECT_EQ(UMathf::GetPersent(5, 0), 0.0f);
  EXPECT_FLOAT_EQ(UMathf::GetPersent(25, 200), 12.5f);
  // Rounds to steps of 1/parts: 1.25 * 2 = 2.5 rounds to 2, and 2 / 2 = 1. Likewise 0.33 * 10 =
  // 3.3 rounds to 3, giving 0.3.
  EXPECT_FLOAT_EQ(UMathf::AllocatePart(1.25f, 2), 1.0f) << "halves to even";
  EXPECT_FLOAT_EQ(UMathf::AllocatePart(1.75f, 2), 2.0f);
  EXPECT_FLOAT_EQ(UMathf::AllocatePart(0.33f, 10), 0.3f);
  // The upper end is not part of the loop, so 5 wraps to 0 while 4.9 stays.
  EXPECT_EQ(UMathf::Loop(5, 0, 5), 0.0f);
  EXPECT_EQ(UMathf::Loop(4.9f, 0, 5), 4.9f);
  EXPECT_TRUE(UMathf::InRange(5, 5, 6));
  EXPECT_FALSE(UMathf::InRange(6.01f, 5, 6));
  EXPECT_TRUE(UMathf::Approximately(1.0f, 1.05f, 0.1f));
  EXPECT_FALSE(UMathf::Approximately(1.0f, 1.1f, 0.1f));
  // A fixed seed makes the 100 samples the same on each run, so a failure can be repeated.
  engine::Random::InitState(7);
  for (int i = 0; i < 100; ++i) {
    Vector3 c = UMathf::RandomPositionInCircle({10, 2, -4}, 3);
    EXPECT_LE(Vector3::Distance(c, {10, 2, -4}), 3.0001f);
    EXPECT_EQ(c.y, 2);
    // The first size runs along z and the second along x, so 4 and 2 allow 2 either way in z and 1
    // in x.
    Vector3 r = UMathf::RandomPositionInRectangle({0, 1, 0}, 4, 2);
    EXPECT_LE(std::abs(r.x), 1.0f);
    EXPECT_LE(std::abs(r.z), 2.0f);
  }
}

}  // namespace
