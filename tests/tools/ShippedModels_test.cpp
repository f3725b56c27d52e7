// Every shipped model through the engine's own loader, and the soldier as gameplay uses it: posed
// by its clips through an animator, with a collider on each hit-zone bone that rays find where
// the pose put the bone.

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Rooted at the source directory given by the build, so the tests find the assets whatever
// directory they are run from.
const fs::path kAssets = fs::path(VARDOSK_SOURCE_DIR) / "assets";

// Each of these eleven names must match a bone in the soldier's hierarchy exactly; the hit-zone
// test stops at the first one it cannot find.
const char* const kHitZones[] = {"Spine",         "Chest",     "Head",       "LeftShoulder",
                                 "RightShoulder", "LeftElbow", "RightElbow", "LeftHip",
                                 "RightHip",      "LeftKnee",  "RightKnee"};

// A failed load is recorded here with the loader's message and still returns null, so callers
// assert on the result before they dereference it.
std::unique_ptr<Model> Load(const std::string& name) {
  std::string error;
  auto model = LoadModel(kAssets / "Models" / (name + ".glb"), kAssets, error);
  EXPECT_NE(model, nullptr) << error;
  return model;
}

// Depth-first count that includes t itself. A node adds at most one, however many T it carries.
template <class T>
int CountBelow(const Transform& t) {
  int n = t.GetComponent<T>() ? 1 : 0;
  for (int i = 0; i < t.ChildCount(); ++i) n += CountBelow<T>(*t.GetChild(i));
  return n;
}

// Each directory entry's stem is loaded as a .glb, and the root object must carry that same name.
TEST(ShippedModels, EveryFileLoadsThroughTheEngine) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "Models")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto model = Load(name);
    ASSERT_NE(model, nullptr);
    ++files;
    const Transform& root = model->Root().transform();
    EXPECT_EQ(model->Root().Name(), name);
    EXPECT_GT(CountBelow<MeshFilter>(root) + CountBelow<SkinnedMeshRenderer>(root), 0) << "something to draw";
    for (const auto& clip : model->clips) EXPECT_GT(clip->Length(), 0) << clip->Name();
  }
  // Without this floor an empty or half-filled directory would pass, because the loop would have
  // little or nothing to check.
  EXPECT_GE(files, 27);
}

TEST(ShippedModels, SoldierClipsLoopWhereTheyCycle) {
  auto model = Load("Soldier");
  ASSERT_NE(model, nullptr);
  for (const char* clip : {"Idle", "Walk", "Run", "Crouch", "CrouchWalk", "Aim"}) {
    ASSERT_NE(model->Clip(clip), nullptr) << clip;
    EXPECT_TRUE(model->Clip(clip)->IsLooping()) << clip;
  }
  for (const char* clip : {"Fire", "Reload", "Hit", "Die", "GetUpBack", "GetUpFront"}) {
    ASSERT_NE(model->Clip(clip), nullptr) << clip;
    EXPECT_FALSE(model->Clip(clip)->IsLooping()) << clip;
  }
  Transform* body = model->Root().transform().Find("Body");
  ASSERT_NE(body, nullptr);
  auto* skin = body->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  // The skin binds more bones than the eleven that get hit-zone colliders.
  EXPECT_EQ(skin->Bones().size(), 17u);
}

TEST(ShippedModels, HitZoneBonesAnswerRaysWhereTheAnimationPutThem) {
  Log::SetConsole(false);
  auto model = Load("Soldier");
  ASSERT_NE(model, nullptr);
  World world;
  // The ray origins further down depend on this spot: x = 2 and z = 3 are where the body stands.
  GameObject* soldier = Instantiate(model->Root(), {2, 0, 3}, Quaternion::identity);
  // Searches the instantiated soldier, not the loaded model, so the transforms it returns are the
  // ones the animator moves. Null when no object has the name.
  auto find = [&](const std::string& bone) -> Transform* {
    std::vector<Transform*> open = {&soldier->transform()};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      if (t->gameObject().Name() == bone) return t;
      for (int i = 0; i < t->ChildCount(); ++i) open.push_back(t->GetChild(i));
    }
    return nullptr;
  };
  // What a soldier template does: a small collider on each hit-zone bone.
  for (const char* bone : kHitZones) {
    Transform* t = find(bone);
    ASSERT_NE(t, nullptr) << bone;
    t->gameObject().AddComponent<SphereCollider>()->SetRadius(0.06f);
  }
  // Measured before an animator exists, then used as the reference height for both the fallen and
  // the standing checks.
  const float standingHead = find("Head")->Position().y;
  EXPECT_NEAR(standingHead, 1.58f, 0.01f);

  AnimatorController controller;
  AnimatorLayer layer;
  // Die comes first and no Play call precedes the updates, so the test counts on the first state
  // starting by itself.
  layer.states = {{"Die", "", model->Clip("Die")}, {"Aim", "", model->Clip("Aim")}};
  controller.layers = {layer};
  auto* animator = soldier->AddComponent<Animator>();
  // The controller is handed over by address, so it has to stay alive for as long as the animator
  // is updated.
  animator->SetController(&controller);
  // 100 steps of 0.02 make 2 seconds; Die does not loop, so the body stays down.
  for (int i = 0; i < 100; ++i) animator->Update(0.02f);  // past the end of the fall
  ASSERT_LT(find("Head")->Position().y, 0.5f) << "the fall put the head near the ground";

  auto rayDownOnto = [&](const char* bone) {
    Transform* t = find(bone);
    RaycastHit hit;
    const bool any = Physics::Raycast(t->Position() + Vector3{0, 3, 0}, Vector3::down, hit, 10);
    // Comparing object addresses makes the ray count only when this bone's own collider is the one
    // hit, not another zone lying above it.
    return any && hit.collider && &hit.collider->gameObject() == &t->gameObject();
  };
  // Lying down, several zones lie under each other; the ones on top answer at their posed place.
  for (const char* bone : {"Head", "LeftKnee", "RightKnee", "LeftElbow"})
    EXPECT_TRUE(rayDownOnto(bone)) << bone;
  // Starts 2 units in front of the soldier's spot and passes over it at the old head height, where
  // a collider left at its standing place would be hit.
  EXPECT_FALSE(Physics::Raycast(Vector3{2, standingHead, 5}, Vector3::back, 10))
      << "nothing left at head height";

  animator->Play("Aim");
  animator->Update(0.02f);
  EXPECT_NEAR(find("Head")->Position().y, standingHead, 0.05f) << "standing again";
  RaycastHit hit;
  // Aimed from the head's current position; the assert keeps the collider from being read when
  // nothing was hit.
  ASSERT_TRUE(Physics::Raycast(find("Head")->Position() + Vector3{0, 0, 5}, Vector3::back, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Head") << "a ray at the face finds the head first";
  Log::SetConsole(true);
}

}  // namespace
