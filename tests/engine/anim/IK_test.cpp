// Two-bone limbs reach their goals with the bones' lengths kept; aim chains point at targets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/base/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A shoulder at (0, 1.5, 0) with an upper arm and a forearm of 0.3 m each, hanging straight down.
struct Arm {
  // Plain pointers to objects made in the constructor, so a World has to exist before an Arm.
  // There is no destructor: when an Arm goes out of scope its objects stay where they are.
  GameObject *root, *shoulder, *elbow, *hand;
  Arm() {
    root = GameObject::Create("Body");
    shoulder = GameObject::Create("Shoulder");
    shoulder->transform().SetParent(&root->transform());
    // The local position is set after the parent, so it holds as an offset from that parent
    // whatever SetParent did to it. The hand ends up at height 1.5 - 0.3 - 0.3 = 0.9.
    shoulder->transform().SetLocalPosition({0, 1.5f, 0});
    elbow = GameObject::Create("Elbow");
    elbow->transform().SetParent(&shoulder->transform());
    elbow->transform().SetLocalPosition({0, -0.3f, 0});
    hand = GameObject::Create("Hand");
    hand->transform().SetParent(&elbow->transform());
    hand->transform().SetLocalPosition({0, -0.3f, 0});
  }
  // These read world positions at the moment of the call, so the same expression gives the old
  // pose before a solve and the new one after it.
  Vector3 S() const { return shoulder->transform().Position(); }
  Vector3 E() const { return elbow->transform().Position(); }
  Vector3 H() const { return hand->transform().Position(); }
};

TEST(TwoBoneIK, ReachesTargetsKeepsLengthsAndBendsTowardsTheHint) {
  World world;
  // The limb reaches 0.6 m. The first three targets lie about 0.45, 0.37 and 0.09 m from the
  // shoulder, the last 2 m away. The near one makes the elbow fold sharply.
  struct Case {
    const char* name;
    Vector3 target;
    bool reachable;
  } cases[] = {
      {"in front", {0, 1.3f, 0.4f}, true},
      {"to the side and up", {0.3f, 1.7f, 0.1f}, true},
      {"close to the shoulder", {0, 1.45f, 0.08f}, true},
      {"out of reach", {0, 1.5f, 2.0f}, false},
  };
  for (const auto& c : cases) {
    Arm arm;  // straight limb: only the hint says which way to bend
    SolveTwoBoneIK(arm.shoulder->transform(), arm.elbow->transform(), arm.hand->transform(), c.target,
                   Vector3::back);
    // Checked for the unreachable target too: the solver may turn bones but must not stretch them
    // to close the gap.
    EXPECT_NEAR((arm.E() - arm.S()).Magnitude(), 0.3f, 1e-4f) << c.name;
    EXPECT_NEAR((arm.H() - arm.E()).Magnitude(), 0.3f, 1e-4f) << c.name;
    if (c.reachable) {
      EXPECT_LT((arm.H() - c.target).Magnitude(), 1e-3f) << c.name;
      // The elbow lies on the hint's side of the shoulder-target line.
      const Vector3 axis = (c.target - arm.S()).Normalized();
      // Taking out the part along the shoulder-target axis, from both the elbow offset and the
      // hint, leaves just the sideways directions. A positive dot product then means that the
      // elbow bends to the hint's side.
      const Vector3 out = Vector3::ProjectOnPlane(arm.E() - arm.S(), axis);
      EXPECT_GT(Vector3::Dot(out, Vector3::ProjectOnPlane(Vector3::back, axis)), 0) << c.name;
    } else {
      EXPECT_NEAR(Vector3::Angle(arm.H() - arm.S(), c.target - arm.S()), 0, 0.5f)
          << c.name << ": points at it";
    }
  }
}

