/*
 * Checks mesh data without a world or a renderer. The built-in primitives must have their expected
 * size and outward winding, and meshes filled by hand must refuse bad indices and derive bounds
 * and normals from their vertices and triangles. Both tests use one convention: a front face is
 * clockwise, and Cross(b - a, c - a) points out of it.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

TEST(Mesh, PrimitivesFaceOutwardWithTheExpectedSize) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
  };
  const Case cases[] = {
      {PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
      {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
      {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Mesh* mesh = Mesh::Primitive(c.type);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, Mesh::Primitive(c.type)) << "shared";
    EXPECT_TRUE(mesh->GetBounds().Size() == c.size) << mesh->GetBounds().Size().ToString();
    EXPECT_TRUE(mesh->GetBounds().center == Vector3::zero);
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh->Uv().size(), v.size());
    ASSERT_FALSE(t.empty());
    // Clockwise seen from the front: (b - a) x (c - a) agrees with the vertex normals.
    int inward = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // A triangle with almost no area has a cross product of almost zero, so the sign of the dot
      // product below would be noise.
      if (face.SqrMagnitude() < 1e-12f) continue;  // pole slivers
      if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::None), nullptr);
  EXPECT_TRUE(Mesh::Primitive(PrimitiveType::Quad)->Normals()[0] == Vector3::back)
      << "faces a camera looking +z";
}

TEST(Mesh, BuilderValidatesAndRecalculates) {
  Mesh mesh;
  uint64_t v0 = mesh.Version();
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 2}});
  EXPECT_GT(mesh.Version(), v0);
  EXPECT_TRUE(mesh.GetBounds().Min() == Vector3::zero);
  EXPECT_TRUE(mesh.GetBounds().Max() == (Vector3{1, 1, 2}));
  {
    LogCapture log(LogLevel::Error);
    // With four vertices the valid indices are 0 to 3. The three lists fail on a length that is
    // not a multiple of three, an index one past the end and a negative index, with one error
    // logged for each.
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}));
    EXPECT_FALSE(mesh.SetTriangles({0, -1, 2}));
    EXPECT_EQ(log.Lines().size(), 3u);
  }
  EXPECT_TRUE(mesh.Triangles().empty());
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.Normals().size(), 4u);
  // Clockwise from -z means the face looks towards -z.
  EXPECT_TRUE(mesh.Normals()[0] == Vector3::back);
  EXPECT_TRUE(mesh.Normals()[3] == Vector3::zero) << "unused vertex";

  // Two triangles sharing an edge at a right angle average their normals on the shared vertices.
  Mesh fold;
  // The first triangle gives (0,1,0) x (1,0,0) = (0,0,-1) and the second (0,0,1) x (0,1,0) =
  // (-1,0,0). Their areas are equal, so weighting by area would not change the average.
  fold.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(fold.SetTriangles({0, 1, 2, 0, 3, 1}));
  fold.RecalculateNormals();
  Vector3 expected = (Vector3::back + Vector3::left).Normalized();
  EXPECT_TRUE(fold.Normals()[0] == expected) << fold.Normals()[0].ToString();

  fold.Clear();
  EXPECT_EQ(fold.VertexCount(), 0);
  EXPECT_TRUE(fold.GetBounds().extents == Vector3::zero);
}

}  // namespace
