// Raycasts keep their own trees over the colliders and skip work when nothing moved: these check
// that a ray always sees the current state, and that the trees agree with testing every collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using QTI = QueryTriggerInteraction;
using testing_physics::MakeBox;
using testing_physics::Steps;

constexpr int kEnemy = 9;

// Shorthand for the name of the nearest collider within 100 units. Triggers are ignored unless
// asked for, unlike a plain Raycast, which follows the global rule.
std::string FirstHit(const Vector3& origin, const Vector3& direction,
                     int mask = Physics::kDefaultRaycastLayers, QTI triggers = QTI::Ignore) {
  RaycastHit hit;
  if (!Physics::Raycast(origin, direction, hit, 100, mask, triggers)) return "";
  return hit.collider->Name();
}

// Each change is followed at once by a ray, with no step or move between them that could refresh
// the trees.
TEST(RaycastState, LayerAndTriggerChangesWithoutAMove) {
  World world;
  BoxCollider* near = MakeBox("near", {0, 1, 3}, {2, 2, 1});
  MakeBox("far", {0, 1, 6}, {2, 2, 1});
  // Clears only bit 9, so the default layers stay visible and the enemy layer drops out.
  int notEnemy = Physics::kDefaultRaycastLayers & ~(1 << kEnemy);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward, notEnemy), "near");
  near->gameObject().SetLayer(kEnemy);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward, notEnemy), "far");
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward, 1 << kEnemy), "near");
  near->gameObject().SetLayer(0);
  // The layer is back at 0 by now, so only the trigger flag can hide the box.
  near->SetIsTrigger(true);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "far");
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward, Physics::kDefaultRaycastLayers, QTI::Collide), "near");
  near->SetIsTrigger(false);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "near");
}

// The first ray runs before the near box exists, so the later ones fail if they reuse trees built
// without it. Disabling the collider and deactivating its object are separate paths and both must
// hide it.
TEST(RaycastState, CollidersAddedDisabledAndDestroyedAfterAQuery) {
  World world;
  MakeBox("far", {0, 1, 6}, {2, 2, 1});
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "far");
  BoxCollider* near = MakeBox("near", {0, 1, 3}, {2, 2, 1});
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "near");
  near->SetEnabled(false);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "far");
  near->SetEnabled(true);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "near");
  near->gameObject().SetActive(false);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "far");
  near->gameObject().SetActive(true);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "near");
  // Destroys the collider along with its object, so near must not be used after this.
  DestroyImmediate(&near->gameObject());
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "far");
}

TEST(RaycastState, ObjectsMarkedStaticStillAppearAndLeaveAtOnce) {
  World world;
  MakeBox("far", {0, 1, 6}, {2, 2, 1});
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "far");
  GameObject* go = GameObject::Create("near");
  // Set before the collider is added, so the box joins the scene as static from the start.
  go->SetStatic(true);
  go->transform().SetPosition({0, 1, 3});
  auto* box = go->AddComponent<BoxCollider>();
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "near");
  box->SetSize({1, 1, 3});  // shape changes are seen at once, moves of static objects at the next step
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast({0, 1, 0}, Vector3::forward, hit, 100, Physics::kDefaultRaycastLayers, QTI::Ignore));
  // Three metres deep around z = 3, the box now begins at 1.5.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
  box->SetEnabled(false);
  EXPECT_EQ(FirstHit({0, 1, 0}, Vector3::forward), "far");
}

