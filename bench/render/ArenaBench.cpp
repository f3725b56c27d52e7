// The game's look under load: a textured, lit arena with the sun's shadows, fog and sky, 20 animated
// skinned soldiers, smoke and sparks, bullet-hole decals and lamps, in a 1280×720 window. Prints frames
// per second (mean, and the slowest second), CPU cores busy, and the time from process start to the
// first frame on screen.
//   render_arena [--frames N] [--screenshot FILE] [--width W] [--height H]
// Without a display it runs itself again under xvfb-run (llvmpipe), where the figures are meant to be
// taken. Other options (those scripts/bench passes) are ignored. On a busy machine the fps figures say
// little; "ms cpu a frame" under LP_NUM_THREADS=0 (one thread draws everything) compares builds steadily.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/WindowBench.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Decals.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RunLoop.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Set during static initialisation, before main runs. Hud stamps its frames against it, and main
// uses it to split the startup time.
const auto gMainStart = std::chrono::steady_clock::now();
// Hud overwrites this on each call, so after the loop main prints the last figures it saw, not an
// average.
RenderStats gStats;
std::vector<double> gFrameEnds;  // seconds since the loop's first frame, per frame

// Takes the start time from /proc/self/stat, in clock ticks since boot, and subtracts it from the
// boot clock, which like that field also counts time spent suspended. The result is no finer than
// one tick, 10 ms at 100 ticks a second. Returns -1 if the text has no closing parenthesis.
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself hold spaces or parentheses, so fields
  // are counted from the last one.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // The first field read here is the third of the line, so the twentieth read leaves field 22, the
  // start time, in the string.
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  double startTicks = std::atof(field.c_str());
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Records frame times and shows them.
class Hud : public Behaviour {
 public:
  void OnGUI() override {
    // The stamps count from gMainStart, but main uses just the differences between them, so the
    // origin does not matter there.
    gFrameEnds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - gMainStart).count());
    if (RenderSystem* r = RenderSystem::Current()) gStats = r->LastFrameStats();
    Canvas2D& canvas = Canvas2D::Get();
    canvas.FillRect({12, 12, 470, 74}, {0, 0, 0, 0.55f});
    canvas.DrawText(Vector2{24, 20}, "Vardosk arena — 20 soldiers, shadows, effects", 20, Color::white);
    float fps = Time::UnscaledDeltaTime() > 0 ? 1.0f / Time::UnscaledDeltaTime() : 0;
    canvas.DrawText(Vector2{24, 50},
                    Format("frame {0}   {1:F0} fps   {2} draws", Time::FrameCount(), fps, gStats.drawCalls),
                    20, Color::yellow);
  }
};

// Fires sparks and lays bullet holes along the walls now and then.
class Gunfire : public Behaviour {
 public:
  // Must be set before the first Update, which uses it unchecked; BuildArena does so right after
  // adding the component.
  ParticleSystem* sparks = nullptr;
  float next = 0;
  int shot = 0;
  void Update() override {
    if (Time::GameTime() < next) return;
    // Counted from now rather than from the last due time, so a slow frame delays the next shot
    // instead of causing a burst to catch up.
    next = Time::GameTime() + 0.15f;
    ++shot;
    // 37 and 40 share no factor, so the shots visit all 40 places from -20 to 19 before one
    // repeats: shot 1 lands at 17, shot 2 at 14. The height works alike, in 20 steps from 0.3 to
    // 2.2, below the wall's top at 3.
    float x = static_cast<float>((shot * 37) % 40) - 20;
    float y = 0.3f + static_cast<float>((shot * 13) % 20) * 0.1f;
    // The back wall is centred at z = 12.5 and 1 thick, so its face is at 12 and the shots sit 0.1
    // in front of it.
    Vector3 at{x, y, 11.9f};
    sparks->transform().SetPosition(at);
    sparks->Emit(10);
    Decals::Instance()->Spawn(at, Vector3::back, 0.12f, Color::white, static_cast<float>(shot * 47 % 360));
  }
};

