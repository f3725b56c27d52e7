/*
 * Throws hits of different strength at a soldier's ragdoll and follows its state from animated
 * through limp and blending back to animated. Body supplies the test subject with its behaviour
 * switched off and counts reactions through OnHit. Physics stays off except in the last test, so
 * the other tests check the manager's own decisions and timing instead of a simulated fall.
 */
#include "game/gameplay/ai/RagdollManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/ai/SoldierHitZone.h"
#include "tests/game/gameplay/ai/Arena.h"

namespace SoldierAI::test {
namespace {

using engine::Vector3;
using namespace OVFramework::Framework::RagdollSystem;
using State = RagdollManager::RagdollState;

// Positions in the manager's list of body parts; they must follow its order, because hits and held
// anchors are given as these numbers.
constexpr int kChest = 1, kLeftKnee = 9, kRightKnee = 10;

class RagdollTest : public Arena {
 protected:
  // Gives back the ragdoll and hands the soldier out through the parameter, since the test needs
  // it to check its position and destroy it.
  RagdollManager* Body(SoldierAgent*& soldier) {
    soldier = Spawn("Soldier", {0, 0, 0});
    soldier->SetEnabled(false);  // only the body under test
    auto* rag = soldier->GetComponent<RagdollManager>();
    // The manager sets itself up as the world runs, so one frame has to pass before the check.
    world->RunFrames(1);
    EXPECT_TRUE(rag->initialized());
    // Replaces the callback with a counter in the fixture, which a test resets itself if it runs
    // several bodies.
    rag->OnHit = [this] { ++hits; };
    return rag;
  }
  int hits = 0;
};

// A flinch keeps the knees fixed while the struck part moves. A struck knee cannot be held, and
// with both struck nothing is left to hold the body, so even a speed of 8 throws all of it. Part
// numbers outside the list are dropped, and a hit with none left causes no reaction.
TEST_F(RagdollTest, HitsFlinchHoldTheKneesOrThrowTheWholeBody) {
  struct Case {
    const char* name;
    std::vector<int> parts;
    float speed;
    bool reacts;
    bool full;
    std::vector<int> held;
  };
  const std::vector<Case> cases = {
      {"too soft to flinch", {kChest}, 1.5f, false, false, {}},
      {"a game hit on the chest holds both knees", {kChest}, 8, true, false, {kLeftKnee, kRightKnee}},
      {"a hit on the left knee holds only the right", {kLeftKnee}, 8, true, false, {kRightKnee}},
      {"above the tolerance the body goes limp", {kChest}, 40, true, true, {}},
      {"every anchor hit at once", {kLeftKnee, kRightKnee}, 8, true, true, {}},
      {"parts that do not exist are dropped", {-1, 11}, 8, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hits = 0;
    SoldierAgent* soldier = nullptr;
    auto* rag = Body(soldier);
    rag->startHitReaction(c.parts, Vector3{0, 0, -c.speed}, false);
    world->RunFrames(1);
    EXPECT_EQ(hits, c.reacts ? 1 : 0);
    EXPECT_EQ(rag->state(), c.reacts ? State::Ragdoll : State::Animated);
    EXPECT_EQ(rag->isFullRagdoll(), c.full);
    if (c.reacts && !c.full) {
      EXPECT_EQ(rag->HeldAnchors(), c.held);
      // The flinch lasts longer for harder hits: a speed of 8 gives 8 / 240, about 0.033 s or two
      // frames.
      EXPECT_NEAR(rag->FlinchLength(), c.speed / 240, 1e-5f);
      for (int p : c.parts) {
        if (auto* info = rag->getBodyPartInfo(p)) {
          // In a flinch the struck part gets half the hit's speed, 4 for a hit of 8.
          EXPECT_NEAR(info->customVelocity.Magnitude(), c.speed / 2, 1e-4f);
        }
      }
      // Over in a frame or two, blended back within the blend time, and never stood up or moved.
      const Vector3 at = soldier->transform().Position();
      // Three frames outlast the two-frame flinch, so the body must have begun blending by now.
      world->RunFrames(3);
      EXPECT_EQ(rag->state(), State::Blend);
      // The two extra frames cover the fraction lost when the blend time is turned into whole
      // frames.
      world->RunFrames(static_cast<int>(rag->blendTime * 60) + 2);
      EXPECT_EQ(rag->state(), State::Animated);
      EXPECT_FALSE(rag->isGettingUp());
      EXPECT_EQ(soldier->transform().Position(), at);
    }
    // Selects the hit at 40. The case with both knees is a full ragdoll too, but at speed 8 these
    // figures do not apply to it.
    if (c.full && c.speed > 31) {
      // With the whole body thrown, the struck chest takes the full 40 and the other parts half of
      // it, 20.
      for (int p = 0; p < rag->bodypartCount(); ++p)
        EXPECT_NEAR(rag->getBodyPartInfo(p)->customVelocity.Magnitude(), p == kChest ? 40 : 20, 1e-4f) << p;
      EXPECT_TRUE(rag->isGettingUp());
    }
    // Removed at once, because the next case spawns its soldier on the same spot.
    engine::DestroyImmediate(&soldier->gameObject());
  }
}

// With Timed intervals the hit after 6 frames is refused, while the one after 19 frames, about
// 0.32 s from the first, is accepted.
TEST_F(RagdollTest, ATimedBodyRefusesASecondHitTooSoon) {
  SoldierAgent* soldier = nullptr;
  auto* rag = Body(soldier);
  rag->hitInterval = RagdollManager::HitIntervals::Timed;
  rag->startHitReaction({kChest}, {0, 0, 8}, false);
  world->RunFrames(6);  // 0.1 s
  rag->startHitReaction({kChest}, {0, 0, 8}, false);
  world->RunFrames(1);
  EXPECT_EQ(hits, 1);
  world->RunFrames(12);
  rag->startHitReaction({kChest}, {0, 0, 8}, false);
  world->RunFrames(1);
  EXPECT_EQ(hits, 2);
}

// Each case removes one thing the setup needs and expects a failed Initialize with a matching
// error, and afterwards a body that ignores hits instead of reacting half built.
TEST_F(RagdollTest, ABrokenRigLogsAndStaysOut) {
  struct Case {
    const char* name;
    const char* activeLayer;
    bool animator;
    bool bones;
    const char* expected;
  };
  for (Case c :
       {Case{"unknown layer", "NoSuchLayer", true, true, "Cannot find NoSuchLayer layer. Does it exist."},
        Case{"no animator", "ColliderLayer", false, true, "object cannot be null."},
        Case{"no bones", "ColliderLayer", true, false, "Ragdoll bones not found"}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    // The sink writes into a list local to this loop pass, so it has to be removed before the pass
    // ends.
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    auto* object = engine::GameObject::Create("Rig");
    if (c.animator) object->AddComponent<engine::Animator>();
    auto* bone = engine::GameObject::Create("Bone");
    bone->transform().SetParent(&object->transform());
    bone->AddComponent<engine::BoxCollider>();
    auto* rag = object->AddComponent<RagdollManagerHum>();
    // Layer name and bones are filled in before Initialize, which is called by hand below.
    rag->activeColLayerName = c.activeLayer;
    if (c.bones) rag->RagdollBones.emplace_back(&bone->transform());
    EXPECT_FALSE(rag->Initialize());
    EXPECT_FALSE(rag->initialized());
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, so further ones logged after it do not matter.
    EXPECT_EQ(errors[0], c.expected);
    rag->startHitReaction({0}, {0, 0, 8}, false);
    world->RunFrames(1);
    EXPECT_EQ(rag->state(), State::Animated);
    engine::Log::RemoveSink(sink);
    engine::DestroyImmediate(object);
  }
}

TEST_F(RagdollTest, WithPhysicsADeadBodyFallsInOnePieceAndZonesLeaveTheLiveLayer) {
  // Switched on before the soldier is spawned, so the body is simulated from the start.
  RagdollManager::SetSimulation(true);
  Yard(10);
  Bake();
  auto* soldier = Spawn("Soldier", {0, 0, 0});
  world->RunFrames(2);
  auto* rag = soldier->GetComponent<RagdollManager>();
  ASSERT_TRUE(rag->initialized());
  soldier->Health()->TakeDamage(1000);
  // Three seconds, enough for the body to drop and come to rest.
  world->RunFrames(180);
  RagdollManager::SetSimulation(false);
  EXPECT_EQ(rag->state(), State::Ragdoll);
  const int dead = engine::LayerMask::NameToLayer("Ragdoll");
  Vector3 hips = rag->getBodyPartInfo(0)->transform->Position();
  for (int p = 0; p < rag->bodypartCount(); ++p) {
    auto* t = rag->getBodyPartInfo(p)->transform.get();
    EXPECT_EQ(t->gameObject().Layer(), dead) << p;
    // The floor's surface is at y = 0. Below 0.9 means the part has come down, above -0.2 allows
    // for a slight sink, and the distance to part 0 shows that no joint has let go.
    EXPECT_LT(t->Position().y, 0.9f) << "part " << p << " lies low";
    EXPECT_GT(t->Position().y, -0.2f) << "part " << p << " stays above the floor";
    EXPECT_LT(Vector3::Distance(t->Position(), hips), 1.3f) << "part " << p << " stays attached";
  }
}

}  // namespace
}  // namespace SoldierAI::test