TEST(TwoBoneIK, WeightMovesPartWayAndZeroLeavesThePose) {
  World world;
  Arm arm;
  const Vector3 start = arm.H();
  const Vector3 target{0, 1.2f, 0.35f};
  SolveTwoBoneIK(arm.shoulder->transform(), arm.elbow->transform(), arm.hand->transform(), target,
                 Vector3::back, 0);
  // Compared exactly: weight 0 must leave the pose as it was, without even rounding. It also means
  // that the next solve still begins at the recorded start.
  EXPECT_EQ(arm.H(), start);
  SolveTwoBoneIK(arm.shoulder->transform(), arm.elbow->transform(), arm.hand->transform(), target,
                 Vector3::back, 0.5f);
  // The hand has to land halfway along the straight line from (0, 0.9, 0) to the target, at (0,
  // 1.05, 0.175). Blending joint rotations by half would in general end somewhere else.
  EXPECT_LT((arm.H() - Vector3::Lerp(start, target, 0.5f)).Magnitude(), 1e-3f);
}

// Runs the same kind of limb through two routes: a hand goal on the Animator, then a LimbIK
// component. The first arm and its Animator are still in the world when the second block runs
// frames, so the controller has to remain valid until then.
TEST(TwoBoneIK, TheAnimatorsHandGoalAndTheLimbComponentMoveTheHand) {
  Log::SetConsole(false);
  AnimatorController controller;  // outlives the world's objects
  World world;
  {
    Arm arm;
    AnimatorLayer layer;
    // The state has no clip, so a moved hand can come from the IK pass alone.
    layer.states = {{"Idle", "", nullptr}};
    controller.layers = {layer};
    auto* animator = arm.root->AddComponent<Animator>();
    animator->SetController(&controller);
    // Only the hand is mapped: the forearm and upper arm are its parent and grandparent.
    animator->SetBoneMap({{HumanBodyBones::LeftHand, "Shoulder/Elbow/Hand"}});
    animator->SetIKPass(0, true);
    // About 0.48 m from the shoulder, within the 0.6 m reach, so the hand can be expected to
    // arrive exactly.
    const Vector3 goal{0.1f, 1.25f, 0.4f};
    animator->SetIKPosition(AvatarIKGoal::LeftHand, goal);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    animator->Update(0.02f);
    EXPECT_LT((arm.H() - goal).Magnitude(), 1e-3f);
  }
  {
    Arm arm;
    GameObject* grip = GameObject::Create("Grip");
    grip->transform().SetPosition({-0.1f, 1.35f, 0.45f});
    auto* limb = arm.root->AddComponent<LimbIK>();
    // Just the end bone is named; the elbow and shoulder follow from the hierarchy above it.
    limb->end = Ref<Transform>(&arm.hand->transform());
    limb->target = Ref<Transform>(&grip->transform());
    limb->bendDirection = Vector3::back;
    world.Frame();
    EXPECT_LT((arm.H() - grip->transform().Position()).Magnitude(), 1e-3f);
    // The arm is not reset in between, so this solve starts from the bent pose of the last frame.
    // The new grip is about 0.54 m from the shoulder, still in reach.
    grip->transform().SetPosition({0.2f, 1.1f, 0.3f});  // the grip moves: next frame the hand follows
    world.Frame();
    EXPECT_LT((arm.H() - grip->transform().Position()).Magnitude(), 1e-3f);
  }
  Log::SetConsole(true);
}

