/*
 * Checks the matrix class by comparing it with independent answers: quaternion rotation, GLM, and
 * hand-computed corners of clip space. One table of position, angle and scale cases feeds the
 * inverse, point transform and decomposition tests, so a new row there is exercised by all three.
 * The layout and projection tests use their own values. Results that pass through trigonometry or
 * inversion are compared within a tolerance, while plain element reads are compared exactly.
 */
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>

#include "engine/base/Matrix4x4.h"
#include "tests/engine/base/math_test_helpers.h"

namespace engine {
namespace {

using engine::testing::Near;
using engine::testing::SameRotation;

::testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
  // The tolerance is absolute and applies to each element on its own. The first element outside it
  // ends the comparison and is the one reported.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > tolerance) {
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
  }
  return ::testing::AssertionSuccess();
}

struct TrsCase {
  Vector3 position, euler, scale;
};
// The rows cover unit scale, uneven scale, uniform shrink, and a mirrored x axis with pitch close
// to 90 degrees.
const TrsCase kTrsCases[] = {
    {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
    {{-5, 0, 2}, {0, 90, 0}, {2, 3, 4}},
    {{0, 0, 0}, {45, -30, 170}, {0.5f, 0.5f, 0.5f}},
    {{100, -50, 7}, {89, 1, -1}, {-1, 2, 1}},
};

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
  for (const auto& c : kTrsCases) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    EXPECT_TRUE(MatrixNear(m * m.Inverse(), Matrix4x4::identity)) << c.euler.ToString();
    EXPECT_TRUE(MatrixNear(m.Inverse() * m, Matrix4x4::identity)) << c.euler.ToString();
  }
  // A zero y scale makes the determinant 0, so no inverse exists and the zero matrix is the
  // expected answer.
  EXPECT_TRUE(MatrixNear(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::zero)) << "singular";
}

TEST(Matrix4x4Test, TransformsMatchQuaternionRotation) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 7}, {-3, 4, -5}};
  for (const auto& c : kTrsCases) {
    const Quaternion rotation = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
    EXPECT_TRUE(MatrixNear(
        m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(c.scale)));
    for (const Vector3& p : points) {
      // Scale acts first, then rotation, then translation. In the second case, point (1, 0, 0)
      // scales to (2, 0, 0), yaws to (0, 0, -2) and lands at (-5, 0, 0).
      const Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, p);
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
      EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
      // A vector is a direction, so the position must not be added.
      EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p)));
    }
  }
}

TEST(Matrix4x4Test, DecomposesTrs) {
  for (const auto& c : kTrsCases) {
    const Quaternion rotation = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
    EXPECT_TRUE(Near(m.GetPosition(), c.position));
    EXPECT_TRUE(Near(m.LossyScale(), c.scale)) << m.LossyScale().ToString();
    // With the mirrored x folded into the scale, rotation and scale rebuild the same matrix.
    EXPECT_TRUE(MatrixNear(Matrix4x4::TRS(m.GetPosition(), m.Rotation(), m.LossyScale()), m));
    if (c.scale.x > 0) {
      EXPECT_TRUE(SameRotation(m.Rotation(), rotation));
    }
  }
}

TEST(Matrix4x4Test, LayoutRowsColumnsAndGlm) {
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1, 0, 0, 1}));
  // Indexing is (row, column): row 1 of the translation column holds y = 2.
  EXPECT_EQ(t(1, 3), 2);
  EXPECT_EQ(t.Transpose().GetRow(3), (Vector4{1, 2, 3, 1}));
  const glm::mat4 g = t.ToGlm();
  // GLM indexes by column first, so this is column 3, row 2, the z translation.
  EXPECT_EQ(g[3][2], 3);

  Matrix4x4 m = Matrix4x4::TRS({4, 5, 6}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
  EXPECT_TRUE(MatrixNear(Matrix4x4::FromGlm(m.ToGlm()), m));
  m.SetColumn(2, {7, 8, 9, 10});
  EXPECT_EQ(m.GetColumn(2), (Vector4{7, 8, 9, 10}));
  // Row 3 and column 2 share one element, so the last value written to the column shows up as the
  // row's z.
  EXPECT_EQ(m.GetRow(3).z, 10);
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24);

  const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  const Matrix4x4 b = Matrix4x4::TRS({0, 3, 0}, Quaternion::Euler(30, 0, 0), {1, 1, 1});
  const Vector3 p{1, 2, 3};
  // The right-hand matrix acts first, so the product must equal applying b and then a.
  EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p))));
  const Vector4 v = a * Vector4{p.x, p.y, p.z, 1};
  EXPECT_TRUE(Near(v.ToVector3(), a.MultiplyPoint3x4(p)));
}

TEST(Matrix4x4Test, ProjectionsUseOpenGlClipSpace) {
  const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100);
  EXPECT_TRUE(
      MatrixNear(p, Matrix4x4::FromGlm(glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f))));
  // The camera looks down negative z. On the near plane clip z is -0.1 and w is 0.1, so -1 appears
  // only after the divide by w.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.1f}).z, -1, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1, 1e-4f);
  // Top edge of the 60 degree frustum at distance 10.
  EXPECT_NEAR(p.MultiplyPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), -10}).y, 1, 1e-4f);

  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
  // Opposite corners of the box map to opposite corners of the clip cube, with depth 1 going to -1
  // and depth 11 to 1.
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -1}), {1, 1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -11}), {-1, -1, 1}));
}

}  // namespace
}  // namespace engine
