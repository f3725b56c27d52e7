/*
 * Bakes a small walled yard from static box colliders three times against one cache folder and
 * checks how each load was served: baked fresh, reused unchanged, then rebaked once the wall has
 * moved. Path queries after the first and last loads show that the active mesh follows the
 * colliders.
 */
#include "engine/nav/level/NavMeshLevel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

BoxCollider* AddBox(const char* name, const Vector3& center, const Vector3& size) {
  auto* object = GameObject::Create(name);
  object->SetStatic(true);
  object->transform().SetPosition(center);
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

TEST(NavMeshLevel, BakesTheStaticCollidersAndReusesTheCache) {
  const fs::path folder = fs::temp_directory_path() / ("vardosk-nav-level-" + std::to_string(getpid()));
  // The process id keeps parallel runs apart; leftovers are cleared because an old entry for the
  // yard would spoil the Baked outcome.
  fs::remove_all(folder);
  World world;
  AddBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* wall = AddBox("Wall", {0, 1, 0}, {12, 2, 1});
  NavMeshCache cache(folder);

  NavMeshCacheOutcome outcome;
  ASSERT_TRUE(NavMeshLevel::Load(world, cache, "Yard", LayerMask::Everything(), {}, &outcome));
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Baked);
  EXPECT_TRUE(NavMesh::Data());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  // A straight line would be 10 long. Round the wall's end at x = 6 it is at least 7.5 + 1 + 7.5 =
  // 16, so 14 tells the two apart.
  EXPECT_GT(path.Length(), 14);  // around the wall

  ASSERT_TRUE(NavMeshLevel::Load(world, cache, "Yard", LayerMask::Everything(), {}, &outcome));
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Reused);

  wall->transform().SetPosition({0, 1, 6});
  ASSERT_TRUE(NavMeshLevel::Load(world, cache, "Yard", LayerMask::Everything(), {}, &outcome));
  EXPECT_EQ(outcome, NavMeshCacheOutcome::Rebaked);
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 3}, path));
  EXPECT_LT(path.Length(), 8.5f);  // straight now
  fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
