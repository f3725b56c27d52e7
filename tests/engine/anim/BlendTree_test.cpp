// Blend trees, additive masked layers, curve parameters and root motion.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BlendTree.h"
#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Each point fills both the 1D threshold (its x) and the 2D position, so one helper serves the 1D
// and the 2D types. Children keep the order of the points, so weight i belongs to point i. No clip
// is set, which is enough for calling Weights.
BlendTree Tree(BlendTreeType type, std::vector<Vector2> points) {
  BlendTree tree;
  tree.type = type;
  tree.blendParameter = "X";
  tree.blendParameterY = "Y";
  for (auto p : points) {
    BlendTreeChild c;
    c.threshold = p.x;
    c.position = p;
    tree.children.push_back(c);
  }
  return tree;
}

// Expected weights are listed in child order, not in order of threshold, so a tree that sorted its
// children and returned weights in sorted order would fail. For x = 0.25 the neighbours are
// threshold 0 (child 2) and threshold 1 (child 0), giving 0.25 to child 0 and 0.75 to child 2.
TEST(BlendTreeWeights, OneDimensionIsLinearBetweenNeighboursAndClampedOutside) {
  // Thresholds deliberately out of order: 1, -1, 0, 3.
  const BlendTree tree = Tree(BlendTreeType::Simple1D, {{1, 0}, {-1, 0}, {0, 0}, {3, 0}});
  struct Case {
    float x;
    std::vector<float> expected;
  } cases[] = {
      {-5, {0, 1, 0, 0}},      {-1, {0, 1, 0, 0}}, {-0.5f, {0, 0.5f, 0.5f, 0}}, {0.25f, {0.25f, 0, 0.75f, 0}},
      {2, {0.5f, 0, 0, 0.5f}}, {9, {0, 0, 0, 1}},
  };
  // The same vector goes into call after call without being cleared here, so Weights has to size
  // it and overwrite old values itself. The size is asserted first because the loop below indexes
  // the expected list by it.
  std::vector<float> w;
  for (const auto& c : cases) {
    tree.Weights(c.x, 0, w);
    ASSERT_EQ(w.size(), c.expected.size());
    for (size_t i = 0; i < w.size(); ++i)
      EXPECT_NEAR(w[i], c.expected[i], 1e-5f) << "x=" << c.x << " child " << i;
  }
}

// The three 2D types may spread weight differently between the points, so the test holds them to
// shared rules: full weight on a child's own position, a sum of one, and no negative weight.
TEST(BlendTreeWeights, TwoDimensionsHitEachChildExactlyAndAlwaysSumToOne) {
  const std::vector<Vector2> points = {{0, 0}, {0, 1}, {0, 3}, {-1, 0}, {1, 0}, {0, -1}};
  for (auto type : {BlendTreeType::FreeformCartesian2D, BlendTreeType::FreeformDirectional2D,
                    BlendTreeType::SimpleDirectional2D}) {
    const BlendTree tree = Tree(type, points);
    std::vector<float> w;
    for (size_t i = 0; i < points.size(); ++i) {
      tree.Weights(points[i].x, points[i].y, w);
      EXPECT_NEAR(w[i], 1, 1e-4f) << "type " << static_cast<int>(type) << " at child " << i;
    }
    // The sweep runs past the outermost children (x from -1 to 1, y from -1 to 3), so the sum and
    // sign rules are also checked where there is no child further out to blend with.
    for (float x = -2; x <= 2; x += 0.37f)
      for (float y = -2; y <= 4; y += 0.41f) {
        tree.Weights(x, y, w);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1, 1e-4f) << x << "," << y;
        for (float v : w) EXPECT_GE(v, 0);
      }
  }
  // Halfway between the centre and the forward walk, the two share it.
  const BlendTree cartesian = Tree(BlendTreeType::FreeformCartesian2D, points);
  std::vector<float> w;
  cartesian.Weights(0, 0.5f, w);
  // The tolerance is wide, 0.05 rather than 1e-4, because the other four children may take a small
  // share at (0, 0.5); the test does not demand an exact half.
  EXPECT_NEAR(w[0], 0.5f, 0.05f);
  EXPECT_NEAR(w[1], 0.5f, 0.05f);
}

// Counts animation events. The clip's event carries the text "Step", and the message map ties that
// text to the method, so a changed name on either side would leave the counter at 0.
struct StepSink : Behaviour {
  int steps = 0;
  static void RegisterMessages(MessageMap<StepSink>& m) { m.Add("Step", &StepSink::Step); }
  void Step() { ++steps; }
};