Material* TexturedMaterial(const char* texture, float scale, Color tint = Color::white) {
  auto* m = new Material(tint);
  m->SetMainTexture(World::Current()->Assets().Load<Texture>(std::string("Textures/") + texture));
  // Mapping by world position lets one material cover boxes of very different sizes without
  // stretching the texture.
  m->SetWorldUv(true);
  m->SetTextureScale({scale, scale});
  return m;
}

// The position is the box's centre, and since the cube has sides of 1, its scale is its size.
GameObject* Box(const Vector3& at, const Vector3& size, Material* material) {
  GameObject* box = CreatePrimitive(PrimitiveType::Cube);
  box->transform().SetPosition(at);
  box->transform().SetLocalScale(size);
  box->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  return box;
}

// Returns null when the model cannot be loaded; callers then put a plain box in its place, so the
// scene keeps its load.
GameObject* Place(const char* model, const Vector3& at, float yaw) {
  auto* prefab = World::Current()->Assets().Load<GameObject>(std::string("Models/") + model);
  if (!prefab) return nullptr;
  return Instantiate(*prefab, at, Quaternion::Euler(0, yaw, 0));
}

// Needs a current world and the render and animation types registered. Meant to run once: the
// animator controller is static, and a second call would add another layer to it.
void BuildArena() {
  World& world = *World::Current();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::Skybox);
  camera->SetFarClipPlane(200);
  cameraObject->transform().SetPosition({0, 4.5f, -22});
  // Aims from where the camera stands, so the position has to be set first.
  cameraObject->transform().LookAt(Vector3{0, 1, 4});

  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>()->SetIntensity(1.0f);
  sun->transform().SetEulerAngles({48, -35, 0});
  RenderSettings::SetAmbientLight({0.42f, 0.44f, 0.5f, 1});
  RenderSettings::SetFog(true);
  RenderSettings::SetFogMode(FogMode::Linear);
  // Fog in the colour of the horizon blends the floor's far edge into the sky. That edge is about
  // 67 m from the camera, where the linear fog from 35 to 140 has reached roughly 30 %.
  RenderSettings::SetFogColor(RenderSettings::SkyHorizonColor());
  RenderSettings::SetFogStartDistance(35);
  RenderSettings::SetFogEndDistance(140);

  Material* sand = TexturedMaterial("Sand", 0.25f);
  Material* concrete = TexturedMaterial("Concrete", 0.5f);
  Material* metal = TexturedMaterial("Metal", 0.5f, {0.8f, 0.85f, 0.9f, 1});
  Material* wood = TexturedMaterial("Wood", 1.0f);
  Box({0, -0.5f, 0}, {90, 1, 90}, sand);
  // A yard: walls on three sides, crates, barrels, containers and a few pillars.
  Box({0, 1.5f, 12.5f}, {44, 3, 1}, concrete);
  Box({-22, 1.5f, -2}, {1, 3, 30}, concrete);
  Box({22, 1.5f, -2}, {1, 3, 30}, concrete);
  for (int i = 0; i < 6; ++i) Box({-15 + i * 6.0f, 2, 6}, {0.8f, 4, 0.8f}, metal);
  for (int i = 0; i < 24; ++i) {
    float x = static_cast<float>((i * 29) % 36) - 18, z = static_cast<float>((i * 17) % 20) - 8;
    if (!Place(i % 3 == 0 ? "Barrel" : "Crate", {x, 0, z}, static_cast<float>(i * 31 % 90)))
      Box({x, 0.5f, z}, {1, 1, 1}, wood);
  }
  for (int i = 0; i < 4; ++i)
    if (!Place("Container", {-16 + i * 10.5f, 0, 10}, 0))
      Box({-16 + i * 10.5f, 1.3f, 10}, {6, 2.6f, 2.4f}, metal);

  // Soldiers walking in place, each a little further into the cycle.
  static AnimatorController controller;
  auto* soldier = world.Assets().Load<GameObject>("Models/Soldier");
  AnimationClip* walk = world.Assets().Load<AnimationClip>("Models/Soldier#Walk");
  // Without the clip the controller stays empty and the soldiers below get no Animator.
  if (walk) {
    AnimatorLayer layer;
    AnimatorState state;
    state.name = "Walk";
    state.clip = walk;
    layer.states.push_back(state);
    controller.layers.push_back(layer);
    controller.OnLoaded();
  }
  // Four rows of five, the row coming from the integer division: i = 7 stands at x = 0, z = -2.8.
  // The turn varies between 150 and 209 degrees, so they roughly face the camera.
  for (int i = 0; i < 20; ++i) {
    Vector3 at{static_cast<float>(i % 5) * 3.5f - 7, 0, static_cast<float>(i / 5) * 3.2f - 6};
    if (!soldier) break;
    GameObject* s =
        Instantiate(*soldier, at, Quaternion::Euler(0, 180 + static_cast<float>(i * 23 % 60) - 30, 0));
    if (walk) {
      auto* animator = s->AddComponent<Animator>();
      // The animators hold a pointer to the controller after this function returns, which is why
      // it is static and not a plain local.
      animator->SetController(&controller);
      // The start is a fraction of the cycle, i = 5 beginning at 0.25, so no two soldiers share a
      // pose.
      animator->Play("Walk", 0, static_cast<float>(i) / 20.0f);
    }
  }

  // Lamps, smoke and the gunfire.
  for (int i = 0; i < 4; ++i) {
    GameObject* lamp = GameObject::Create("Lamp");
    auto* light = lamp->AddComponent<Light>();
    light->SetType(LightType::Point);
    light->SetRange(9);
    light->SetColor({1, 0.7f, 0.4f, 1});
    light->SetIntensity(1.2f);
    lamp->transform().SetPosition({-15 + i * 10.0f, 2.5f, 4});
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* smoke = GameObject::Create("Smoke");
    smoke->transform().SetPosition({-12 + i * 12.0f, 0.2f, 8});
    // Tips the emitter's forward axis upwards, so the smoke rises.
    smoke->transform().SetEulerAngles({-90, 0, 0});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Smoke);
    ps->SetEmissionRate(8);
    ps->SetMaxParticles(40);
  }
  GameObject* sparks = GameObject::Create("Sparks");
  // Turns the sparks to fly away from the back wall, towards the camera.
  sparks->transform().SetEulerAngles({0, 180, 0});
  auto* sparkSystem = sparks->AddComponent<ParticleSystem>();
  sparkSystem->ApplyPreset(ParticlePreset::Sparks);
  // Sparks should come from Gunfire's Emit calls, not from the system playing by itself.
  sparkSystem->SetPlayOnAwake(false);
  GameObject* gun = GameObject::Create("Gunfire");
  gun->AddComponent<Gunfire>()->sparks = sparkSystem;
  GameObject::Create("HUD")->AddComponent<Hud>();
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::RunUnderXvfbWithoutDisplay(argc, argv, "render_arena");
  RunOptions options;
  options.frames = 600;
  options.window.title = "Vardosk arena";
  options.window.resizable = false;
  options.defaultFrameRate = 0;  // measure, do not pace
  for (int i = 1; i < argc; ++i) {
    // Steps i past the value it returns, so the loop does not read that value as an option; at the
    // end of the list i stays put.
    auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
    if (!std::strcmp(argv[i], "--frames"))
      options.frames = std::atoi(next());
    else if (!std::strcmp(argv[i], "--width"))
      options.window.width = std::atoi(next());
    else if (!std::strcmp(argv[i], "--height"))
      options.window.height = std::atoi(next());
    else if (!std::strcmp(argv[i], "--screenshot"))
      options.screenshot = next();
  }

  // The window opens on a worker while the arena is built, as the game's does.
  SdlBackend backend;
  // The size options must have been read by now, as the window is opened from them.
  backend.BeginOpen(options.window);
  RegisterRenderTypes();
  RegisterAnimTypes();
  WorldOptions worldOptions;
  worldOptions.assets = VARDOSK_SOURCE_DIR "/assets";
  // A real clock makes the shots and the frame rate shown follow wall time.
  worldOptions.clock = std::make_unique<SteadyClock>();
  World world(std::move(worldOptions));
  BuildArena();

  // Read after BuildArena, so building the scene on this thread is not charged to the frames.
  double cpuBefore = benchsupport::ProcessCpuSeconds(), mainBefore = benchsupport::ThreadCpuSeconds();
  auto wallBefore = std::chrono::steady_clock::now();
  RunResult result = RunLoop(world, backend, options);
  backend.Close();
  double cpu = benchsupport::ProcessCpuSeconds() - cpuBefore,
         mainCpu = benchsupport::ThreadCpuSeconds() - mainBefore;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  if (result.exitCode == 1) {
    std::fprintf(stderr, "render_arena: no window could be opened\n");
    return 1;
  }
  double sinceStart = MsSinceProcessStart();
  double runMs = result.seconds * 1000.0;
  double mainToEnd =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gMainStart).count();
  // Process start to gMainStart, then from there to the start of the loop, then the first frame.
  // With 11000 ms since the start, 10950 since gMainStart, a run of 10000 and a first frame of 40,
  // that is 50 + 950 + 40 = 1040 ms.
  double startupMs = (sinceStart - mainToEnd) + (mainToEnd - runMs) + result.firstFrameMs;
  // The slowest whole second after the first (warm-up) one.
  double worstSecondFps = 0;
  if (gFrameEnds.size() > 2) {
    worstSecondFps = 1e9;
    size_t j = 1;
    // For each frame i, j moves on to the first frame at least a second later and never goes back,
    // so the search stays linear. The rate uses the real span: 42 frames over 1.05 s give 40 fps.
    for (size_t i = 1; i < gFrameEnds.size(); ++i) {
      while (j < gFrameEnds.size() && gFrameEnds[j] - gFrameEnds[i] < 1.0) ++j;
      // What is left is shorter than a second, and so is the rest after any later i.
      if (j == gFrameEnds.size()) break;
      worstSecondFps = std::min(worstSecondFps, static_cast<double>(j - i) / (gFrameEnds[j] - gFrameEnds[i]));
    }
    // The run held no whole second, so the starting value is still there and 0 is reported
    // instead.
    if (worstSecondFps > 1e8) worstSecondFps = 0;
  }
  int frames = result.frames;
  // The first frame leaves both the time and the count: 600 frames in 10.5 s with a first one of
  // 500 ms make 599 / 10 = 59.9 fps.
  double steadySeconds = result.seconds - result.firstFrameMs / 1000.0;
  std::printf("frames: %d at %dx%d\n", frames, options.window.width, options.window.height);
  std::printf("fps: %.1f mean after the first frame, %.1f in the slowest second\n",
              frames > 1 ? (frames - 1) / steadySeconds : 0.0, worstSecondFps);
  std::printf(
      "cpu cores busy: %.2f (process cpu time / wall time), %.1f ms cpu a frame, %.1f of them on the main "
      "thread\n",
      wall > 0 ? cpu / wall : 0.0, frames > 0 ? cpu * 1000.0 / frames : 0.0,
      frames > 0 ? mainCpu * 1000.0 / frames : 0.0);
  std::printf("process start to first frame: %.0f ms\n", startupMs);
  std::printf("draw calls per frame: %d (%d triangles), renderers %d visible, %d culled\n", gStats.drawCalls,
              gStats.triangles, gStats.visibleRenderers, gStats.culledRenderers);
  return result.exitCode;
}
