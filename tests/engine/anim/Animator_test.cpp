/*
 * Steps an animator through frames and checks its state machine, the pose it writes and the clip
 * events it sends. The fixture builds a body with a child arm, two clips and a four-state
 * controller in code; each test sets parameters, runs frames and reads back the state, the arm's
 * position or the calls recorded by the event receiver. The fixture runs one frame itself, and
 * expected frame numbers count from there. The last test loads a controller and its clip from JSON
 * in a world of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Sits on the same object as the animator and records what it is sent. Clip events name their
// target by string, so a method has to be added in RegisterMessages under the name the clip uses.
struct EventSink : Behaviour {
  std::vector<std::string> calls;
  int ikCalls = 0;
  static void RegisterMessages(MessageMap<EventSink>& m) {
    m.Add("Step", &EventSink::Step);
    m.Add("Shout", &EventSink::Shout);
  }
  // The frame number is recorded so that a test can check when the event came, not just that it
  // came.
  void Step() { calls.push_back("Step@" + std::to_string(Time::FrameCount())); }
  void Shout(std::string word) { calls.push_back(word); }
  void OnAnimatorIK(int) override { ++ikCalls; }
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    Log::SetConsole(false);
    walk.SetName("Walk");
    walk.length = 1;
    walk.loop = true;
    TransformTrack armTrack;
    armTrack.path = "Arm";
    // The arm's x runs from 0 to 1 over a one-second clip, so x equals the fraction of the loop
    // played. The pose check depends on this.
    armTrack.positionX = AnimationCurve::Linear(0, 0, 1, 1);
    walk.tracks.push_back(armTrack);
    walk.events.push_back({0.5f, "Step"});
    fire.SetName("Fire");
    fire.length = 0.5f;
    TransformTrack armUp;
    armUp.path = "Arm";
    // A constant 2 gives the same y at any moment of the clip, and Walk has no y track, so this
    // value shows that Fire is posing the arm.
    armUp.positionY = AnimationCurve::Constant(0, 0.5f, 2);
    fire.tracks.push_back(armUp);
    AnimationEvent shout{0.25f, "Shout"};
    shout.stringParameter = "bang";
    fire.events.push_back(shout);

    controller.parameters = {{"Speed", AnimatorParameterType::Float},
                             {"Shoot", AnimatorParameterType::Trigger},
                             {"Dead", AnimatorParameterType::Bool}};
    AnimatorLayer base;
    base.states = {
        {"Idle", "", nullptr}, {"Walk", "Move", &walk}, {"Fire", "", &fire}, {"Dead", "", nullptr}};
    // After the conditions come the exit-time switch, the exit time and the fade length. Idle to
    // Walk is the one transition that fades, over 0.25 s; Fire to Walk is the one that waits for
    // an exit time, and it has no condition.
    base.transitions = {
        {"Any", "Dead", {{"Dead", AnimatorConditionMode::If}}, false, 1, 0, true},
        {"Idle", "Walk", {{"Speed", AnimatorConditionMode::Greater, 0.1f}}, false, 1, 0.25f, true},
        {"Walk", "Idle", {{"Speed", AnimatorConditionMode::Less, 0.1f}}, false, 1, 0, true},
        {"Walk", "Fire", {{"Shoot", AnimatorConditionMode::If}}, false, 1, 0, true},
        {"Fire", "Walk", {}, true, 1.0f, 0, true},
    };
    controller.layers = {base};

    GameObject* body = GameObject::Create("Body");
    arm = GameObject::Create("Arm");
    // The tracks find the arm by the path "Arm" below the animator's object, so both its name and
    // its parent matter.
    arm->transform().SetParent(&body->transform());
    sink = body->AddComponent<EventSink>();
    animator = body->AddComponent<Animator>();
    animator->SetController(&controller);
    // Tests therefore begin at frame 1, and the frame numbers expected for events are counted from
    // it.
    world.Frame();
  }
  ~AnimatorTest() override { Log::SetConsole(true); }

  // A member, so the world already exists when the constructor body creates its objects.
  World world;
  AnimationClip walk, fire;
  AnimatorController controller;
  GameObject* arm;
  EventSink* sink;
  Animator* animator;
};

TEST_F(AnimatorTest, TransitionsFollowParametersAndCrossFadeOverTheirDuration) {
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  animator->SetFloat("Speed", 1);
  world.Frame();
  // During the fade Idle is still the current state and Walk is the next one.
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
  world.RunFrames(15);  // 0.25 s
  EXPECT_FALSE(animator->IsInTransition(0));
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Walk"));
  EXPECT_TRUE(info.IsName("Base Layer.Walk"));
  EXPECT_TRUE(info.IsTag("Move"));
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_EQ(animator->CurrentClipName(), "Walk");
  // Normalized time keeps counting across loops, so the whole part is removed: 1.25 means a
  // quarter of the way through, where the arm's x is 0.25.
  EXPECT_NEAR(arm->transform().LocalPosition().x, info.normalizedTime - std::floor(info.normalizedTime),
              1e-4f)
      << "the pose follows the clip";
  animator->SetFloat("Speed", 0);
  world.Frame();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
      << "a zero-length transition is immediate";
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceAndExitTimeReturnsToTheSource) {
  // Speed must stay above 0.1, or Walk's transition to Idle would have its condition met and
  // compete with the one to Fire.
  animator->SetFloat("Speed", 1);
  animator->Play("Walk");
  animator->SetTrigger("Shoot");
  world.Frame();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
  EXPECT_FALSE(animator->GetBool("Shoot")) << "the transition consumed the trigger";
  EXPECT_NEAR(arm->transform().LocalPosition().y, 2.0f, 1e-5f);
  // 31 frames are about 0.517 s, just beyond exit time 1 of the 0.5 s clip.
  world.RunFrames(31);  // past the end of the 0.5 s clip
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk")) << "exit time 1 leaves Fire";
  EXPECT_EQ(std::count(sink->calls.begin(), sink->calls.end(), "bang"), 1);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirTime) {
  animator->SetFloat("Speed", 1);
  animator->Play("Walk");
  // The run ends on frame 151, the same frame as the third event, so one frame fewer would leave
  // two calls.
  world.RunFrames(150);  // 2.5 s of a 1 s looping clip with an event at 0.5 s
  ASSERT_EQ(sink->calls.size(), 3u);
  // Play at frame 1; the event times are 0.5 s, 1.5 s, 2.5 s after it: frames 31, 91, 151.
  EXPECT_EQ(sink->calls[0], "Step@31");
  EXPECT_EQ(sink->calls[1], "Step@91");
  EXPECT_EQ(sink->calls[2], "Step@151");
}

TEST_F(AnimatorTest, AnyStateTransitionsAndTimeScaleZero) {
  animator->SetFloat("Speed", 1);
  animator->Play("Walk");
  animator->SetBool("Dead", true);
  world.Frame();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  // Dead is still true, so the Any transition's condition holds on each of these frames while its
  // target is already current.
  world.RunFrames(3);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dead")) << "no transition to itself";
  // Cleared before playing Walk, since otherwise the Any transition would pull it straight back to
  // Dead.
  animator->SetBool("Dead", false);
  animator->Play("Walk", 0, 0.25f);
  Time::SetTimeScale(0);
  // At normal speed ten frames would move the one-second clip on by about 0.17.
  world.RunFrames(10);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f)
      << "frozen at time scale 0";
  // Time scale is global, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, DampedFloatsUnknownParametersAndTheIKPass) {
  // With a damp time of 0.1 s and a step of 0.02 s, one call covers just part of the way to 1. The
  // hundred calls below add 2 s, twenty damp times, which brings it within 0.001.
  animator->SetFloat("Speed", 1, 0.1f, 0.02f);
  float first = animator->GetFloat("Speed");
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 1);
  for (int i = 0; i < 100; ++i) animator->SetFloat("Speed", 1, 0.1f, 0.02f);
  EXPECT_NEAR(animator->GetFloat("Speed"), 1, 1e-3f);
  LogCapture log;
  animator->SetFloat("Nope", 3);
  // Repeated on purpose: an unknown parameter is to be reported once, not on each use.
  animator->SetFloat("Nope", 3);
  EXPECT_EQ(animator->GetFloat("Nope"), 0);
  EXPECT_EQ(log.Count("does not exist"), 1);
  animator->SetIKPass(0, true);
  world.Frame();
  // The fixture's own frame ran before the pass was switched on and must not have counted, which
  // leaves one call.
  EXPECT_EQ(sink->ikCalls, 1);
}

TEST(AnimatorAssets, AControllerAndItsClipsLoadFromJson) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("vardosk-anim-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources");
  std::ofstream(root / "Resources" / "Recoil.asset") << R"({"type": "AnimationClip", "length": 0.2,
    "tracks": [{"path": "Gun", "rotationX": {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": -10}]}}],
    "events": [{"time": 0.05, "functionName": "Shout", "stringParameter": "kick"}]})";
  std::ofstream(root / "Resources" / "Gun.asset") << R"({"type": "AnimatorController",
    "parameters": [{"name": "Fire", "type": "Trigger"}],
    "layers": [{"states": [{"name": "Idle"}, {"name": "Recoil", "clip": "@Resources/Recoil"}],
                "transitions": [{"from": "Idle", "to": "Recoil", "conditions": [{"parameter": "Fire"}], "duration": 0}]}]})";
  RegisterAnimTypes();
  {
    WorldOptions o;
    o.assets = root;
    World world(std::move(o));
    auto* controller = Resources::Load<AnimatorController>("Gun");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->layers.size(), 1u);
    // Compares pointers: the clip reference inside the controller and a direct load must give the
    // same object, not two copies.
    EXPECT_EQ(controller->layers[0].states[1].clip, Resources::Load<AnimationClip>("Recoil"));
    // The JSON condition names no mode, so this checks that If is the default.
    EXPECT_EQ(controller->layers[0].transitions[0].conditions[0].mode, AnimatorConditionMode::If);
  }
  // The inner block has already destroyed the world, so its asset folder is no longer in use when
  // it is deleted.
  fs::remove_all(root);
}

}  // namespace