// A walk (x: 0 -> 1 over 1 s, a step event at 0.5 s) and a run (x held at 4, 0.5 s) on "Arm", blended on
// Speed; a lean clip for an additive upper-body layer masked to "Arm/Hand".
class AnimatorBlendTest : public ::testing::Test {
 protected:
  // Builds clips, controller and objects once per test. The members, World among them, exist
  // before this body runs, so the objects are created with a world in place. Tests differ
  // afterwards only in parameters, layer weights and updates.
  AnimatorBlendTest() {
    Log::SetConsole(false);
    walk.length = 1;
    walk.loop = true;
    TransformTrack a;
    a.path = "Arm";
    // The arm's x equals the walk's time in seconds, so with the walk alone a position reads
    // directly as the phase.
    a.positionX = AnimationCurve::Linear(0, 0, 1, 1);
    walk.tracks.push_back(a);
    // The curve has the same name as a controller parameter declared below; that match is what
    // lets the clip drive the value that GetFloat returns.
    walk.curves.push_back({"Contact", AnimationCurve::Linear(0, 0, 1, 1)});
    walk.events.push_back({0.5f, "Step"});
    run.length = 0.5f;
    run.loop = true;
    TransformTrack r;
    r.path = "Arm";
    // A constant makes the run's share independent of phase: at weight 0.5 it adds 2 to x wherever
    // the cycle stands.
    r.positionX = AnimationCurve::Constant(0, 0.5f, 4);
    run.tracks.push_back(r);
    run.curves.push_back({"Contact", AnimationCurve::Constant(0, 0.5f, 1)});

    lean.length = 1;
    lean.loop = true;
    // Both bones get identical tracks, so any difference between them in the result comes from the
    // layer's mask and not from the clip.
    for (const char* path : {"Arm", "Arm/Hand"}) {
      TransformTrack t;
      t.path = path;
      t.rotationZ = AnimationCurve::Linear(0, 10, 1, 40);  // first key 10: the additive change is 0..30
      // The first key is 1, not 0, so the additive change runs from 0 to 1. A layer that added the
      // raw value would be a whole metre off.
      t.positionY = AnimationCurve::Linear(0, 1, 1, 2);
      lean.tracks.push_back(t);
    }

    controller.parameters = {{"Speed", AnimatorParameterType::Float},
                             {"Contact", AnimatorParameterType::Float}};
    AnimatorLayer base;
    AnimatorState move{"Move", "", nullptr};
    move.blendTree.blendParameter = "Speed";
    // The second value is the threshold: walk at 0, run at 1, so Speed 0.5 weighs them equally.
    // The children point at the fixture's own clips, which therefore have to stay alive while the
    // controller is in use.
    move.blendTree.children = {{&walk, 0, {}, 1}, {&run, 1, {}, 1}};
    base.states = {move};
    AnimatorLayer upper;
    upper.name = "Upper";
    upper.blendingMode = AnimatorLayerBlendingMode::Additive;
    upper.mask = {"Arm/Hand"};
    upper.states = {{"Lean", "", &lean}};
    // The order sets the indices used by the tests: 0 is the blend tree, 1 the additive layer.
    controller.layers = {base, upper};

    GameObject* body = GameObject::Create("Body");
    arm = GameObject::Create("Arm");
    arm->transform().SetParent(&body->transform());
    hand = GameObject::Create("Hand");
    hand->transform().SetParent(&arm->transform());
    // This rest offset is the base that the additive test measures from, since no base-layer clip
    // has a track for the hand.
    hand->transform().SetLocalPosition({0, -0.3f, 0});
    sink = body->AddComponent<StepSink>();
    animator = body->AddComponent<Animator>();
    animator->SetController(&controller);
    // The additive layer starts with no weight so that the blend test sees the base layer alone;
    // the mask test raises it.
    animator->SetLayerWeight(1, 0);
  }
  ~AnimatorBlendTest() override { Log::SetConsole(true); }

  World world;
  AnimationClip walk, run, lean;
  AnimatorController controller;
  GameObject *arm, *hand;
  StepSink* sink;
  Animator* animator;
};

