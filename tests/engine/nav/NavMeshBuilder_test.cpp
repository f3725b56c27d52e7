/*
 * Bakes simple triangle soups and checks the resulting mesh by its bounds and by NavMesh queries,
 * which need the data installed in a World first. The tests cover how far the mesh keeps from
 * edges, which steps and slopes it joins, which input gives null with a warning, and whether the
 * baked bytes can be loaded again.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/World.h"
#include "tests/engine/nav/TestLevels.h"

namespace engine {
namespace {

using test::Soup;

TEST(NavMeshBuilder, FloorIsErodedByTheAgentRadius) {
  for (float radius : {0.5f, 1.0f}) {
    SCOPED_TRACE(radius);
    Soup soup;
    soup.Floor(-5, -5, 5, 5);
    NavMeshBuildSettings settings;
    settings.agentRadius = radius;
    auto data = soup.Bake(settings);
    ASSERT_TRUE(data);
    EXPECT_GT(data->PolygonCount(), 0);
    const Bounds b = data->GetBounds();
    // Within about a cell: a drop-off edge also loses the voxel that overhangs it.
    const float tolerance = 1.2f * settings.cellSize;
    // A radius of 0.5 turns the floor's -5 to 5 into about -4.5 to 4.5.
    EXPECT_NEAR(b.Min().x, -5 + radius, tolerance);
    EXPECT_NEAR(b.Max().z, 5 - radius, tolerance);

    World world;
    NavMesh::SetData(world, data);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::FindClosestEdge({0, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 5 - radius, tolerance);
    // The point lies in the strip that erosion removed, so the nearest mesh point is back at 5 -
    // radius, 4.5 for the smaller radius.
    ASSERT_TRUE(NavMesh::SamplePosition({4.9f, 0.5f, 0}, hit, 2));
    EXPECT_NEAR(hit.position.x, 5 - radius, tolerance);
    EXPECT_NEAR(hit.position.y, 0, settings.cellHeight);
  }
}

// A 1 m high platform beside the floor, reached by a step or a ramp.
TEST(NavMeshBuilder, ClimbAndSlopeDecideWhatConnects) {
  struct Case {
    const char* name;
    float stepHeight;  // 0: a ramp instead
    float rampDegrees;
    bool connected;
  };
  // The cases lie on both sides of the default limits: a climb of 0.3 passes and 0.6 does not, a
  // slope of 30° passes and 55° does not.
  const Case cases[] = {
      {"low step", 0.3f, 0, true},
      {"high step", 0.6f, 0, false},
      {"gentle ramp", 0, 30, true},
      {"steep ramp", 0, 55, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Soup soup;
    soup.Floor(-6, -3, 0, 3);
    float platformStart = 0;
    float platformY = c.stepHeight;
    if (c.stepHeight == 0) {
      platformY = 1.0f;
      // The ramp's length on the ground for a rise of 1 m: about 1.73 m at 30° and 0.70 m at 55°.
      platformStart = platformY / std::tan(c.rampDegrees * Mathf::Deg2Rad);
      soup.Quad({0, 0, -3}, {0, 0, 3}, {platformStart, platformY, 3}, {platformStart, platformY, -3},
                Vector3::up);
    }
    soup.Floor(platformStart, -3, platformStart + 6, 3, platformY);
    auto data = soup.Bake();
    ASSERT_TRUE(data);
    World world;
    NavMesh::SetData(world, data);
    NavMeshPath path;
    // The query succeeds either way, since both ends are on the mesh; whether the two floors
    // connect shows in the status alone.
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 0}, {platformStart + 4, platformY, 0}, path));
    EXPECT_EQ(path.Status(), c.connected ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
  }
}

TEST(NavMeshBuilder, RejectsInputItCannotBake) {
  Soup floor;
  floor.Floor(-5, -5, 5, 5);
  Soup wallOnly;
  wallOnly.Quad({0, 0, -5}, {0, 0, 5}, {0, 3, 5}, {0, 3, -5}, Vector3::right);
  Soup upsideDown;
  // Covers the same square as a good floor but faces down, so the triangles' facing has to decide
  // and not their place.
  upsideDown.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, Vector3::down);
  NavMeshBuildSettings badSettings;
  badSettings.cellSize = 0;

  struct Case {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    NavMeshBuildSettings settings;
    const char* logged;
  };
  // Each case breaks a single thing, and the last column is a part of the warning that names it.
  // Index 9 lies past the floor's vertices, and four indices do not make whole triangles.
  const Case cases[] = {
      {"no triangles", {}, {}, {}, "no geometry"},
      {"index out of range", floor.vertices, {0, 1, 9}, {}, "out of range"},
      {"partial triangle", floor.vertices, {0, 1, 2, 0}, {}, "whole number"},
      {"only a wall", wallOnly.vertices, wallOnly.triangles, {}, "no walkable surface"},
      {"floor facing down", upsideDown.vertices, upsideDown.triangles, {}, "no walkable surface"},
      {"zero cell size", floor.vertices, floor.triangles, badSettings, "invalid settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(NavMeshBuilder::Build(c.settings, c.vertices, c.triangles), nullptr);
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning));
  }
}

TEST(NavMeshData, RoundTripsThroughBytesAndRejectsDamagedOnes) {
  Soup soup;
  soup.Floor(-5, -5, 5, 5);
  soup.Box({-1, 0, -1}, {1, 2, 1});
  auto data = soup.Bake();
  ASSERT_TRUE(data);
  std::vector<std::uint8_t> bytes(data->Bytes().begin(), data->Bytes().end());
  // The settings are passed separately because FromBytes takes them alongside the bytes.
  auto copy = NavMeshData::FromBytes(bytes, data->Settings());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->PolygonCount(), data->PolygonCount());

  LogCapture log;
  // A piece of 10 bytes, then half of the data, then the full length with its first byte changed:
  // each has to be refused and not read past its end.
  EXPECT_FALSE(NavMeshData::FromBytes(std::span(bytes).first(10), data->Settings()));
  EXPECT_FALSE(NavMeshData::FromBytes(std::span(bytes).first(bytes.size() / 2), data->Settings()));
  auto badMagic = bytes;
  badMagic[0] ^= 0xff;
  EXPECT_FALSE(NavMeshData::FromBytes(badMagic, data->Settings()));
}

}  // namespace
}  // namespace engine
