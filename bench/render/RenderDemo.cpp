// The renderer's whole-run figure: 300 lit boxes, 20 capsules and a text overlay at 1280×720.
// Prints frames per second and CPU milliseconds per frame over a fixed number of frames, and the time
// from process start to the first frame on screen.
//   render_demo [--frames N] [--width W] [--height H] [--screenshot FILE] [--vsync]
// Without a display it runs itself again under xvfb-run, where the figures are meant to be taken.
// Other options (those scripts/bench passes to every benchmark) are ignored.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/WindowBench.h"
#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RunLoop.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Initialised before main runs. It lets main work out how much of the process's life had passed
// before the frame loop.
const auto gMainStart = std::chrono::steady_clock::now();
// Hud overwrites this at each OnGUI, so after the run it holds the figures it last saw, which main
// prints.
RenderStats gStats;

// Milliseconds since the kernel started this process (10 ms resolution), or -1.
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name stands in brackets and may itself hold spaces or brackets, so only the last
  // one is a reliable mark. Skipping two characters from there lands on field 3.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 22 (starttime) is the 20th after the command name.
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  double startTicks = std::atof(field.c_str());
  timespec now{};
  // The boot clock includes time spent suspended, as the kernel's start time does, so the two can
  // be subtracted.
  clock_gettime(CLOCK_BOOTTIME, &now);
  double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class Spinner : public Behaviour {
 public:
  // Degrees per second; Update scales it by the frame time, so the turning rate does not depend on
  // the frame rate.
  float speed = 45;
  void Update() override { transform().Rotate({0, speed * Time::DeltaTime(), 0}); }
};

class Hud : public Behaviour {
 public:
  void OnGUI() override {
    if (RenderSystem* r = RenderSystem::Current()) gStats = r->LastFrameStats();
    Canvas2D& canvas = Canvas2D::Get();
    canvas.FillRect({12, 12, 420, 74}, {0, 0, 0, 0.55f});
    canvas.DrawText(Vector2{24, 20}, "Vardosk renderer — 300 boxes, 20 capsules", 20, Color::white);
    // Guards against a zero frame time. A frame of 0.02 s shows as 50 fps.
    float fps = Time::UnscaledDeltaTime() > 0 ? 1.0f / Time::UnscaledDeltaTime() : 0;
    canvas.DrawText(Vector2{24, 50}, Format("frame {0}   {1:F0} fps", Time::FrameCount(), fps), 20,
                    Color::yellow);
  }
};

void BuildScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetBackgroundColor({0.36f, 0.52f, 0.72f, 1});
  cameraObject->transform().SetPosition({0, 14, -30});
  cameraObject->transform().LookAt(Vector3{0, 0, 4});

  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>()->SetIntensity(1.1f);
  sun->transform().SetEulerAngles({50, -30, 0});
  RenderSettings::SetFog(true);
  RenderSettings::SetFogMode(FogMode::Linear);
  // Same colour as the camera background, so distant objects fade into it. The fog is linear from
  // 30 to 90, so it is at half strength at 60.
  RenderSettings::SetFogColor({0.36f, 0.52f, 0.72f, 1});
  RenderSettings::SetFogStartDistance(30);
  RenderSettings::SetFogEndDistance(90);

  // Static because the renderers are given the addresses of these materials and still draw with
  // them after BuildScene has returned.
  static Material ground({0.35f, 0.42f, 0.3f, 1});
  static Material colours[] = {Material({0.85f, 0.25f, 0.2f, 1}), Material({0.2f, 0.5f, 0.85f, 1}),
                               Material({0.9f, 0.75f, 0.2f, 1}), Material({0.5f, 0.8f, 0.45f, 1})};
  static Material capsuleMaterial({0.8f, 0.8f, 0.85f, 1});

  GameObject* plane = CreatePrimitive(PrimitiveType::Plane, "Ground");
  plane->transform().SetLocalScale({6, 1, 6});
  plane->GetComponent<MeshRenderer>()->SetSharedMaterial(&ground);

  // Lays out 20 columns by 15 rows. With a spacing of 2.2, x runs from -20.9 to 20.9 and z from
  // -9.4 to 21.4.
  for (int i = 0; i < 300; ++i) {
    int x = i % 20, z = i / 20;
    GameObject* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform().SetPosition(
        {(static_cast<float>(x) - 9.5f) * 2.2f, 0.5f, (static_cast<float>(z) - 7) * 2.2f + 6});
    box->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    box->GetComponent<MeshRenderer>()->SetSharedMaterial(&colours[i % 4]);
    // Speeds cycle through 20 to 80 degrees per second in steps of 10; box 10 gets 20 + 3 * 10 =
    // 50.
    box->AddComponent<Spinner>()->speed = static_cast<float>(20 + i % 7 * 10);
  }
  for (int i = 0; i < 20; ++i) {
    GameObject* capsule = CreatePrimitive(PrimitiveType::Capsule);
    // Twenty steps of 18 degrees close a full ellipse centred on z = 6. Capsule 5 is at 90
    // degrees, so it stands at x = 0, z = 26.
    float angle = static_cast<float>(i) * 18 * Mathf::Deg2Rad;
    capsule->transform().SetPosition({Mathf::Cos(angle) * 26, 1, Mathf::Sin(angle) * 20 + 6});
    capsule->GetComponent<MeshRenderer>()->SetSharedMaterial(&capsuleMaterial);
  }
  GameObject::Create("HUD")->AddComponent<Hud>();
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first because it may replace this process with a new run of the program, which would
  // throw away any work done before it.
  benchsupport::RunUnderXvfbWithoutDisplay(argc, argv, "render_demo");
  RunOptions options;
  options.frames = 600;
  options.window.title = "Vardosk render demo";
  for (int i = 1; i < argc; ++i) {
    // Moves i on to the option's value, so the loop does not then read that value as an option.
    // The bounds check covers an option that comes last.
    auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
    if (!std::strcmp(argv[i], "--frames"))
      options.frames = std::atoi(next());
    else if (!std::strcmp(argv[i], "--width"))
      options.window.width = std::atoi(next());
    else if (!std::strcmp(argv[i], "--height"))
      options.window.height = std::atoi(next());
    else if (!std::strcmp(argv[i], "--screenshot"))
      options.screenshot = next();
    else if (!std::strcmp(argv[i], "--vsync"))
      options.window.vsync = true;
  }
  options.window.resizable = false;
  options.defaultFrameRate = 0;  // measure, do not pace

  RegisterRenderTypes();
  WorldOptions worldOptions;
  worldOptions.clock = std::make_unique<SteadyClock>();
  World world(std::move(worldOptions));
  // BuildScene is passed no world, so it has to run after this one is constructed.
  BuildScene();

  // The readings enclose RunWindowed alone: building the scene is left out, but opening the window
  // and the first frame are included.
  double cpuBefore = benchsupport::ProcessCpuSeconds(), threadBefore = benchsupport::ThreadCpuSeconds();
  RunResult result = RunWindowed(world, options);
  double cpuAfter = benchsupport::ProcessCpuSeconds(), threadAfter = benchsupport::ThreadCpuSeconds();
  // Only code 1 means that there was no window. Other codes still get a report and are returned at
  // the end.
  if (result.exitCode == 1) {
    std::fprintf(stderr, "render_demo: no window could be opened\n");
    return 1;
  }
  // Read just before mainToEnd, since the sum below treats both as ending at the same moment.
  double sinceStart = MsSinceProcessStart();
  double runMs = result.seconds * 1000.0;
  double mainToEnd =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gMainStart).count();
  // The loop started (mainToEnd - runMs) after main; the process started (sinceStart - mainToEnd) before it.
  double startupMs = (sinceStart - mainToEnd) + (mainToEnd - runMs) + result.firstFrameMs;
  int frames = result.frames;
  double steadySeconds = result.seconds - result.firstFrameMs / 1000.0;
  std::printf("frames: %d at %dx%d\n", frames, options.window.width, options.window.height);
  // The first frame's time was taken out of steadySeconds, so its count is taken out too: 600
  // frames in 10.05 s with a first frame at 50 ms give 599 / 10 = 59.9. A single frame leaves
  // nothing to measure and prints 0.
  std::printf("fps: %.1f (whole run after the first frame)\n",
              frames > 1 ? (frames - 1) / steadySeconds : 0.0);
  // The main thread is the game's cost; the process total adds the software rasteriser's threads.
  std::printf("cpu ms per frame: %.2f main thread, %.2f whole process\n",
              frames > 0 ? (threadAfter - threadBefore) * 1000.0 / frames : 0.0,
              frames > 0 ? (cpuAfter - cpuBefore) * 1000.0 / frames : 0.0);
  std::printf("process start to first frame: %.0f ms\n", startupMs);
  std::printf("scene draw calls per frame: %d (%d triangles), overlay not counted\n", gStats.drawCalls,
              gStats.triangles);
  return result.exitCode;
}