TEST_F(AnimatorBlendTest, ABlendTreeMixesItsChildrenInStepAndDrivesCurveParameters) {
  animator->SetFloat("Speed", 0);
  animator->Update(0.25f);
  EXPECT_NEAR(arm->transform().LocalPosition().x, 0.25f, 1e-4f) << "only the walk";
  EXPECT_NEAR(animator->GetFloat("Contact"), 0.25f, 1e-4f) << "the walk's curve drives the parameter";
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).length, 1.0f, 1e-5f);

  // The zero-length update mixes the pose again with the new weights without moving time, so the
  // phase is still 0.25. The expected x is 0.125 + 2 = 2.125.
  animator->SetFloat("Speed", 0.5f);
  animator->Update(0.0f);
  // Half walk (x at its normalised 0.25) and half run (4).
  EXPECT_NEAR(arm->transform().LocalPosition().x, 0.5f * 0.25f + 0.5f * 4, 1e-3f);
  EXPECT_NEAR(animator->GetFloat("Contact"), 0.5f * 0.25f + 0.5f * 1, 1e-3f);
  // The cycle is the weighted length (0.75 s): 0.375 s more is half a cycle.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).length, 0.75f, 1e-4f);
  // From phase 0.25, 0.375 s of a 0.75 s cycle adds 0.5 and ends at 0.75. That passes the walk's
  // event at 0.5 just once.
  animator->Update(0.375f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
  EXPECT_NEAR(arm->transform().LocalPosition().x, 0.5f * 0.75f + 0.5f * 4, 1e-3f);
  // The walk (the heavier child at Speed 0.5 on a tie goes to the first) fired its step once,
  // at half a cycle.
  EXPECT_EQ(sink->steps, 1);
  // At Speed 0.9 the cycle is 0.1 * 1 + 0.9 * 0.5 = 0.55 s, so 0.6 s advances about 1.09 cycles,
  // from 0.75 to about 1.84. That passes the walk's event point again at 1.5, so an unchanged
  // count shows that the lighter child's events are held back.
  animator->SetFloat("Speed", 0.9f);  // the run is heavier now and has no events
  animator->Update(0.6f);
  EXPECT_EQ(sink->steps, 1);
}

TEST_F(AnimatorBlendTest, AnAdditiveLayerAddsItsChangeOnlyInsideItsMask) {
  // Both base clips write only the arm's x. Its y and rotation would therefore show any leak of
  // the additive layer through the mask.
  animator->SetLayerWeight(1, 0.5f);
  for (int i = 0; i < 5; ++i) animator->Update(0.1f);  // 0.5 s: the lean has changed by 15 degrees, 0.5 m
  EXPECT_NEAR(arm->transform().LocalRotation().EulerAngles().z, 0, 1e-3f) << "Arm is outside the mask";
  EXPECT_NEAR(arm->transform().LocalPosition().y, 0, 1e-5f);
  // Hand: nothing below animates it, so the change lands on its rest pose, scaled by the weight,
  // the same every frame (no drift from adding onto last frame's result).
  EXPECT_NEAR(hand->transform().LocalRotation().EulerAngles().z, 7.5f, 1e-2f);
  // The lean's y has gone from 1 to 1.5, a change of 0.5, and the layer weight halves it to 0.25.
  EXPECT_NEAR(hand->transform().LocalPosition().y, -0.3f + 0.25f, 1e-4f);
  animator->Update(1.0f);  // a whole loop later: same phase, same pose
  EXPECT_NEAR(hand->transform().LocalRotation().EulerAngles().z, 7.5f, 1e-2f);
  EXPECT_NEAR(hand->transform().LocalPosition().y, -0.3f + 0.25f, 1e-4f);
}

