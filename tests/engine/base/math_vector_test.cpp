/*
 * Checks the float and integer vector types against values that can be worked out by hand. Float
 * vector equality is itself approximate, so it is tested separately, and the exact-looking
 * comparisons elsewhere rely on it. Degenerate input such as zero vectors, opposite directions and
 * coincident points is mixed into the tables. The damping tests are simulations: they feed
 * position and velocity from one step into the next and judge the whole path or its end.
 */
#include <gtest/gtest.h>

#include "engine/base/Vector2.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"
#include "engine/base/Vector4.h"
#include "tests/engine/base/math_test_helpers.h"

namespace engine {
namespace {

using engine::testing::Near;

// Left-handed basis: the usual cross product formula gives right x up = forward.
static_assert(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward);
// Together with the line above, these follow the cyclic order right, up, forward. Swapping the
// operands of a cross product would negate the result.
static_assert(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right);
static_assert(Vector3::Cross(Vector3::forward, Vector3::right) == Vector3::up);
static_assert(Vector3{1, 2, 3} + Vector3{4, 5, 6} == Vector3{5, 7, 9});

TEST(Vector3Test, ArithmeticAndAccess) {
  const Vector3 v{1, 2, 3};
  EXPECT_EQ(v * 2.0f, (Vector3{2, 4, 6}));
  EXPECT_EQ(2.0f * v, (Vector3{2, 4, 6}));
  EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 1, 1.5f}));
  EXPECT_EQ(-v, (Vector3{-1, -2, -3}));
  EXPECT_EQ(Vector3::Scale(v, {2, 0, -1}), (Vector3{2, 0, -3}));
  EXPECT_EQ(Vector3::Min(v, {0, 5, 3}), (Vector3{0, 2, 3}));
  EXPECT_EQ(Vector3::Max(v, {0, 5, 3}), (Vector3{1, 5, 3}));
  EXPECT_FLOAT_EQ(Vector3::Dot(v, {4, -5, 6}), 12);
  EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {3, 4, 0}), 5);
  Vector3 w = v;
  w[1] = 7;
  // Writing through the index must change the named component too: 1 + 7 + 3 = 11.
  EXPECT_EQ(w[0] + w[1] + w[2], 11);
  w += {1, 1, 1};
  EXPECT_EQ(w, (Vector3{2, 8, 4}));
  EXPECT_EQ(v.ToString(), "(1.00, 2.00, 3.00)");
  // Text is rounded to two decimals and padded with zeros, so 0.126 prints as 0.13.
  EXPECT_EQ((Vector3{-0.5f, 0.126f, 1000}).ToString(), "(-0.50, 0.13, 1000.00)");
}

TEST(Vector3Test, EqualityIsApproximate) {
  EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.000001f}));
  // The cutoff lies between a difference of about 0.000001, which is ignored, and 0.0001, which is
  // not.
  EXPECT_FALSE((Vector3{1, 2, 3} == Vector3{1, 2, 3.0001f}));
  EXPECT_TRUE((Vector3{1, 2, 3} != Vector3{1, 2, 3.0001f}));
}

TEST(Vector3Test, NormalizeTreatsTinyVectorsAsZero) {
  EXPECT_EQ((Vector3{3, 0, 4}).Normalized(), (Vector3{0.6f, 0, 0.8f}));
  // Without a cutoff for tiny lengths this would come back as (1, 0, 0). Below it the direction is
  // treated as noise.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).Normalized(), Vector3::zero);
  Vector3 v{0, -7, 0};
  v.Normalize();
  EXPECT_EQ(v, Vector3::down);
  EXPECT_FLOAT_EQ((Vector3{2, 3, 6}).Magnitude(), 7);
}

TEST(Vector3Test, AnglesInDegrees) {
  const struct {
    Vector3 from, to;
    float angle;
  } cases[] = {{Vector3::right, Vector3::up, 90},
               {Vector3::right, Vector3::right, 0},
               {Vector3::right, Vector3::left, 180},
               {Vector3::right, {1, 1, 0}, 45},
               {Vector3::right * 1000.0f, Vector3::up * 0.001f, 90},
               {{1, 2, 3}, {2, 4, 6}, 0},
               {{1, 2, 3}, {-2, -4, -6}, 180},
               {Vector3::zero, Vector3::up, 0}};
  // Lengths must cancel out, even for 1000 against 0.001. Rounding can push the cosine of parallel
  // vectors just past 1, where acos gives NaN, so those rows matter. A zero vector yields 0.
  for (const auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from.ToString();

  // Turning forward towards right is positive about up (left-hand rule).
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90);
  // Forward to left is -90 about up, so viewing the turn about the opposite axis flips the sign.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::down), 90);
}

