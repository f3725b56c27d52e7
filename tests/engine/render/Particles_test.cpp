/*
 * Steps particle systems and a trail through time and counts what is alive after each step. Time
 * advances through world frames of 1/60 s or directly through Simulate, so the expected counts
 * follow from rates, durations and lifetimes. Two tests also collect the draw list and check the
 * quads built from the live particles or points.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Continuous emission is switched off, so particles come from bursts and Emit unless a test sets a
// rate.
ParticleSystem* MakeSystem() {
  auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->SetEmissionRate(0);
  return ps;
}

TEST(ParticleSystem, BurstsAndRateOverTime) {
  rendertest::HeadlessWorld w;
  ParticleSystem* ps = MakeSystem();
  EXPECT_TRUE(ps->IsPlaying()) << "plays on awake";
  ps->SetBurstCount(12);
  ps->SetEmissionRate(30);  // half a particle per 1/60 s frame
  ps->SetStartLifetime(10);
  w.world->Frame();
  EXPECT_EQ(ps->ParticleCount(), 12);
  w.world->RunFrames(59);  // one second in all
  EXPECT_NEAR(ps->ParticleCount(), 12 + 30, 1);
  ps->SetMaxParticles(20);
  // Clearing first shows that the limit also applies to Emit: 50 are requested and 20 appear.
  ps->Clear();
  ps->Emit(50);
  EXPECT_EQ(ps->ParticleCount(), 20);
}

TEST(ParticleSystem, NonLoopingSystemFinishesWhenTheLastParticleDies) {
  rendertest::HeadlessWorld w;
  ParticleSystem* ps = MakeSystem();
  ps->SetLooping(false);
  ps->SetDuration(0.5f);
  ps->SetStartLifetime(0.25f);
  ps->SetBurstCount(5);
  // The system began playing when it was added, so it is restarted here to run one cycle with the
  // settings above.
  ps->Stop();
  ps->Play();
  w.world->Frame();
  EXPECT_EQ(ps->ParticleCount(), 5);
  EXPECT_TRUE(ps->IsEmitting());
  w.world->RunFrames(30);  // the cycle ends at 0.5 s
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, LoopingBurstsEveryCycleAndStopLetsParticlesLive) {
  rendertest::HeadlessWorld w;
  ParticleSystem* ps = MakeSystem();
  ps->SetDuration(1);
  ps->SetBurstCount(3);
  ps->SetStartLifetime(100);
  ps->Simulate(0.01f);
  EXPECT_EQ(ps->ParticleCount(), 3);
  // The clock goes from 0.01 to 2.01 s and passes the starts at 1 and 2 s. With the first burst
  // that makes 3 + 3 + 3 = 9, and the long lifetime keeps them alive.
  ps->Simulate(2.0f);  // two more cycle starts
  EXPECT_EQ(ps->ParticleCount(), 9);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  ps->Simulate(1.0f);
  EXPECT_EQ(ps->ParticleCount(), 9);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(ParticleSystem, ParticlesMoveAlongTheConeAndFall) {
  rendertest::HeadlessWorld w;
  ParticleSystem* ps = MakeSystem();
  ps->transform().SetPosition({0, 10, 0});
  ps->transform().SetEulerAngles({0, 90, 0});  // forward is +x
  ps->SetConeAngle(0);
  ps->SetStartSpeed(2);
  ps->SetGravityModifier(1);
  ps->SetStartLifetime(5);
  ps->SetStartColor(Color::red);
  ps->SetStartSize(0.5f);
  ps->Emit(1);
  ps->Simulate(1.0f);
  const auto& p = ps->Particles().at(0);
  EXPECT_NEAR(p.position.x, 2, 1e-4f);
  // The fall is 9.81 and not the 4.905 of exact free fall, because a single one-second step adds
  // gravity to the velocity before moving the particle.
  EXPECT_NEAR(p.position.y, 10 - 9.81f, 1e-3f);
  EXPECT_NEAR(p.position.z, 0, 1e-4f);
  EXPECT_TRUE(p.color == Color::red);
  EXPECT_TRUE(ps->WorldBounds().Contains(p.position));

  // Drawn as one camera-facing quad per particle.
  DrawList list;
  ps->Collect(list);
  ASSERT_EQ(list.quads.size(), 1u);
  EXPECT_EQ(list.quads[0].vertexCount, 4u);
  // Vertices 0 and 2 are opposite corners, so a quad of size 0.5 has a diagonal of about 0.707.
  EXPECT_NEAR(Vector3::Distance(list.vertices[0].position, list.vertices[2].position), 0.5f * Mathf::Sqrt(2),
              1e-4f);
}

TEST(TrailRenderer, DropsPointsAsItMovesAndForgetsOldOnes) {
  rendertest::HeadlessWorld w;
  auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
  trail->SetTime(0.5f);
  trail->SetMinVertexDistance(0.5f);
  for (int i = 0; i < 10; ++i) {
    trail->transform().SetPosition({static_cast<float>(i), 0, 0});
    w.world->Frame();
  }
  EXPECT_EQ(trail->PositionCount(), 10);
  EXPECT_TRUE(trail->GetPosition(9) == (Vector3{9, 0, 0}));
  trail->transform().SetPosition({9.1f, 0, 0});
  w.world->Frame();
  EXPECT_EQ(trail->PositionCount(), 10) << "closer than the minimum distance";
  DrawList list;
  list.cameraPosition = {0, 10, 0};
  trail->Collect(list);
  // Ten points make nine segments, so 36 vertices.
  EXPECT_EQ(list.vertices.size(), 9u * 4) << "one quad per segment";

  trail->SetEmitting(false);
  w.world->RunFrames(30);
  EXPECT_EQ(trail->PositionCount(), 0) << "aged out after Time()";
  trail->SetEmitting(true);
  w.world->Frame();
  // With no earlier point to measure from, one is dropped although the object has not moved.
  EXPECT_EQ(trail->PositionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->PositionCount(), 0);
}

}  // namespace