// The moves come from tracks with no path, which drive the animator's own object. The test follows
// their deltas through looping, a clip that ends, and root motion switched off.
TEST(AnimatorRootMotion, MovesAndTurnsByTheClipsDeltasAcrossLoops) {
  Log::SetConsole(false);
  World world;
  AnimationClip stride;
  stride.length = 1;
  stride.loop = true;
  TransformTrack root;
  root.positionZ = AnimationCurve::Linear(0, 0, 1, 2);  // 2 m a cycle, forward
  stride.tracks.push_back(root);
  AnimationClip turn;
  turn.length = 1;
  TransformTrack spin;
  spin.rotationY = AnimationCurve::Linear(0, 0, 1, 90);
  turn.tracks.push_back(spin);
  AnimatorController controller;
  AnimatorLayer base;
  // Stride is listed first and runs without a Play call; Turn is entered by name further down.
  base.states = {{"Stride", "", &stride}, {"Turn", "", &turn}};
  controller.layers = {base};

  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition({5, 0, 0});
  // Turned by 90 degrees, the clip's +Z becomes world +X. Deltas applied without the object's
  // rotation would show up in z, which is expected to stay 0.
  body->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X
  auto* animator = body->AddComponent<Animator>();
  animator->SetController(&controller);
  animator->SetApplyRootMotion(true);
  // 2.5 s at 2 m/s gives 5 m and crosses the loop point twice. Each time the curve drops from 2
  // back to 0, so a plain difference of samples would pull the body backwards there.
  for (int i = 0; i < 25; ++i) animator->Update(0.1f);  // 2.5 cycles
  EXPECT_NEAR(body->transform().Position().x, 5 + 5.0f, 1e-3f) << "along its own forward, through the loops";
  EXPECT_NEAR(body->transform().Position().z, 0, 1e-3f);
  // The delta covers the last update alone, 0.1 s * 2 m/s, and is given in world axes.
  EXPECT_NEAR(animator->DeltaPosition().x, 0.2f, 1e-4f);

  animator->Play("Turn");
  animator->Update(0.5f);
  // Half of the 90 degree clip is added to the starting yaw: 90 + 45 = 135.
  EXPECT_NEAR(body->transform().EulerAngles().y, 135, 1e-2f);
  animator->Update(2.0f);  // a clip that does not loop stops turning at its end
  EXPECT_NEAR(body->transform().EulerAngles().y, 180, 1e-2f);
  animator->Update(0.5f);
  EXPECT_NEAR(body->transform().EulerAngles().y, 180, 1e-2f);

  // Without applyRootMotion the deltas are still reported, and the object stays put.
  animator->SetApplyRootMotion(false);
  // The first update after Play only settles the new state. The position is recorded after it, so
  // the comparison below covers a step that lies wholly within Stride.
  animator->Play("Stride");
  animator->Update(0.1f);
  const Vector3 before = body->transform().Position();
  animator->Update(0.1f);
  EXPECT_EQ(body->transform().Position(), before);
  EXPECT_NEAR(animator->DeltaPosition().Magnitude(), 0.2f, 1e-4f);
  Log::SetConsole(true);
}

}  // namespace

namespace {

// Writes a clip and a controller to a temporary folder and loads them by name, then checks that
// the links, enums and mask survived the JSON.
TEST(AnimatorAssets, BlendTreesMasksAndCurvesLoadFromJson) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("vardosk-blend-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources");
  // The unnamed stream is closed at the end of the statement, so the file is complete on disk
  // before the world reads it. No length is given; the last key at 1.2 has to supply it.
  std::ofstream(root / "Resources" / "Walk.asset") << R"({"type": "AnimationClip", "loop": true,
    "curves": [{"name": "Contact", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1.2, "value": 1}]}}]})";
  std::ofstream(root / "Resources" / "Locomotion.asset") << R"({"type": "AnimatorController",
    "parameters": [{"name": "Speed"}, {"name": "Direction"}],
    "layers": [{"states": [{"name": "Move", "blendTree": {"type": "FreeformDirectional2D",
        "blendParameter": "Direction", "blendParameterY": "Speed",
        "children": [{"clip": "@Resources/Walk", "position": [0, 1]}]}}]},
      {"name": "Upper", "blendingMode": "Additive", "mask": ["Hips/Spine"], "states": [{"name": "Aim"}]}]})";
  RegisterAnimTypes();
  {
    // The inner scope ends the world before the folder it reads from is removed.
    WorldOptions o;
    o.assets = root;
    World world(std::move(o));
    auto* controller = Resources::Load<AnimatorController>("Locomotion");
    ASSERT_NE(controller, nullptr);
    const auto& tree = controller->layers[0].states[0].blendTree;
    EXPECT_EQ(tree.type, BlendTreeType::FreeformDirectional2D);
    EXPECT_EQ(tree.blendParameterY, "Speed");
    ASSERT_EQ(tree.children.size(), 1u);
    // Pointer equality: the "@Resources/Walk" reference and a load by name must yield one shared
    // clip, not two copies.
    EXPECT_EQ(tree.children[0].clip, Resources::Load<AnimationClip>("Walk"));
    EXPECT_EQ(tree.children[0].position, (Vector2{0, 1}));
    EXPECT_FLOAT_EQ(tree.children[0].clip->Length(), 1.2f) << "a curve's last key counts towards the length";
    const auto& upper = controller->layers[1];
    EXPECT_EQ(upper.blendingMode, AnimatorLayerBlendingMode::Additive);
    EXPECT_FALSE(upper.Excludes("Hips/Spine/Chest"));
    // "Hips/SpineX" begins with the text of the mask entry but is a different bone, so matching
    // must stop at a path separator. Bones below the entry are included, its parent is not.
    EXPECT_TRUE(upper.Excludes("Hips/SpineX"));
    EXPECT_TRUE(upper.Excludes("Hips"));
  }
  fs::remove_all(root);
}

}  // namespace
