/*
 * Drives NavMeshAgent through whole simulated walks: a test bakes a level, installs it with
 * NavMesh::SetData, spawns an agent, sets a destination and runs frames until the agent arrives or
 * a time limit passes. The checks cover the path state, the motion on the way and where the agent
 * ends up. The fixture's World must be alive before anything is spawned, and some tests replace
 * its level with their own. Frame counts assume 60 frames per second, so 20 * 60 is a limit of 20
 * seconds.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"
#include "tests/engine/nav/TestLevels.h"

namespace engine {
namespace {

using test::Soup;

// Distance on the ground plane. Height is left out because the mesh matches the surface only to
// about a voxel.
float Flat(const Vector3& a, const Vector3& b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

NavMeshAgent* Spawn(const char* name, const Vector3& at) {
  auto* object = GameObject::Create(name);
  // The position has to be set before the component is added, because the agent looks for the mesh
  // around it at that moment.
  object->transform().SetPosition(at);
  return object->AddComponent<NavMeshAgent>();
}

// The speed test keeps an agent that is still braking inside the stopping distance from counting
// as arrived. An agent without a path has a remaining distance of 0 and passes too, so call this
// after a successful SetDestination.
bool Arrived(const NavMeshAgent& agent) {
  return !agent.PathPending() && agent.RemainingDistance() <= agent.StoppingDistance() + 0.05f &&
         agent.Velocity().Magnitude() < 0.01f;
}

// 20 x 20 floor with a wall across the middle (x in [-6, 6], z in [-0.5, 0.5]) and, past a 2 m gap,
// an island at x in [12, 16].
class AgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Soup soup;
    soup.Floor(-10, -10, 10, 10);
    soup.Box({-6, 0, -0.5f}, {6, 2, 0.5f});
    soup.Floor(12, -4, 16, 4);
    auto data = soup.Bake();
    ASSERT_TRUE(data);
    NavMesh::SetData(world, data);
  }

  World world;
};

TEST_F(AgentTest, WalksAroundTheWallAndStopsWithinTheStoppingDistance) {
  for (float stopping : {0.0f, 1.5f}) {
    SCOPED_TRACE(stopping);
    auto* agent = Spawn("Walker", {0, 0, -5});
    ASSERT_TRUE(agent->IsOnNavMesh());
    agent->SetStoppingDistance(stopping);
    const Vector3 goal{0, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    // SetDestination only files the request; the path is found in later frames, and until then the
    // remaining distance is unknown and reads as infinity.
    EXPECT_TRUE(agent->PathPending());
    EXPECT_EQ(agent->RemainingDistance(), Mathf::Infinity);

    // The farthest the agent may move in one frame plus a little rounding: 3.5 / 60 + 0.001, about
    // 0.059 m at the default speed. A larger step would mean that it jumped.
    const float maxStep = agent->Speed() / 60 + 1e-3f;
    Vector3 last = agent->transform().Position();
    bool ok = world.RunUntil(
        [&] {
          const Vector3 p = agent->transform().Position();
          // The mesh keeps 0.5 m from the wall, so the centre should stay beyond x = 6.5 or z =
          // 1.0; the limits leave 0.1 m for voxel error.
          EXPECT_FALSE(std::abs(p.x) < 6.4f && std::abs(p.z) < 0.9f) << "inside the wall at " << p.ToString();
          EXPECT_LE(Flat(p, last), maxStep);
          last = p;
          return Arrived(*agent);
        },
        20 * 60);
    ASSERT_TRUE(ok) << agent->transform().Position().ToString();
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(agent->HasPath());
    const float left = Flat(agent->transform().Position(), goal);
    EXPECT_LE(left, stopping + 0.1f);
    if (stopping > 0) {
      EXPECT_GT(left, 0.5f);  // it did stop early
    }
    // Facing the way it came in: from the wall's end toward the goal.
    EXPECT_GT(Vector3::Dot(agent->transform().Forward(), (goal - Vector3{6.5f, 0, 1}).Normalized()), 0.7f);

    // And stays there.
    const Vector3 rest = agent->transform().Position();
    world.RunFrames(60);
    EXPECT_LT(Flat(agent->transform().Position(), rest), 0.01f);
    // Removes the agent so that the next round's walker does not have to avoid it.
    DestroyImmediate(&agent->gameObject());
  }
}

TEST_F(AgentTest, YFollowsTheSurfaceUpARamp) {
  Soup soup;
  soup.Floor(-8, -3, 0, 3);
  soup.Quad({0, 0, -3}, {0, 0, 3}, {3, 1.2f, 3}, {3, 1.2f, -3}, Vector3::up);  // about 22°
  soup.Floor(3, -3, 9, 3, 1.2f);
  auto data = soup.Bake();
  ASSERT_TRUE(data);
  // Replaces the level that SetUp installed.
  NavMesh::SetData(world, data);

  auto* agent = Spawn("Climber", {-6, 0, 0});
  ASSERT_TRUE(agent->SetDestination({7, 1.2f, 0}));
  bool sawMidRamp = false;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        const Vector3 p = agent->transform().Position();
        // The ramp climbs 1.2 m over x from 0 to 3, so x = 1.5 gives 0.6; the clamp covers the
        // flat floors on both sides.
        const float surface = Mathf::Clamp(p.x / 3, 0, 1) * 1.2f;
        EXPECT_NEAR(p.y, surface, 0.25f) << p.ToString();  // about the voxel resolution
        // Proves that some frames were checked on the slope itself and not just on the flat parts.
        sawMidRamp |= p.x > 1 && p.x < 2;
        return Arrived(*agent);
      },
      10 * 60));
  EXPECT_TRUE(sawMidRamp);
  EXPECT_NEAR(agent->transform().Position().y, 1.2f, 0.15f);
}

TEST_F(AgentTest, TwoAgentsPassInACorridorWithoutOverlapping) {
  Soup soup;
  soup.Floor(-12, -2, 12, 2);  // 4 m wide, 3 m walkable
  auto data = soup.Bake();
  ASSERT_TRUE(data);
  NavMesh::SetData(world, data);

  auto* east = Spawn("East", {-10, 0, 0});
  // The small sideways offset keeps the two from meeting exactly head on.
  auto* west = Spawn("West", {10, 0, 0.1f});
  ASSERT_TRUE(east->SetDestination({10, 0, 0}));
  ASSERT_TRUE(west->SetDestination({-10, 0, 0}));
  // The distance between the centres at which the two agents would touch.
  const float apart = east->Radius() + west->Radius();
  // Starts above the 20 m that separate them at first, so the first frame replaces it.
  float closest = 100;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        closest = std::min(closest, Flat(east->transform().Position(), west->transform().Position()));
        return Arrived(*east) && Arrived(*west);
      },
      20 * 60));
  // Avoidance steers them aside before they touch; bare collision handling would let them bump.
  EXPECT_GT(closest, apart + 0.1f);
  EXPECT_LT(Flat(east->transform().Position(), {10, 0, 0}), 0.2f);
  EXPECT_LT(Flat(west->transform().Position(), {-10, 0, 0}), 0.2f);
}

TEST_F(AgentTest, UnreachableGoalGivesAPartialPathToTheNearestPoint) {
  auto* agent = Spawn("Stranded", {0, 0, -5});
  ASSERT_TRUE(agent->SetDestination({14, 0, 0}));
  // On a partial path the remaining distance runs to the path's end and not to the goal; otherwise
  // the agent would never count as arrived, over 4 m short of it.
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(*agent); }, 20 * 60));
  EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(agent->HasPath());
  const Vector3 p = agent->transform().Position();
  // The floor ends at x = 10 and the mesh 0.5 m before that, so the agent stops close to 9.5.
  EXPECT_NEAR(p.x, 9.3f, 0.3f);
  EXPECT_NEAR(p.z, 0, 0.5f);
}

TEST_F(AgentTest, SetDestinationOffTheMeshIsRefusedAndKeepsThePath) {
  auto* agent = Spawn("Walker", {-5, 0, -5});
  ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
  world.RunFrames(10);
  const Vector3 destination = agent->Destination();
  // Far to the side, far below, far above, and 4 m past the floor's edge: height counts as much as
  // ground distance.
  for (const Vector3 target :
       {Vector3{60, 0, 0}, Vector3{0, -20, -5}, Vector3{0, 8, -5}, Vector3{0, 0, 14}}) {
    SCOPED_TRACE(target.ToString());
    EXPECT_FALSE(agent->SetDestination(target));
    EXPECT_EQ(agent->Destination(), destination);
    EXPECT_TRUE(agent->HasPath());
  }
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(*agent); }, 10 * 60));
  EXPECT_LT(Flat(agent->transform().Position(), {5, 0, -5}), 0.1f);
}

TEST_F(AgentTest, AgentAwayFromTheMeshIsNotOnIt) {
  // Has to exist before Spawn, since the warning is logged while the component is being added.
  LogCapture log;
  auto* agent = Spawn("Lost", {40, 0, 40});
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_TRUE(log.Contains("not close enough", LogLevel::Warning));
  EXPECT_FALSE(agent->SetDestination({0, 0, -5}));
  EXPECT_FALSE(agent->HasPath());
  world.RunFrames(5);
  EXPECT_EQ(agent->transform().Position(), (Vector3{40, 0, 40}));

  // Game code moving it onto the mesh puts it on.
  agent->transform().SetPosition({0, 0, -5});
  // The agent notices the outside move by the end of this frame.
  world.Frame();
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({3, 0, -5}));
}

TEST_F(AgentTest, AgentEnabledBeforeTheNavmeshIsPlacedWhenItArrives) {
  // SetUp has already installed a mesh, so it is taken away first to let the agent start without
  // one.
  NavMesh::SetData(world, nullptr);
  auto* agent = Spawn("Early", {0, 0.5f, -5});
  EXPECT_FALSE(agent->IsOnNavMesh());
  // Installs the mesh again. The agent is placed by SetData itself, with no frame in between, and
  // drops from y = 0.5 to the floor.
  SetUp();
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_NEAR(agent->transform().Position().y, 0, 0.15f);
  EXPECT_TRUE(agent->SetDestination({3, 0, -5}));
}

TEST_F(AgentTest, StoppedAgentBrakesAndResumes) {
  auto* agent = Spawn("Walker", {-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  world.RunFrames(60);
  agent->SetIsStopped(true);
  // Ample time to brake: from 3.5 m/s at 8 m/s² it takes about 0.44 s, or 27 frames.
  world.RunFrames(60);
  EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
  const Vector3 held = agent->transform().Position();
  EXPECT_LT(held.x, 0);
  // Stopping keeps the path. The way is straight along x, so what remains is the goal's x minus
  // the agent's.
  EXPECT_NEAR(agent->RemainingDistance(), 8 - held.x, 0.2f);
  world.RunFrames(30);
  EXPECT_LT(Flat(agent->transform().Position(), held), 0.01f);
  EXPECT_TRUE(agent->HasPath());

  agent->SetIsStopped(false);
  ASSERT_TRUE(world.RunUntil([&] { return Arrived(*agent); }, 10 * 60));
  EXPECT_LT(Flat(agent->transform().Position(), {8, 0, -5}), 0.1f);
}

TEST_F(AgentTest, AgentsFreezeWhileTimeIsStopped) {
  auto* agent = Spawn("Walker", {-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  world.RunFrames(30);
  Time::SetTimeScale(0);
  const Vector3 frozen = agent->transform().Position();
  world.RunFrames(30);
  // Compared exactly, because with time stopped not even a tiny drift is allowed.
  EXPECT_EQ(agent->transform().Position(), frozen);
  Time::SetTimeScale(1);
  world.RunFrames(10);
  EXPECT_GT(agent->transform().Position().x, frozen.x + 0.1f);
}

TEST_F(AgentTest, WarpMovesTheAgentAndDropsItsPath) {
  auto* agent = Spawn("Walker", {-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  world.RunFrames(10);
  // The target hangs 0.3 m above the floor; Warp snaps it to the mesh, hence y = 0 in the next
  // check.
  ASSERT_TRUE(agent->Warp({3, 0.3f, 5}));
  EXPECT_LT(Vector3::Distance(agent->transform().Position(), {3, 0, 5}), 0.15f);
  EXPECT_FALSE(agent->HasPath());
  // With no path the distance is 0, unlike the infinity of a pending one.
  EXPECT_EQ(agent->RemainingDistance(), 0);
  world.RunFrames(30);
  EXPECT_LT(Flat(agent->transform().Position(), {3, 0, 5}), 0.05f);

  // A warp to a place without mesh is refused and leaves the agent where it was.
  EXPECT_FALSE(agent->Warp({40, 0, 40}));
  EXPECT_LT(Flat(agent->transform().Position(), {3, 0, 5}), 0.05f);
}

TEST_F(AgentTest, ResetPathStopsTheAgent) {
  auto* agent = Spawn("Walker", {-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  world.RunFrames(30);
  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->PathPending());
  world.RunFrames(60);
  EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
  EXPECT_LT(agent->transform().Position().x, -3);
}

TEST_F(AgentTest, WithoutUpdatePositionOnlyTheSimulationMoves) {
  auto* agent = Spawn("Puppet", {-8, 0, -5});
  agent->SetUpdatePosition(false);
  agent->SetUpdateRotation(false);
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  world.RunFrames(60);
  EXPECT_LT(Flat(agent->transform().Position(), {-8, 0, -5}), 0.01f);
  // The simulated agent walks on while the transform stays. Speeding up at 8 m/s² to 3.5 m/s, it
  // covers roughly 2.7 m in a second and gets to about x = -5.3.
  EXPECT_GT(agent->NextPosition().x, -6);
  EXPECT_GT(agent->Velocity().x, 1);
}

TEST_F(AgentTest, SpeedChangesApplyWhileWalking) {
  auto* agent = Spawn("Walker", {-8, 0, -5});
  agent->SetSpeed(1);
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  world.RunFrames(120);
  EXPECT_NEAR(agent->Velocity().Magnitude(), 1, 0.05f);
  agent->SetSpeed(5);
  // Going from 1 to 5 m/s at 8 m/s² takes half a second, and the goal is still too far away for
  // the agent to be slowing down.
  world.RunFrames(60);
  EXPECT_NEAR(agent->Velocity().Magnitude(), 5, 0.05f);
}

TEST_F(AgentTest, DisablingTakesTheAgentOffTheCrowd) {
  auto* agent = Spawn("Walker", {-8, 0, -5});
  ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
  world.RunFrames(10);
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  const Vector3 left = agent->transform().Position();
  world.RunFrames(30);
  EXPECT_EQ(agent->transform().Position(), left);
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->IsOnNavMesh());
  // Enabling puts the agent back on the mesh, but the old path is gone and a new destination is
  // needed.
  EXPECT_FALSE(agent->HasPath());
}

TEST(NavMeshAgentType, LoadsByNameAndClonesItsFields) {
  World world;
  // Needed before AddComponent can create the agent from its name.
  RegisterNavTypes();
  auto* object = GameObject::Create("Soldier");
  auto* added = dynamic_cast<NavMeshAgent*>(object->AddComponent("NavMeshAgent"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Speed(), 3.5f);
  EXPECT_EQ(added->Acceleration(), 8.0f);
  EXPECT_EQ(added->AngularSpeed(), 120.0f);
  // Speed, stopping distance and avoidance move off the values a new agent starts with, so a copy
  // that was merely built afresh would show.
  added->SetSpeed(6);
  added->SetStoppingDistance(2);
  added->SetObstacleAvoidance(ObstacleAvoidanceType::High);
  auto* copy = Instantiate(*object)->GetComponent<NavMeshAgent>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Speed(), 6);
  EXPECT_EQ(copy->StoppingDistance(), 2);
  EXPECT_EQ(copy->ObstacleAvoidance(), ObstacleAvoidanceType::High);
}

}  // namespace
}  // namespace engine