TEST(RaycastState, BodiesMovedByTheSimulationAndByTheirTransforms) {
  World world;
  MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* go = GameObject::Create("ball");
  go->transform().SetPosition({0, 10, 0});
  go->AddComponent<SphereCollider>()->SetRadius(0.5f);
  auto* rb = go->AddComponent<Rigidbody>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, Vector3::right, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  // From x = -5 to the ball's near side at -0.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  Steps(world, 40);  // falls about 3 m
  // Read back rather than computed, so the test does not depend on the exact length of the fall.
  float y = go->transform().Position().y;
  ASSERT_LT(y, 9.0f);
  // With its centre below 9 the ball's top is under 9.5, so a ray at the old height of 10 must
  // miss.
  EXPECT_FALSE(Physics::Raycast({-5, 10, 0}, Vector3::right, 100));
  ASSERT_TRUE(Physics::Raycast({-5, y, 0}, Vector3::right, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  go->transform().SetPosition({10, 3, 0});
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  // The ball's top is at 3 + 0.5, and 10 - 3.5 = 6.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3);
  DestroyImmediate(rb);  // the sphere stays, without a body
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.collider->Name(), "ball");
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &go->transform());
}

// The collider itself does not change here; only its ancestors gain a body or are swapped. A hit
// that remembered the body from when the collider was added would report the wrong one.
TEST(RaycastState, HitReportsABodyAddedToAParentLater) {
  World world;
  GameObject* root = GameObject::Create("root");
  GameObject* part = GameObject::Create("part");
  part->transform().SetParent(&root->transform(), false);
  part->transform().SetLocalPosition({0, 1, 3});
  part->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &root->transform());
  GameObject* other = GameObject::Create("other");
  auto* otherBody = other->AddComponent<Rigidbody>();
  otherBody->SetIsKinematic(true);
  // The true keeps the part's world position, so the same ray still meets it under the new parent.
  part->transform().SetParent(&other->transform(), true);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.rigidbody, otherBody);
}

// Move shifts the controller right away, without a physics step, and the rays must follow. The
// last ray takes z from the transform, because the controller decides how far it really gets.
TEST(RaycastState, ControllerSeenWhereItMoved) {
  World world;
  MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* go = GameObject::Create("soldier");
  auto* cc = go->AddComponent<CharacterController>();
  cc->SetCenter({0, 1, 0});
  EXPECT_EQ(FirstHit({-5, 1, 0}, Vector3::right), "soldier");
  for (int i = 0; i < 10; ++i) cc->Move({0, 0, 0.5f});
  EXPECT_EQ(FirstHit({-5, 1, 0}, Vector3::right), "");
  EXPECT_EQ(FirstHit({-5, 1, go->transform().Position().z}, Vector3::right), "soldier");
}

// The nearest hit over every collider, each tested alone.
struct Truth {
  // Null means no hit, and then the distance has no meaning.
  Collider* collider = nullptr;
  float distance = 0;
};
// The slow reference answer: it asks each enabled collider directly and uses no tree. The strict
// comparison keeps the earlier collider on a tie, so the tree may rightly name another one at the
// same distance.
Truth Nearest(const std::vector<Collider*>& colliders, const Ray& ray, float maxDistance) {
  Truth best;
  for (Collider* c : colliders) {
    if (!c->IsActiveAndEnabled()) continue;
    RaycastHit hit;
    if (c->Raycast(ray, hit, maxDistance) && (!best.collider || hit.distance < best.distance))
      best = {c, hit.distance};
  }
  return best;
}