// The gun hangs off to the side of the bones that turn, so rotating the chain also moves the gun.
// A single turn computed from its old position would miss; the result has to fit the gun's final
// place.
TEST(AimIK, TurnsTheChainSoTheAimPointsAtTheTarget) {
  World world;
  GameObject* body = GameObject::Create("Body");
  GameObject* spine = GameObject::Create("Spine");
  spine->transform().SetParent(&body->transform());
  spine->transform().SetLocalPosition({0, 1.0f, 0});
  GameObject* chest = GameObject::Create("Chest");
  chest->transform().SetParent(&spine->transform());
  chest->transform().SetLocalPosition({0, 0.3f, 0});
  GameObject* gun = GameObject::Create("Gun");  // held off to the right, ahead of the chest
  gun->transform().SetParent(&chest->transform());
  gun->transform().SetLocalPosition({0.2f, 0.1f, 0.4f});
  auto* aim = body->AddComponent<AimIK>();
  // The bones are listed from the root outwards, and the gun itself is not among them: it turns
  // only as a child of the chest.
  aim->bones = {Ref<Transform>(&spine->transform()), Ref<Transform>(&chest->transform())};
  aim->aim = Ref<Transform>(&gun->transform());
  for (const Vector3 target : {Vector3{3, 1.2f, 5}, Vector3{-4, 3, 2}, Vector3{0, 0.2f, 6}}) {
    aim->targetPosition = target;
    world.Frame();
    // Measured from where the gun is after the solve, since that is the line it would fire along.
    const Vector3 toTarget = target - gun->transform().Position();
    EXPECT_LT(Vector3::Angle(gun->transform().Forward(), toTarget), 1.0f) << target.x;
    // The next frame starts from the animated pose again (nothing animates it here: the rest).
    spine->transform().SetLocalRotation(Quaternion::identity);
    chest->transform().SetLocalRotation(Quaternion::identity);
  }
  // The last target is still set, so the chest staying exactly at identity comes from the weight
  // and not from a lack of anything to aim at.
  aim->weight = 0;
  world.Frame();
  EXPECT_EQ(chest->transform().LocalRotation(), Quaternion::identity);
}

}  // namespace

namespace {

TEST(LimbIK, AnArmAndAnAimChainFromAPrefabFollowTheirTargets) {
  namespace fs = std::filesystem;
  // The prefab names its components by type, so the types are registered before the world loads
  // it.
  RegisterAnimTypes();
  const fs::path root = fs::temp_directory_path() / ("vardosk-ik-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources");
  // Paths are from the prefab's root; AimIK turns the chest so the gun looks at the target, then
  // LimbIK puts the hand on the gun's grip.
  std::ofstream(root / "Resources" / "Rig.prefab") << R"({"name": "Rig",
    "components": [
      {"type": "AimIK", "bones": ["Chest"], "aim": "Chest/Gun", "targetPosition": [3, 1.4, 6]},
      {"type": "LimbIK", "end": "Chest/Shoulder/Elbow/Hand", "target": "Chest/Gun/Grip", "bendDirection": [0, 0, -1]}],
    "children": [{"name": "Chest", "position": [0, 1.3, 0], "children": [
      {"name": "Gun", "position": [-0.1, 0.1, 0.3], "children": [{"name": "Grip", "position": [0, -0.03, 0.1]}]},
      {"name": "Shoulder", "position": [0.2, 0.15, 0], "children": [
        {"name": "Elbow", "position": [0, -0.3, 0], "children": [{"name": "Hand", "position": [0, -0.3, 0]}]}]}]}]})";
  {
    WorldOptions o;
    o.assets = root;
    World world(std::move(o));
    auto* prefab = world.Assets().Load<GameObject>("Resources/Rig");
    ASSERT_NE(prefab, nullptr) << world.Assets().LastError();
    // The checks look up bones in the instance, not in the prefab, because the instance is what
    // the frame updates.
    GameObject* rig = Instantiate(*prefab, {0, 0, 0}, Quaternion::identity);
    world.Frame();
    Transform* gun = rig->transform().Find("Chest/Gun");
    Transform* grip = rig->transform().Find("Chest/Gun/Grip");
    Transform* hand = rig->transform().Find("Chest/Shoulder/Elbow/Hand");
    // Find results are asserted before use, so a wrong path fails the test rather than crashing
    // it.
    ASSERT_TRUE(gun && grip && hand);
    EXPECT_LT(Vector3::Angle(gun->Forward(), Vector3{3, 1.4f, 6} - gun->Position()), 1.0f);
    // Gun and shoulder both hang from the chest, so turning it keeps the grip about 0.51 m from
    // the shoulder, within the 0.6 m reach. Had the limb been solved before the aim, the chest's
    // turn would have come after the hand was placed on the grip.
    EXPECT_LT((hand->Position() - grip->Position()).Magnitude(), 1e-3f) << "the hand follows the turned gun";
  }
  fs::remove_all(root);
}

}  // namespace
