/*
 * Checks the static NavMesh queries on a small baked level: paths, nearest points, rays, edges and
 * random points. The fixture installs the level in a World, and the queries work on that world
 * without being given it. Expected positions allow for the mesh ending 0.5 m before walls and
 * drop-offs, and the tolerances for voxel size.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "tests/engine/nav/TestLevels.h"

namespace engine {
namespace {

using test::Soup;

// A 20 x 20 floor with a wall across the middle (x in [-6, 6], z in [-0.5, 0.5]) and, past a 2 m
// gap, an island at x in [12, 16].
class NavMeshQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    Soup soup;
    soup.Floor(-10, -10, 10, 10);
    soup.Box({-6, 0, -0.5f}, {6, 2, 0.5f});
    soup.Floor(12, -4, 16, 4);
    data = soup.Bake();
    ASSERT_TRUE(data);
    NavMesh::SetData(world, data);
  }

  World world;
  std::shared_ptr<NavMeshData> data;
};

TEST_F(NavMeshQueries, PathGoesAroundTheWall) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.Corners().size(), 3u);
  EXPECT_NEAR(Vector3::Distance(path.Corners().front(), {0, 0, -5}), 0, 0.1f);
  EXPECT_NEAR(Vector3::Distance(path.Corners().back(), {0, 0, 5}), 0, 0.1f);
  // Around an end of the wall, keeping the agent radius from it.
  for (const auto& c : path.Corners())
    EXPECT_FALSE(std::abs(c.x) < 6.4f && std::abs(c.z) < 0.9f) << c.ToString();
  // Each half runs at least from (0, 5) to the wall's kept-off end at 6.5, which is √(6.5² + 5²) ≈
  // 8.2 m. That makes about 16.4 m in all, against 10 m straight through the wall.
  EXPECT_GT(path.Length(), 2 * std::sqrt(6.5f * 6.5f + 5 * 5) - 0.5f);
}

TEST_F(NavMeshQueries, PathToAnUnreachableGoalIsPartial) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {14, 0, 0}, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
  // Ends on the main floor at the edge nearest the island.
  EXPECT_NEAR(path.Corners().back().x, 9.5f, 0.3f);
  EXPECT_NEAR(path.Corners().back().z, 0, 0.3f);
}

TEST_F(NavMeshQueries, PathFailsWhenAnEndIsOffTheMesh) {
  const Vector3 far{50, 0, 50};
  NavMeshPath path;
  // Filled with a finished path first, to show that a failed query clears the old result.
  path.Set(NavMeshPathStatus::PathComplete, {Vector3::zero});
  EXPECT_FALSE(NavMesh::CalculatePath(far, {0, 0, 5}, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.Corners().empty());
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 5}, far, path));
  // Right below the floor but 30 m down: an end that is off in height alone also fails.
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 5}, {0, -30, 5}, path));
}

TEST_F(NavMeshQueries, QueriesFailWithoutANavmesh) {
  NavMesh::SetData(world, nullptr);
  NavMeshPath path;
  NavMeshHit hit;
  Random rng(1);
  Vector3 point;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, -5}, hit, 5));
  EXPECT_FALSE(NavMesh::FindClosestEdge({0, 0, -5}, hit));
  EXPECT_FALSE(NavMesh::RandomPointInCircle({0, 0, -5}, 3, rng, point));
  // Raycast is the odd one out: true means blocked, and without a mesh the ray counts as blocked.
  EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, -8}, hit));
}

TEST_F(NavMeshQueries, SamplePositionFindsTheNearestPointWithinRange) {
  struct Case {
    Vector3 source;
    float maxDistance;
    bool found;
    Vector3 expected;
  };
  // The point 1.5 m up is found within 2 but not within 1, so height counts towards the range. At
  // x = 11.2 the island's mesh starts 1.3 m away at 12.5, while the main floor's ends 1.7 m away
  // at 9.5.
  const Case cases[] = {
      {{3, 0, -5}, 0.5f, true, {3, 0, -5}},
      {{3, 1.5f, -5}, 2, true, {3, 0, -5}},
      {{3, 1.5f, -5}, 1, false, {}},
      {{0, 0, 0}, 2, true, {0, 0, -1}},  // inside the wall: out to the eroded edge
      {{0, 0, 0}, 0.5f, false, {}},
      {{11.2f, 0, 0}, 2, true, {12.7f, 0, 0}},  // across the gap, the nearer side
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source.ToString() + " within " + std::to_string(c.maxDistance));
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_LT(Vector3::Distance(hit.position, c.expected), 0.3f) << hit.position.ToString();
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
  }
}

TEST_F(NavMeshQueries, RaycastStopsAtTheMeshEdge) {
  NavMeshHit hit;
  // False means that the way is clear; the hit then holds the end of the ray.
  EXPECT_FALSE(NavMesh::Raycast({-8, 0, -5}, {8, 0, -5}, hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_LT(Vector3::Distance(hit.position, {8, 0, -5}), 0.15f);

  // The ray meets the mesh edge at z = -1, 4 m from its start, and the normal points back to the
  // side it came from.
  ASSERT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.z, -1, 0.3f);
  EXPECT_NEAR(hit.distance, 4, 0.3f);
  EXPECT_NEAR(hit.normal.z, -1, 0.05f);

  // Starting off the mesh is blocked at once.
  EXPECT_TRUE(NavMesh::Raycast({40, 0, 0}, {0, 0, -5}, hit));
  EXPECT_EQ(hit.distance, 0);
}

TEST_F(NavMeshQueries, ClosestEdgeIsTheNearestWall) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::FindClosestEdge({0, 0, -3}, hit));
  EXPECT_NEAR(hit.distance, 2, 0.3f);  // the wall's eroded side at z = -1
  EXPECT_NEAR(hit.position.z, -1, 0.3f);
  EXPECT_NEAR(hit.normal.z, -1, 0.05f);
  // The same edge is 2 m away, so a limit of 1 m finds nothing.
  EXPECT_FALSE(NavMesh::FindClosestEdge({0, 0, -3}, hit, 1.0f));
  EXPECT_FALSE(NavMesh::FindClosestEdge({40, 0, 0}, hit));
}

TEST_F(NavMeshQueries, RandomPointsStayOnTheMeshInsideTheCircle) {
  // The circle spans z from -6 to 2 and x from -4 to 4. The wall cuts right across it, so its far
  // strip can be reached only by leaving the circle, yet points must turn up there as well.
  const Vector3 center{0, 0, -2};
  const float radius = 4;
  Random rng(7);
  std::vector<Vector3> points;
  for (int i = 0; i < 200; ++i) {
    Vector3 p;
    ASSERT_TRUE(NavMesh::RandomPointInCircle(center, radius, rng, p));
    const float dx = p.x - center.x, dz = p.z - center.z;
    EXPECT_LE(dx * dx + dz * dz, radius * radius + 1e-3f);
    NavMeshHit hit;
    // A range of 1 cm is as good as asking whether the point lies on the mesh.
    EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.01f)) << p.ToString();
    points.push_back(p);
  }
  // Spread over the disc, some beyond the wall.
  EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](auto& p) { return p.z > 0.5f; }));
  EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](auto& p) { return p.x < -2; }));

  // The same seed draws the same points.
  Random again(7);
  Vector3 first;
  // Only the first draw can be compared, since rng has already moved on by 200 points.
  ASSERT_TRUE(NavMesh::RandomPointInCircle(center, radius, again, first));
  EXPECT_EQ(first, points.front());

  // Nothing of the mesh within the circle.
  Vector3 p;
  EXPECT_FALSE(NavMesh::RandomPointInCircle({40, 0, 40}, 3, rng, p));
}

}  // namespace
}  // namespace engine