// Builds a random scene, then moves, disables and adds colliders in stages, comparing scene rays
// with Nearest after each stage.
TEST(RaycastState, AgreesWithTestingEveryColliderWhileThingsChange) {
  World world;
  // The fixed seed repeats the same run for a given build. The scene and the rays draw from one
  // sequence, so an extra draw changes everything after it.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-20, 20), size(0.2f, 3), angle(0, 360), unit(-1, 1);
  std::vector<Collider*> colliders;
  auto spawn = [&](int i) {
    GameObject* go = GameObject::Create("c" + std::to_string(i));
    // The static objects are exactly the boxes, as both use i % 3 == 0. With the body rule below,
    // multiples of 21 are static boxes that also carry a kinematic body.
    go->SetStatic(i % 3 == 0);
    go->transform().SetPosition({pos(rng), pos(rng) * 0.25f, pos(rng)});
    go->transform().SetRotation(Quaternion::Euler(angle(rng), angle(rng), angle(rng)));
    Collider* c = nullptr;
    switch (i % 3) {
      case 0: {
        auto* b = go->AddComponent<BoxCollider>();
        b->SetSize({size(rng), size(rng), size(rng)});
        c = b;
        break;
      }
      case 1: {
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(size(rng) * 0.5f);
        c = s;
        break;
      }
      default: {
        auto* k = go->AddComponent<CapsuleCollider>();
        k->SetRadius(size(rng) * 0.3f);
        // Drawn apart from the radius, so the height can be less than the diameter: a height of
        // 0.4 can meet a radius of 0.9.
        k->SetHeight(size(rng) * 2);
        c = k;
        break;
      }
    }
    if (i % 7 == 0) go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    colliders.push_back(c);
  };
  for (int i = 0; i < 150; ++i) spawn(i);
  Physics::SyncTransforms();

  auto check = [&](const char* stage, int rays = 300) {
    for (int r = 0; r < rays; ++r) {
      Vector3 origin{pos(rng), pos(rng) * 0.25f, pos(rng)};
      Vector3 dir = Vector3{unit(rng), unit(rng), unit(rng)};
      // Too short to normalize reliably; the ray is skipped, so slightly fewer than the given
      // number may run.
      if (dir.SqrMagnitude() < 1e-4f) continue;
      dir = dir.Normalized();
      Truth truth = Nearest(colliders, Ray(origin, dir), 60);
      RaycastHit hit;
      // Every layer and triggers included, because Nearest filters on neither.
      bool got = Physics::Raycast(origin, dir, hit, 60, Physics::kAllLayers, QTI::Collide);
      // A failed ASSERT leaves only this lambda, so the later stages still run.
      ASSERT_EQ(got, truth.collider != nullptr) << stage << " ray " << r;
      if (!got) continue;
      // Single-precision shape tests drift with the distance (a capsule's quadratic most).
      EXPECT_NEAR(hit.distance, truth.distance, std::max(1e-4f, 2e-5f * truth.distance))
          << stage << " ray " << r;
      // Another collider only on a tie.
      if (hit.collider != truth.collider) {
        // Far tighter than the tolerance above, which grows beyond 1e-4 once the distance passes
        // 5, so drift cannot excuse naming a collider that is really farther.
        EXPECT_NEAR(hit.distance, truth.distance, 1e-6) << stage << " ray " << r;
      }
    }
  };
  check("built");
  // Every second index takes in boxes, spheres and capsules, so static and movable objects both
  // shift, by up to 5 along each axis.
  for (size_t i = 0; i < colliders.size(); i += 2) {
    Transform& t = colliders[i]->transform();
    t.SetPosition(t.Position() + Vector3{unit(rng), unit(rng), unit(rng)} * 5);
  }
  Physics::SyncTransforms();  // objects marked static follow at a sync
  check("moved");
  // Turns off 30 of the 150. The colliders spawned next are checked without a sync call.
  for (size_t i = 1; i < colliders.size(); i += 5) colliders[i]->SetEnabled(false);
  for (int i = 150; i < 200; ++i) spawn(i);
  check("changed");
  // One at a time between rays, as shots and pickups come and go.
  for (int i = 200; i < 260; ++i) {
    spawn(i);
    // After the spawn there are i + 1 colliders, so i * 7 wraps to i - 6 and i * 11 to i - 10. For
    // i = 200 those are 194 and 190; collider 194 is switched on again four rounds later, at i =
    // 204.
    colliders[static_cast<size_t>(i * 7) % colliders.size()]->SetEnabled(false);
    colliders[static_cast<size_t>(i * 11) % colliders.size()]->SetEnabled(true);
    check("one by one", 60);
  }
  // The bodies are all kinematic, so stepping lets none of them fall, and the trees must still
  // agree afterwards.
  Steps(world, 2);
  check("stepped");
}

}  // namespace
}  // namespace engine