TEST(Vector3Test, ProjectionsAndReflection) {
  EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::up), (Vector3{0, 2, 0}));
  // The target need not be unit length: the dot product 10 divided by the squared length 25, times
  // 5, gives 2.
  EXPECT_EQ(Vector3::Project({1, 2, 3}, {0, 5, 0}), (Vector3{0, 2, 0}));
  // The squared length is 0 here, so dividing by it has to be avoided.
  EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::zero), Vector3::zero);
  // This is what remains after removing the part along the normal: (1, 2, 3) minus (0, 2, 0).
  EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, {0, 4, 0}), (Vector3{1, 0, 3}));
  // Twice the part along the normal is subtracted. The dot product is -1, so y becomes -1 + 2 = 1.
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), (Vector3{1, 1, 0}));
}

TEST(Vector3Test, StepsAndClamps) {
  const struct {
    Vector3 from, to;
    float maxDelta;
    Vector3 expected;
  } moves[] = {{Vector3::zero, {10, 0, 0}, 3, {3, 0, 0}},
               {Vector3::zero, {1, 0, 0}, 3, {1, 0, 0}},
               {{1, 1, 1}, {1, 1, 1}, 3, {1, 1, 1}},
               {Vector3::zero, {0, 0, 10}, -2, {0, 0, -2}}};
  // A step never passes the target, coincident points stay put without dividing by zero, and a
  // negative step moves away from the target.
  for (const auto& c : moves) EXPECT_EQ(Vector3::MoveTowards(c.from, c.to, c.maxDelta), c.expected);

  // Length 5 is cut to 2.5, which halves each component. A vector already within the limit is
  // unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), (Vector3{1.5f, 2, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10), (Vector3{3, 4, 0}));
  EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3::one, 2), Vector3::one);
  EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2), (Vector3{2, 2, 2}));
}

TEST(Vector3Test, SlerpRotatesDirectionAndBlendsLength) {
  // Lengths 2 and 4 blend to 3 halfway, and the direction is then 45 degrees between the axes, so
  // both components are 3 * sqrt(0.5), about 2.12.
  const float h = 3.0f * std::sqrt(0.5f);
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f), {h, 0, h}));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right, Vector3::up, 0), Vector3::right));
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right, Vector3::up, 2), Vector3::up));
  // Opposite directions have no unique path between them, and a straight blend would collapse to
  // zero. Any unit vector perpendicular to the start is accepted.
  const Vector3 across = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
  EXPECT_NEAR(across.Magnitude(), 1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(across, Vector3::right), 0, 1e-5f);
}

TEST(Vector3Test, SmoothDampApproachesAlongTheLine) {
  const Vector3 start{0, 0, 0};
  const Vector3 target{4, -2, 8};
  Vector3 position = start;
  // The velocity is passed back in on each step and updated by the call, so it must outlive the
  // loop body and start at zero.
  Vector3 velocity;
  float lastDistance = Vector3::Distance(start, target);
  // At 60 steps a second this covers 5 seconds, or 20 times the smoothing time, which is ample for
  // settling.
  for (int i = 0; i < 300; ++i) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60);
    const float distance = Vector3::Distance(position, target);
    ASSERT_LE(distance, lastDistance + 1e-5f);
    // The dot product turns negative once the position passes the target along the line of travel.
    ASSERT_GE(Vector3::Dot(target - start, target - position), 0.0f) << "overshot at step " << i;
    lastDistance = distance;
  }
  EXPECT_TRUE(Near(position, target, 1e-3f));
  // Arriving too fast would carry it past the target: it stops there instead.
  velocity = {100, 0, 0};
  EXPECT_EQ(Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.3f, Mathf::Infinity, 0.1f), Vector3::right);
  // Stopping must also clear the velocity, otherwise the next step would start out moving again.
  EXPECT_EQ(velocity, Vector3::zero);
}

