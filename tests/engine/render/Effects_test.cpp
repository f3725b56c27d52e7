/*
 * Checks particles, decals and lines mostly through numbers: a test sets up an effect, runs
 * frames, then reads the components or the render plan that the last frame produced. Time moves
 * only by frames of 1/60 s, so counts and ages can be predicted exactly. The last test renders a
 * real picture instead and compares averaged pixels, and is skipped where offscreen rendering is
 * not available.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Decals.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/LightFlash.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"

using namespace engine;

namespace {

// A world with a main camera 5 units back, looking at the origin. The renderer is initialized
// before the constructor body runs and needs the world and backend, which the base class has
// already built; the camera pointer is set only in the body.
struct Viewer : rendertest::HeadlessWorld {
  explicit Viewer(std::filesystem::path assets = {}) : rendertest::HeadlessWorld(std::move(assets)) {
    GameObject* g = GameObject::Create("Camera");
    g->SetTag("MainCamera");
    camera = g->AddComponent<Camera>();
    camera->SetBackgroundColor(Color::black);
    g->transform().SetPosition({0, 0, -5});
  }
  Camera* camera;
  RenderSystem renderer{*world, backend};
};

TEST(Effects, PresetsBurstFadeAndBlendAsTheirEffect) {
  struct Case {
    ParticlePreset preset;
    bool additive;
  };
  const Case cases[] = {{ParticlePreset::MuzzleFlash, true}, {ParticlePreset::Smoke, false},
                        {ParticlePreset::Sparks, true},      {ParticlePreset::Dust, false},
                        {ParticlePreset::Blood, false},      {ParticlePreset::Explosion, true}};
  for (const Case& c : cases) {
    // A new world for each preset, so that the plan holds this effect's single command and nothing
    // from the one before.
    Viewer v;
    SCOPED_TRACE(static_cast<int>(c.preset));
    auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
    ps->ApplyPreset(c.preset);
    ps->SetLooping(false);
    ps->Play();
    v.world->Frame();
    ASSERT_GT(ps->ParticleCount(), 0) << "bursts at once";
    const RenderPlan& plan = v.renderer.LastPlan();
    ASSERT_EQ(plan.commands.size(), 1u);
    EXPECT_EQ(plan.commands[0].additive, c.additive);
    // Every particle fades out before it dies.
    for (const auto& p : ps->Particles()) {
      // A copy aged to 98% of its life shows the end of the fade without running the frames up to
      // it.
      ParticleSystem::Particle old = p;
      old.age = old.lifetime * 0.98f;
      EXPECT_LT(ps->ColorOf(old).a, 0.2f);
    }
    // Three seconds outlast these presets. With looping off the system also has to stop by itself.
    v.world->RunFrames(60 * 3);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
  }
}

TEST(Effects, TimedBurstsAndSizeOverLife) {
  Viewer v;
  auto* ps = GameObject::Create("Fountain")->AddComponent<ParticleSystem>();
  // No steady emission, so bursts are the only source of particles. The 10 s lifetime is longer
  // than the test runs, so none die and the counts only grow.
  ps->SetEmissionRate(0);
  ps->SetStartLifetime(10);
  ps->SetDuration(2);
  ps->Bursts() = {{0.5f, 7}, {1.5f, 3}};
  ps->SizeOverLifetime() = AnimationCurve::Linear(0, 1, 1, 3);
  ps->Play();
  v.world->RunFrames(29);  // 29/60 s
  EXPECT_EQ(ps->ParticleCount(), 0);
  // Frame 31 is at 0.52 s, just past the first burst. The next checks fall at frame 93 (1.55 s, 7
  // + 3 = 10) and frame 153 (2.55 s, 10 + 7 = 17).
  v.world->RunFrames(2);
  EXPECT_EQ(ps->ParticleCount(), 7);
  v.world->RunFrames(62);
  EXPECT_EQ(ps->ParticleCount(), 10);
  v.world->RunFrames(60);  // the second cycle's burst at 0.5 s
  EXPECT_EQ(ps->ParticleCount(), 17);
  const auto& first = ps->Particles().front();
  // The curve runs from 1 to 3 over a life, so a particle a quarter of the way through is 1.5 in
  // size.
  EXPECT_NEAR(ps->SizeOf(first), 1 + 2 * first.age / first.lifetime, 1e-4f);
}

TEST(Effects, EffectPrefabsKeepTheirFieldsAndGoWhenEveryPartIsDone) {
  Viewer v(std::filesystem::path(VARDOSK_SOURCE_DIR) / "assets");
  // Resources::Load and Instantiate take no world, so this one has to be current.
  v.world->MakeCurrent();
  for (const char* name : {"MuzzleFlash", "Smoke", "Sparks", "Dust", "Blood", "Explosion"}) {
    SCOPED_TRACE(name);
    auto* prefab = Resources::Load<GameObject>(std::string("Effects/") + name);
    ASSERT_NE(prefab, nullptr) << v.world->Assets().LastError();
    // The effect destroys itself when done. The Ref then reads as null, where a plain pointer
    // would dangle.
    Ref<GameObject> effect(Instantiate(*prefab, {0, 0, 2}, Quaternion::identity));
    v.world->Frame();
    EXPECT_GT(effect->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    if (std::string(name) == "Explosion") {
      auto* smoke = effect->transform().Find("Smoke")->GetComponent<ParticleSystem>();
      EXPECT_FLOAT_EQ(smoke->StartSizeMax(), 1.2f) << "the prefab's value over the preset's";
      EXPECT_EQ(smoke->Bursts().size(), 1u);
      EXPECT_TRUE(effect->GetComponent<Light>()->Enabled());
      v.world->RunFrames(60);
      EXPECT_NE(effect.get(), nullptr) << "the smoke outlives the fireball";
      EXPECT_FALSE(effect->GetComponent<Light>()->Enabled()) << "the flash is over";
    }
    v.world->RunFrames(60 * 5);
    EXPECT_EQ(effect.get(), nullptr);
  }
}

TEST(Effects, DecalsAreCappedAndReuseTheOldest) {
  Viewer v;
  Decals* decals = Decals::Instance();
  ASSERT_NE(decals, nullptr);
  EXPECT_EQ(Decals::Instance(), decals) << "one a world";
  decals->SetMaxDecals(4);
  // While there is room, Spawn returns the slots in order, 0 to 3. Once full it wraps round to the
  // slot filled longest ago.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(decals->Spawn({static_cast<float>(i), 0, 1}, Vector3::back, 0.1f), i);
  EXPECT_EQ(decals->Spawn({9, 0, 1}, Vector3::back, 0.1f), 0) << "the oldest slot";
  EXPECT_EQ(decals->Spawn({10, 0, 1}, Vector3::back, 0.1f), 1);
  EXPECT_EQ(decals->Count(), 4);
  // Laid on the surface, facing along the normal, lifted off it a little.
  const auto& d = decals->All()[0];
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre and their distance is
  // the side times √2.
  Vector3 center = (d.corners[0] + d.corners[2]) * 0.5f;
  EXPECT_NEAR(center.x, 9, 1e-5f);
  // The normal points to -z, so being lifted off the surface means a z just below 1. Lying exactly
  // on it, the decal would fight with the surface for depth.
  EXPECT_LT(center.z, 1);
  EXPECT_GT(center.z, 0.99f);
  EXPECT_NEAR((d.corners[0] - d.corners[2]).Magnitude(), 0.1f * std::sqrt(2.0f), 1e-4f);
  // Faded ones go.
  decals->SetLifetime(1);
  decals->SetFadeTime(0.5f);
  v.world->RunFrames(60);
  EXPECT_EQ(decals->Count(), 4);
  v.world->RunFrames(40);
  EXPECT_EQ(decals->Count(), 0);
}

TEST(Effects, LinesDrawOneQuadPerSegmentWideAtTheirEnds) {
  Viewer v;
  auto* line = GameObject::Create("Tracer")->AddComponent<LineRenderer>();
  line->SetPositions({{-1, 0, 2}, {0, 0, 2}, {1, 0, 2}});
  line->SetStartWidth(0.2f);
  line->SetEndWidth(0.0f);
  v.world->Frame();
  const RenderPlan& plan = v.renderer.LastPlan();
  ASSERT_EQ(plan.commands.size(), 1u);
  // Three points make two segments of four vertices.
  EXPECT_EQ(plan.commands[0].count, 8u);
  const WorldVertex* q = plan.vertices.data();
  // Vertices 0 and 3 span the line's start; 5 and 6 span its end, on the second quad, where the
  // width has run down to 0.
  EXPECT_NEAR((q[0].position - q[3].position).Magnitude(), 0.2f, 1e-4f);
  EXPECT_NEAR((q[5].position - q[6].position).Magnitude(), 0.0f, 1e-4f);
}

TEST(Effects, DecalsLinesAndAdditiveParticlesShowInAPicture) {
  std::string why;
  if (!OffscreenRenderingAvailable(&why)) GTEST_SKIP() << why;
  rendertest::HeadlessWorld w;
  w.backend.SetScreenSize(320, 240);
  GameObject* cam = GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->SetBackgroundColor(Color::black);
  cam->transform().SetPosition({0, 0, -5});
  GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({10, 0, 0});
  Material grey(Color{0.6f, 0.6f, 0.6f, 1});
  GameObject* wall = CreatePrimitive(PrimitiveType::Cube);
  // 0.2 thick and centred on z = 1, so the face towards the camera is at z = 0.9, where the decal
  // goes.
  wall->transform().SetLocalScale({10, 10, 0.2f});
  wall->transform().SetPosition({0, 0, 1});
  wall->GetComponent<MeshRenderer>()->SetSharedMaterial(&grey);
  Decals::Instance()->Spawn({-1.5f, 0, 0.9f}, Vector3::back, 0.8f);
  auto* line = GameObject::Create("Tracer")->AddComponent<LineRenderer>();
  line->SetPositions({{0.5f, -1, 0}, {2.5f, 1, 0}});
  line->SetWidth(0.1f);
  line->SetColor({1, 0, 0, 1});
  line->SetAdditive(true);
  w.world->Frame();
  CapturedFrame frame;
  ASSERT_TRUE(CaptureFrame(*w.world, frame));
  auto px = [&](const Vector3& p) {
    Vector3 s = camera->WorldToScreenPoint(p);
    // Screen points count y from the bottom, picture rows from the top.
    return std::pair<int, int>{static_cast<int>(s.x), 240 - static_cast<int>(s.y)};
  };
  // A patch of bare wall in the upper right, clear of both decal and line, as the reference.
  Color wallColor = frame.Average(200, 20, 240, 40);
  auto [hx, hy] = px({-1.5f, 0, 0.9f});
  EXPECT_LT(frame.Average(hx - 2, hy - 2, hx + 2, hy + 2).r, wallColor.r * 0.5f) << "a dark hole";
  auto [lx, ly] = px({1.5f, 0, 0});
  Color onLine = frame.Average(lx - 1, ly - 1, lx + 1, ly + 1);
  EXPECT_GT(onLine.r, wallColor.r + 0.2f) << "the additive line adds red";
  // A red line added to the wall leaves green as it was; an opaque one would have brought it down
  // to 0.
  EXPECT_NEAR(onLine.g, wallColor.g, 0.05f);
}

}  // namespace
