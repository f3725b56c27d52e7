/*
 * Checks rays, sweeps, overlaps and closest points against shapes whose answers can be worked out
 * by hand. The QueryLevel fixture builds the same corridor anew for each of its tests, and
 * RaycastTable runs one row of ray cases at a time through it. The later plain tests set up their
 * own World, for child colliders under a body and for mesh and terrain surfaces. None of them
 * steps the simulation, so the queries must work from the objects as they were just set up or
 * changed.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A layer index, not a mask; queries need 1 << kEnemy.
constexpr int kEnemy = 9;
using QTI = QueryTriggerInteraction;

// A corridor along +z: a floor (top at y = 0), and across the way at y = 1 a trigger (front face
// z = 1.5), an Ignore Raycast plate (2.9), a wall (4.5) and an enemy-layer wall (7.5).
class QueryLevel : public ::testing::Test {
 protected:
  World world;
  // Position is the centre and size the full edge lengths, so the face nearest the origin lies at
  // z minus half the depth: the wall at z = 5 with depth 1 starts at 4.5.
  BoxCollider* Box(const char* name, Vector3 position, Vector3 size, int layer = 0, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  void SetUp() override {
    // The centre sits half the height below zero to put the top at y = 0. The floor reaches 10 m
    // each way along x and z.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Box("trigger", {0, 1, 2}, {2, 2, 1}, 0, true);
    Box("plate", {0, 1, 3}, {2, 2, 0.2f}, LayerTable::kIgnoreRaycast);
    wall = Box("wall", {0, 1, 5}, {4, 2, 1});
    Box("enemyWall", {0, 1, 8}, {4, 2, 1}, kEnemy);
  }
  // Kept because some tests move, scale or disable the wall, or query it directly.
  BoxCollider* wall = nullptr;
};

// One row of the ray table. The distance is compared only when a hit is expected, so rows that
// expect a miss leave it 0.
struct RayCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  int mask;
  QTI triggers;
  const char* expected;  // null: no hit
  float distance;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RaycastTable : public QueryLevel, public ::testing::WithParamInterface<RayCase> {};

// Asserts on hit or miss first, because the fields of hit mean nothing after a miss. The overload
// without a RaycastHit must give the same answer.
TEST_P(RaycastTable, FirstHit) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
  ASSERT_EQ(got, c.expected != nullptr) << (got ? hit.collider->Name() : "no hit");
  EXPECT_EQ(got, Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers));
  if (!got) return;
  EXPECT_EQ(hit.collider->Name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4);
  // Distance is in world units whatever the length of the direction. With {0, 0, 7} the wall is
  // still 4.5 away; without Normalized the expected point would land at z = 31.5.
  EXPECT_NEAR((hit.point - (c.origin + c.direction.Normalized() * c.distance)).Magnitude(), 0, 1e-4);
  // Holds because the rays that hit in this table meet a face head on. A slanted row would need
  // another check.
  EXPECT_NEAR(Vector3::Dot(hit.normal, c.direction.Normalized()), -1, 1e-4);
  // No object in the corridor has a body, so the transform is the collider's own; under a
  // Rigidbody it would be the body's.
  EXPECT_EQ(hit.transform, &hit.collider->transform());
}

const int kAll = Physics::kAllLayers;
const int kDefault = Physics::kDefaultRaycastLayers;

// Starting from z = 0, the distances equal the z of the front faces. A ray from z = 5 starts
// inside the wall and goes on to the enemy wall, 7.5 - 5 = 2.5 away. One starting at y = -0.2 is
// inside the floor, which spans -1 to 0, and the underside it leaves through does not count as a
// hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTable,
    ::testing::Values(
        RayCase{"TriggersHitByDefault",
                {0, 1, 0},
                {0, 0, 1},
                Physics::kInfinity,
                kDefault,
                QTI::UseGlobal,
                "trigger",
                1.5f},
        RayCase{"IgnoreTriggersAndIgnoreRaycastLayer",
                {0, 1, 0},
                {0, 0, 1},
                100,
                kDefault,
                QTI::Ignore,
                "wall",
                4.5f},
        RayCase{"EveryLayerSeesThePlate", {0, 1, 0}, {0, 0, 1}, 100, kAll, QTI::Ignore, "plate", 2.9f},
        RayCase{"MaskOnlyEnemy", {0, 1, 0}, {0, 0, 1}, 100, 1 << kEnemy, QTI::Collide, "enemyWall", 7.5f},
        RayCase{"ShortOfTheWall", {0, 1, 0}, {0, 0, 1}, 4.4f, kDefault, QTI::Ignore, nullptr, 0},
        RayCase{"DirectionNeedNotBeUnit", {0, 1, 0}, {0, 0, 7}, 100, kDefault, QTI::Ignore, "wall", 4.5f},
        RayCase{"StartInsideSkipsThatCollider",
                {0, 1, 5},
                {0, 0, 1},
                100,
                kDefault,
                QTI::Ignore,
                "enemyWall",
                2.5f},
        RayCase{"GroundCheck", {0, 1, 0}, {0, -1, 0}, 2, kDefault, QTI::Ignore, "floor", 1.0f},
        RayCase{"StartInsideFloor", {0, -0.2f, 0}, {0, -1, 0}, 5, kDefault, QTI::Ignore, nullptr, 0},
        RayCase{"ZeroDirection", {0, 1, 0}, {0, 0, 0}, 5, kDefault, QTI::Collide, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first ray names no trigger rule and so follows the global setting; an explicit Collide wins
// over it.
TEST_F(QueryLevel, GlobalTriggerRuleAndOverride) {
  RaycastHit hit;
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.collider->Name(), "wall");
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit, 100, kDefault, QTI::Collide));
  EXPECT_EQ(hit.collider->Name(), "trigger");
}

// Keeps the order of the hits, so comparing the names also checks the sorting.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.collider->Name());
  return out;
}

// Starting at z = -1 adds 1 to each face distance: 2.5, 3.9, 5.5 and 8.5. The second call loses
// the plate to the mask and the trigger to Ignore.
TEST_F(QueryLevel, RaycastAllIsSortedByDistance) {
  auto hits = Physics::RaycastAll({0, 1, -1}, Vector3::forward, 100, kAll, QTI::Collide);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"trigger", "plate", "wall", "enemyWall"}));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4);
  EXPECT_NEAR(hits[3].distance, 8.5f, 1e-4);
  EXPECT_EQ(Names(Physics::RaycastAll({0, 1, -1}, Vector3::forward, 100, kDefault, QTI::Ignore)),
            (std::vector<std::string>{"wall", "enemyWall"}));
}

TEST_F(QueryLevel, SphereCastFirstAndEveryHit) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, Vector3::forward, hit, 100, kDefault, QTI::Ignore));
  EXPECT_EQ(hit.collider->Name(), "wall");
  EXPECT_NEAR(hit.distance, 4.0f, 2e-3);
  EXPECT_NEAR(hit.point.z, 4.5f, 2e-3);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);

  auto all = Physics::SphereCastAll({0, 1, 0}, 0.5f, Vector3::forward, 100, kAll, QTI::Collide);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"trigger", "plate", "wall", "enemyWall"}));
  ASSERT_EQ(all.size(), 4u);
  // The same sum for the ends of the list: 1.5 - 0.5 = 1.0 for the trigger and 7.5 - 0.5 = 7.0 for
  // the enemy wall.
  EXPECT_NEAR(all[0].distance, 1.0f, 2e-3);
  EXPECT_NEAR(all[3].distance, 7.0f, 2e-3);

  // A sphere that starts overlapping the wall reports what lies beyond it.
  ASSERT_TRUE(Physics::SphereCast({0, 1, 4.3f}, 0.5f, Vector3::forward, hit, 100, kDefault, QTI::Ignore));
  // The sphere spans z = 3.8 to 4.8 at the start and so overlaps the wall at 4.5. The next face is
  // at 7.5, which leaves 7.5 - 0.5 - 4.3 = 2.7.
  EXPECT_EQ(hit.collider->Name(), "enemyWall");
  EXPECT_NEAR(hit.distance, 2.7f, 2e-3);
  // A wide sphere brushes the floor (touching at the start does not count, sinking into it does).
  EXPECT_FALSE(Physics::SphereCast({0, 0.5f, 0}, 0.5f, Vector3::back, hit, 5, kDefault, QTI::Ignore));
}

TEST_F(QueryLevel, OverlapsAndLinecasts) {
  EXPECT_TRUE(Physics::CheckSphere({0, 1, 4.3f}, 0.5f));
  // This sphere covers z = 3.1 to 4.1, short of the wall; the plate ending at 3.1 is left out by
  // the default mask.
  EXPECT_FALSE(Physics::CheckSphere({0, 1, 3.6f}, 0.5f, kDefault, QTI::Ignore));
  auto found = Physics::OverlapSphere({0, 1, 2}, 0.3f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->Name(), "trigger");
  EXPECT_TRUE(Physics::OverlapSphere({0, 1, 2}, 0.3f, kAll, QTI::Ignore).empty());
  // The second argument holds half extents. The box covers z = 3.4 to 4.6 and reaches the wall;
  // read as full sizes it would end at 4.3 and find nothing.
  auto boxes = Physics::OverlapBox({0, 1, 4}, {0.2f, 0.2f, 0.6f}, Quaternion::identity, kAll, QTI::Ignore);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->Name(), "wall");
  // The second point is an end, not a direction: z = 4 stops before the wall's face at 4.5, z = 5
  // passes it.
  EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {0, 1, 4}, kDefault, QTI::Ignore));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {0, 1, 5}, hit, kDefault, QTI::Ignore));
  EXPECT_EQ(hit.collider->Name(), "wall");
}

// No step and no SyncTransforms call comes between the changes and the rays, so each query has to
// pick up the new transform by itself.
TEST_F(QueryLevel, QueriesSeeTransformsMovedSinceTheLastStep) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit, 100, kDefault, QTI::Ignore));
  EXPECT_EQ(hit.collider->Name(), "wall");
  wall->transform().SetPosition({0, 1, 20});
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit, 100, kDefault, QTI::Ignore));
  EXPECT_EQ(hit.collider->Name(), "enemyWall");
  wall->transform().SetLocalScale({1, 1, 4});  // now 4 m deep around z = 20
  ASSERT_TRUE(Physics::Raycast({0, 1, 10}, Vector3::forward, hit, 100, kDefault, QTI::Ignore));
  // Scaled to 4 m deep around z = 20, the wall starts at 18, which is 8 from the ray's start at
  // 10.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4);
  wall->SetEnabled(false);
  // With the wall off nothing is left ahead, since the enemy wall ends at 8.5, behind the start.
  EXPECT_FALSE(Physics::Raycast({0, 1, 10}, Vector3::forward, 100, kDefault, QTI::Ignore));
}

TEST_F(QueryLevel, SingleColliderQueries) {
  RaycastHit hit;
  EXPECT_FALSE(wall->Raycast(Ray({0, 1, 5}, Vector3::forward), hit, 100));  // from inside
  ASSERT_TRUE(wall->Raycast(Ray({0, 1, 10}, Vector3::back), hit, 100));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
  // A point outside is moved onto the nearest face; one inside, as in the next check, comes back
  // unchanged.
  EXPECT_EQ(wall->ClosestPoint({0, 1, 0}), (Vector3{0, 1, 4.5f}));
  EXPECT_EQ(wall->ClosestPoint({0.5f, 1, 5}), (Vector3{0.5f, 1, 5}));
  Bounds b = wall->Bounds();
  EXPECT_EQ(b.center, (Vector3{0, 1, 5}));
  EXPECT_EQ(b.extents, (Vector3{2, 1, 0.5f}));
}

// The sphere is on the child but the body is on the root, so the hit names the child's collider
// together with the root's body and transform. The centre is 7 away and the radius 0.5, hence 6.5.
TEST(Queries, HitOnAChildColliderReportsTheBodyAndItsTransform) {
  World world;
  GameObject* root = GameObject::Create("body");
  root->transform().SetPosition({0, 1, 0});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  GameObject* part = GameObject::Create("part");
  part->transform().SetParent(&root->transform(), false);
  part->transform().SetLocalPosition({0, 0, 2});
  auto* sphere = part->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, -5}, Vector3::forward, hit));
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &root->transform());
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4);
  EXPECT_EQ(sphere->AttachedRigidbody(), rb);
}

TEST(Queries, MeshAndTerrainSurfaces) {
  World world;
  GameObject* t = GameObject::Create("terrain");
  t->transform().SetPosition({-10, 0, -10});
  auto* terrain = t->AddComponent<TerrainCollider>();
  // Rows run along z with x changing fastest; the heights rise evenly towards larger x and z.
  std::vector<float> heights(5 * 5);
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x) heights[z * 5 + x] = 0.1f * static_cast<float>(x + z);
  terrain->SetHeights(5, 5, heights, {20, 5, 20});
  // Two weights per cell, x fastest, then z. The cell at high x and low z holds 0.2 and 0.8, so
  // layer 1 dominates there.
  terrain->SetAlphamaps(2, 2, 2, {1, 0, 0.2f, 0.8f, 0.6f, 0.4f, 0, 1});
  GameObject* m = GameObject::Create("ramp");
  m->transform().SetPosition({20, 0, 0});
  m->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {0, 2, 4}, {4, 0, 0}}, {0, 1, 2});

  // The grid spacing is 20 / 4 = 5 m, so these points fall between samples, where the ray and
  // HeightAt must interpolate alike.
  for (Vector3 p : {Vector3{-7, 10, -3}, Vector3{3.3f, 10, 6.1f}, Vector3{-9.5f, 10, 9.5f}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(p, Vector3::down, hit)) << p.ToString();
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_NEAR(hit.point.y, terrain->HeightAt(p), 1e-3) << p.ToString();
    EXPECT_GT(hit.normal.y, 0.5f);
  }
  EXPECT_EQ(terrain->DominantSurfaceAt({-5, 0, -5}), 0);
  EXPECT_EQ(terrain->DominantSurfaceAt({5, 0, -5}), 1);
  EXPECT_EQ(terrain->DominantSurfaceAt({-5, 0, 5}), 0);
  EXPECT_EQ(terrain->DominantSurfaceAt({5, 0, 5}), 1);
  EXPECT_EQ(terrain->AlphamapWeightsAt({5, 0, -5}), (std::vector<float>{0.2f, 0.8f}));
  // A centre 0.2 above the ground is within the radius 0.3. At 0.5 it stays clear, even though the
  // slope brings the nearest point slightly closer than straight down.
  EXPECT_TRUE(Physics::CheckSphere({0, terrain->HeightAt({0, 0, 0}) + 0.2f, 0}, 0.3f));
  EXPECT_FALSE(Physics::CheckSphere({0, terrain->HeightAt({0, 0, 0}) + 0.5f, 0}, 0.3f));

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({21, 5, 1}, Vector3::down, hit));
  EXPECT_EQ(hit.collider->Name(), "ramp");
  // The ramp rises 2 over 4 m of z, so at z = 1 it is 0.5 high.
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4);
  auto* mesh = m->GetComponent<MeshCollider>();
  // The ramp's plane has normal (0, 2, -1) / √5; (21, 3, 1) lies √5 above it, over (21, 1, 2).
  EXPECT_NEAR((mesh->ClosestPoint({21, 3, 1}) - Vector3{21, 1, 2}).Magnitude(), 0, 1e-4);
}

}  // namespace
}  // namespace engine