TEST(Vector2Test, AnglesPerpendicularAndConversions) {
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, Vector2::up), 90);
  // The cosine is -1 / sqrt(2), giving 135 degrees, although the second vector is not unit length.
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, {-1, -1}), 135);
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90) << "counter-clockwise is positive";
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90);
  // The perpendicular is a quarter turn counter-clockwise, the same sense in which signed angles
  // are positive.
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
  EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11);
  EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), (Vector2{1, 2}));
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), (Vector2{0, 4}));
  EXPECT_EQ((Vector2{0, 3}).Normalized(), Vector2::up);
  EXPECT_EQ(Vector3::FromVector2({1, 2}), (Vector3{1, 2, 0}));
  // Going to two dimensions drops z, and going back fills it with 0, so the round trip does not
  // restore it.
  EXPECT_EQ(Vector2::FromVector3({1, 2, 3}), (Vector2{1, 2}));
  EXPECT_EQ(ToVector3(Vector2{5, 6}), (Vector3{5, 6, 0}));
  EXPECT_EQ(ToVector2(Vector3{5, 6, 7}), (Vector2{5, 6}));
  EXPECT_EQ((Vector2{1.5f, -2}).ToString(), "(1.50, -2.00)");

  Vector2 velocity;
  Vector2 p;
  // The position is both input and result, so each step continues from the last. Five seconds is
  // 25 smoothing times.
  for (int i = 0; i < 300; ++i)
    p = Vector2::SmoothDamp(p, {3, 4}, velocity, 0.2f, Mathf::Infinity, 1.0f / 60);
  EXPECT_NEAR(Vector2::Distance(p, {3, 4}), 0, 1e-3f);
}

TEST(Vector4Test, BasicOps) {
  const Vector4 v{1, 2, 3, 4};
  EXPECT_EQ(v + Vector4::one, (Vector4{2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(Vector4::Dot(v, v), 30);
  EXPECT_EQ(Vector4::FromVector3({1, 2, 3}, 1), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(v.ToVector3(), (Vector3{1, 2, 3}));
  EXPECT_EQ(v[3], 4);
  // The fourth component counts towards the length, so w = 2 alone normalizes to 1.
  EXPECT_FLOAT_EQ((Vector4{0, 0, 0, 2}).Normalized().w, 1);
}

TEST(VectorIntTest, ExactIntegerMath) {
  // Floor goes towards negative infinity, so -0.5 becomes -1, where a plain cast to int would give
  // 0.
  EXPECT_EQ(Vector3Int::FloorToInt({-0.5f, 1.5f, 2.5f}), (Vector3Int{-1, 1, 2}));
  EXPECT_EQ(Vector3Int::CeilToInt({-0.5f, 1.5f, 2.0f}), (Vector3Int{0, 2, 2}));
  // Ties go to the even neighbor: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  EXPECT_EQ(Vector3Int::RoundToInt({2.5f, 3.5f, -2.5f}), (Vector3Int{2, 4, -2}));
  EXPECT_EQ((Vector3Int{1, 2, 3} * 2 - Vector3Int::one), (Vector3Int{1, 3, 5}));
  // Integer division truncates towards zero, so -7 / 2 is -3, which differs from flooring the
  // quotient.
  EXPECT_EQ((Vector3Int{7, -7, 8}) / 2, (Vector3Int{3, -3, 4}));
  EXPECT_EQ((Vector3Int{1, 2, 3}).ToVector3(), (Vector3{1, 2, 3}));
  EXPECT_EQ(Vector3Int::Max({1, 5, 3}, {4, 2, 3}), (Vector3Int{4, 5, 3}));
  EXPECT_FLOAT_EQ((Vector2Int{3, 4}).Magnitude(), 5);
  // The squared length stays an integer, 9 + 16 = 25, so it can be compared exactly.
  EXPECT_EQ((Vector2Int{3, 4}).SqrMagnitude(), 25);
  EXPECT_NE((Vector2Int{1, 2}), (Vector2Int{1, 3}));
  EXPECT_EQ(Vector2Int::RoundToInt({0.5f, 1.5f}), (Vector2Int{0, 2}));
  EXPECT_EQ((Vector2Int{-1, 2}).ToString(), "(-1, 2)");
  EXPECT_EQ((Vector3Int{-1, 2, 0}).ToString(), "(-1, 2, 0)");
}

}  // namespace
}  // namespace engine
