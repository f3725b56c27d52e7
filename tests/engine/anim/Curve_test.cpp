/*
 * Pins down the values that curves and colour gradients return between keys, on them, beyond them
 * and with no keys at all. Each test builds its own objects and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"

using namespace engine;

namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAtKnownPoints) {
  struct Case {
    AnimationCurve curve;
    float t;
    float expected;
  };
  const Case cases[] = {
      {AnimationCurve::Linear(0, 0, 2, 4), 1.0f, 2.0f},
      {AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3.0f},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},  // 3t² − 2t³
      {AnimationCurve::EaseInOut(0, 10, 1, 20), 0.75f, 18.4375f},
      {AnimationCurve::Constant(0, 1, 7), 0.3f, 7.0f},
      {AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}}), 1.0f, 1.0f},
      {AnimationCurve({{0, 0, 0, 2}, {1, 0, 2, 0}}), 0.5f, 0.0f},  // symmetric tangents cancel at the middle
      {AnimationCurve(), 3.0f, 0.0f},
      {AnimationCurve({{1, 5, 0, 0}}), -10.0f, 5.0f},
  };
  // The scaled ease at t = 0.75 gives 3 * 0.5625 - 2 * 0.421875 = 0.84375, hence 10 + 10 * 0.84375
  // = 18.4375.
  for (auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(3), 1);
  c.SetPostWrapMode(WrapMode::Loop);
  EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
  c.SetPostWrapMode(WrapMode::PingPong);
  // PingPong runs the second pass backwards, so 0.25 past the end reads as 1 - 0.25.
  EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5f);
  c.SetPreWrapMode(WrapMode::Loop);
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
  AnimationCurve c;
  c.AddKey(2, 20);
  c.AddKey(0, 0);
  // The return value is the index in sorted order: time 1 lands between 0 and 2.
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.Keys()[0].time, 0);
  EXPECT_EQ(c.Keys()[2].time, 2);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
  Gradient g;
  // Alpha reaches 0 at time 0.5 while the colour runs on to 1, so a shared key list would give
  // wrong values.
  g.SetKeys({{Color::red, 0}, {Color::blue, 1}}, {{1, 0}, {0, 0.5f}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.0f, 1e-5f);
  EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-5f);
  EXPECT_NEAR(g.Evaluate(2).b, 1.0f, 1e-5f);
  g.SetMode(GradientMode::Fixed);
  // In Fixed mode a point between two keys takes the later key's colour, unmixed.
  EXPECT_NEAR(g.Evaluate(0.5f).b, 1.0f, 1e-5f);
  EXPECT_TRUE(Gradient().Evaluate(0.3f) == Color::white);
}

}  // namespace
