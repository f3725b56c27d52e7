/*
 * Checks the triangle list that Physics::CollectStaticGeometry builds from a world: which
 * colliders are included, where the vertices lie and which way the faces wind. Collect wraps that
 * call and returns a Soup, which can work out a triangle's normal and centroid. The inclusion
 * table compares triangle counts alone. The shape tests build one collider with known dimensions
 * and then compare vertices with hand-worked positions and normals with an outward or upward
 * direction.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Each run of three entries in triangles indexes vertices, so triangle t uses entries 3t, 3t + 1
// and 3t + 2.
struct Soup {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  int Count() const { return static_cast<int>(triangles.size() / 3); }
  // The result is not scaled to length 1; the tests use its direction alone. Swapping two indices
  // of a triangle reverses it, which is how the tests detect wrong winding.
  Vector3 Normal(int t) const {
    const Vector3& a = vertices[triangles[t * 3]];
    return Vector3::Cross(vertices[triangles[t * 3 + 1]] - a, vertices[triangles[t * 3 + 2]] - a);
  }
  Vector3 Centroid(int t) const {
    return (vertices[triangles[t * 3]] + vertices[triangles[t * 3 + 1]] + vertices[triangles[t * 3 + 2]]) /
           3.0f;
  }
};

// The default mask takes every layer, so the shape tests need not set one.
Soup Collect(World& world, LayerMask mask = LayerMask::Everything()) {
  Soup s;
  Physics::CollectStaticGeometry(world, mask, s.vertices, s.triangles);
  return s;
}

struct InclusionCase {
  const char* name;
  // Runs on a fresh object that is already in the world and adds whatever the case is about.
  std::function<void(GameObject&)> setup;
  int triangles;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const InclusionCase& c, std::ostream* os) { *os << c.name; }

class StaticGeometryInclusion : public ::testing::TestWithParam<InclusionCase> {};

TEST_P(StaticGeometryInclusion, CountsOnlyStaticSolidColliders) {
  World world;
  GameObject* go = GameObject::Create("thing");
  GetParam().setup(*go);
  // The mask has each bit set except bit 9, so layer 9 is the one left out. The other cases stay
  // on the default layer and pass it.
  EXPECT_EQ(Collect(world, LayerMask{~(1 << 9)}).Count(), GetParam().triangles);
}

// A box has six faces of two triangles, hence 12, and an excluded collider gives 0. A kinematic
// body counts as static here because forces do not move it, while a dynamic body is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticGeometryInclusion,
    ::testing::Values(
        InclusionCase{"Box", [](GameObject& g) { g.AddComponent<BoxCollider>(); }, 12},
        InclusionCase{"Trigger", [](GameObject& g) { g.AddComponent<BoxCollider>()->SetIsTrigger(true); }, 0},
        InclusionCase{"Disabled", [](GameObject& g) { g.AddComponent<BoxCollider>()->SetEnabled(false); }, 0},
        InclusionCase{"InactiveObject",
                      [](GameObject& g) {
                        g.AddComponent<BoxCollider>();
                        g.SetActive(false);
                      },
                      0},
        InclusionCase{"DynamicBody",
                      [](GameObject& g) {
                        g.AddComponent<BoxCollider>();
                        g.AddComponent<Rigidbody>();
                      },
                      0},
        InclusionCase{"ChildOfDynamicBody",
                      [](GameObject& g) {
                        // The body is on the parent and the collider on the child, so looking for
                        // a Rigidbody on the collider's own object would not be enough to exclude
                        // it.
                        g.AddComponent<Rigidbody>();
                        GameObject* child = GameObject::Create("child");
                        child->transform().SetParent(&g.transform());
                        child->AddComponent<BoxCollider>();
                      },
                      0},
        InclusionCase{"KinematicBody",
                      [](GameObject& g) {
                        g.AddComponent<BoxCollider>();
                        g.AddComponent<Rigidbody>()->SetIsKinematic(true);
                      },
                      12},
        InclusionCase{"MaskedOutLayer",
                      [](GameObject& g) {
                        g.SetLayer(9);
                        g.AddComponent<BoxCollider>();
                      },
                      0},
        InclusionCase{"Controller", [](GameObject& g) { g.AddComponent<CharacterController>(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StaticGeometry, BoxFollowsScaleRotationAndCentreWithOutwardWinding) {
  World world;
  GameObject* go = GameObject::Create("box");
  go->transform().SetPosition({10, 0, 0});
  go->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  go->transform().SetLocalScale({2, 1, 1});
  auto* box = go->AddComponent<BoxCollider>();
  // The centre is in local space: the 1 unit offset in y is unaffected by the x scale or the turn
  // about y, so the box ends up 1 above the object's position.
  box->SetCenter({0, 1, 0});
  box->SetSize({1, 2, 3});
  Soup s = Collect(world);
  ASSERT_EQ(s.Count(), 12);
  // Local size (2, 2, 3) turned 90° about y: x extent 3, z extent 2, centred at (10, 1, 0).
  Bounds b{s.vertices[0], {}};
  // The bounds begin as the first vertex with no extent, so the world origin is not pulled into
  // them.
  for (auto& v : s.vertices) b.Encapsulate(v);
  EXPECT_NEAR(b.center.x, 10, 1e-4);
  EXPECT_NEAR(b.center.y, 1, 1e-4);
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-4);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4);
  // In a convex shape the line from the centre to a face's centroid points outwards, so a positive
  // dot product means the face winds outwards.
  for (int t = 0; t < s.Count(); ++t)
    EXPECT_GT(Vector3::Dot(s.Normal(t), s.Centroid(t) - b.center), 0) << "triangle " << t;
}

TEST(StaticGeometry, RoundShapesAreCoarseAndOutward) {
  World world;
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition({0, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(2);
  Soup s = Collect(world);
  // The exact count is left open; the two limits just require a shape that is recognisably round
  // yet cheap.
  ASSERT_GT(s.Count(), 20);
  EXPECT_LT(s.Count(), 200);
  // The vertices must lie on the sphere itself, which puts the flat faces slightly inside it.
  for (auto& v : s.vertices) EXPECT_NEAR((v - Vector3{0, 5, 0}).Magnitude(), 2, 1e-4);
  for (int t = 0; t < s.Count(); ++t)
    EXPECT_GT(Vector3::Dot(s.Normal(t), s.Centroid(t) - Vector3{0, 5, 0}), 0);

  // The capsule gets its own world so that the ball's triangles do not end up in its result.
  World world2;
  GameObject* pill = GameObject::Create("pill");
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3);
  Soup c = Collect(world2);
  Bounds b{c.vertices[0], {}};
  for (auto& v : c.vertices) b.Encapsulate(v);
  // The height includes both caps, so the shape reaches 3 / 2 = 1.5 from its centre.
  EXPECT_NEAR(b.extents.y, 1.5f, 1e-4);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4);
  for (int t = 0; t < c.Count(); ++t) {
    Vector3 centroid = c.Centroid(t);
    // The straight part reaches 1.5 - 0.5 = 1 each way. Clamping gives the nearest point of the
    // axis: a side centroid at y = 0.4 is compared with (0, 0.4, 0), and a cap centroid at y = 1.3
    // with (0, 1, 0), the centre of that cap.
    Vector3 axisPoint{0, Mathf::Clamp(centroid.y, -1.0f, 1.0f), 0};
    EXPECT_GT(Vector3::Dot(c.Normal(t), centroid - axisPoint), 0) << "triangle " << t;
  }
}

TEST(StaticGeometry, MeshKeepsWindingAndFlipsItWhenMirrored) {
  for (float mirror : {1.0f, -1.0f}) {
    World world;
    GameObject* go = GameObject::Create("floor");
    go->transform().SetPosition({0, 2, 0});
    // A negative x scale is a reflection, and a reflection turns each triangle's winding round.
    // The collector has to swap the order back or the floor would face down.
    go->transform().SetLocalScale({mirror * 2, 1, 2});
    // One quad facing up.
    go->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}},
                                              {0, 1, 2, 0, 2, 3});
    Soup s = Collect(world);
    ASSERT_EQ(s.Count(), 2);
    for (int t = 0; t < 2; ++t) EXPECT_GT(s.Normal(t).y, 0) << "mirror " << mirror;
    // Vertex 2 is local (1, 0, 1), so it lands at x = 2 or -2 and at the object's height of 2.
    // Vertices must therefore keep the mesh's order even when mirrored.
    EXPECT_NEAR(s.vertices[2].x, mirror * 2, 1e-5);
    EXPECT_NEAR(s.vertices[2].y, 2, 1e-5);
  }
}

TEST(StaticGeometry, TerrainMatchesHeightsAndFacesUp) {
  World world;
  GameObject* go = GameObject::Create("terrain");
  go->transform().SetPosition({-5, 1, -5});
  auto* terrain = go->AddComponent<TerrainCollider>();
  // Three samples along x and four along z, given as fractions of the height and stored one x row
  // after another. Over a size of 10 by 9 they are 5 and 3 apart, making 2 × 3 cells of two
  // triangles each.
  terrain->SetHeights(3, 4, {0, 0.5f, 1, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1}, {10, 4, 9});
  Soup s = Collect(world);
  ASSERT_EQ(s.Count(), 2 * 2 * 3);
  for (int t = 0; t < s.Count(); ++t) EXPECT_GT(s.Normal(t).y, 0);
  // This ties the collected mesh to the collider's own height lookup, which takes and returns
  // world coordinates.
  for (auto& v : s.vertices) EXPECT_NEAR(v.y, terrain->HeightAt(v), 1e-4) << v.ToString();
  EXPECT_NEAR(s.vertices[2].y, 1 + 4, 1e-5);     // sample (2, 0) = 1 × height
  EXPECT_NEAR(s.vertices[11].x, -5 + 10, 1e-5);  // last sample at the far corner
  EXPECT_NEAR(s.vertices[11].z, -5 + 9, 1e-5);
}

}  // namespace
}  // namespace engine
