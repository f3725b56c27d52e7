#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RunLoop.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

struct Label : Behaviour {
  void OnGUI() override {
    Canvas2D::Get().FillRect({20, 20, 300, 60}, Color::black);
    Canvas2D::Get().DrawText(Rect{20, 20, 300, 60}, "Vardosk", 40, Color::white, TextAnchor::MiddleCenter);
    // A square turned 45° around (560, 300).
    const Vertex2D diamond[4] = {{{560, 330}, {0, 0}, Color::yellow},
                                 {{530, 300}, {0, 1}, Color::yellow},
                                 {{560, 270}, {1, 1}, Color::yellow},
                                 {{590, 300}, {1, 0}, Color::yellow}};
    Canvas2D::Get().DrawQuad(diamond, nullptr);
  }
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Color32 At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels in the rect (y down) for which `test` holds.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
};

// The GL driver and SDL keep a few allocations past their shutdown; leak checks cover the headless tests.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

struct Scene {
  Camera* camera = nullptr;
  GameObject* box = nullptr;
  GameObject* sphere = nullptr;
  Material red{Color::red}, blue{Color::blue};
};

// A red box on the left, a blue sphere on the right, a label and a turned quad.
void BuildScene(Scene& s) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  s.camera = cameraObject->AddComponent<Camera>();
  s.camera->SetBackgroundColor({0.1f, 0.5f, 0.1f, 1});
  GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({30, 20, 0});
  s.box = CreatePrimitive(PrimitiveType::Cube);
  s.box->transform().SetPosition({-1.6f, 0, 5});
  s.box->transform().SetEulerAngles({20, 30, 0});
  s.box->GetComponent<MeshRenderer>()->SetSharedMaterial(&s.red);
  s.sphere = CreatePrimitive(PrimitiveType::Sphere);
  s.sphere->transform().SetPosition({1.6f, 0, 5});
  s.sphere->transform().SetLocalScale(Vector3::one * 1.5f);
  s.sphere->GetComponent<MeshRenderer>()->SetSharedMaterial(&s.blue);
  GameObject::Create("Label")->AddComponent<Label>();
}

Image LoadPng(const std::filesystem::path& file) {
  Image image;
  int channels = 0;
  stbi_uc* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return image;
  image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
  stbi_image_free(data);
  return image;
}

// The scene's regions in a 640×360 picture of it.
void ExpectScene(const Scene& s, const Image& image) {
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 360);
  auto reddish = [](Color32 c) { return c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b; };
  auto bluish = [](Color32 c) { return c.b > 80 && c.b > 2 * c.r && c.b > 2 * c.g; };
  auto background = [](Color32 c) { return c.g > 100 && c.r < 50 && c.b < 50; };
  auto white = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // Where the box and sphere project (the camera looks along +z from the origin).
  Vector3 boxAt = s.camera->WorldToScreenPoint(s.box->transform().Position());
  Vector3 sphereAt = s.camera->WorldToScreenPoint(s.sphere->transform().Position());
  int bx = static_cast<int>(boxAt.x), by = 360 - static_cast<int>(boxAt.y);
  int sx = static_cast<int>(sphereAt.x), sy = 360 - static_cast<int>(sphereAt.y);
  EXPECT_LT(bx, 320);
  EXPECT_GT(sx, 320);
  EXPECT_GT(image.Count(bx - 10, by - 10, bx + 10, by + 10, reddish), 380) << "red box on the left";
  EXPECT_GT(image.Count(sx - 10, sy - 10, sx + 10, sy + 10, bluish), 380) << "blue sphere on the right";
  EXPECT_EQ(image.Count(0, 0, 320, 360, bluish), 0);
  EXPECT_EQ(image.Count(320, 0, 640, 360, reddish), 0);
  EXPECT_GT(image.Count(0, 300, 640, 360, background), 10000) << "the clear colour below";
  // The label: white glyphs on its black box, none outside it.
  int ink = image.Count(20, 20, 320, 80, white);
  EXPECT_GT(ink, 300);
  EXPECT_LT(ink, 300 * 60 / 2);
  EXPECT_EQ(image.Count(20, 0, 320, 18, white), 0);
  // The turned square fills half its bounding box, centre in, corners out.
  auto yellow = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b < 60; };
  EXPECT_TRUE(yellow(image.At(560, 300)));
  EXPECT_TRUE(background(image.At(534, 274)));
  EXPECT_TRUE(background(image.At(586, 326)));
  int diamond = image.Count(530, 270, 590, 330, yellow);
  EXPECT_GT(diamond, 1650);
  EXPECT_LT(diamond, 1950);
}

// Offscreen GL needs Mesa's EGL; CI has it, so only a machine without it skips.
#define SKIP_WITHOUT_OFFSCREEN()                                                        \
  do {                                                                                  \
    std::string why;                                                                    \
    if (!OffscreenRenderingAvailable(&why)) GTEST_SKIP() << "no offscreen GL: " << why; \
  } while (false)

// In a real window, then the screenshot's regions. Skipped where no display can be opened (CI runs it
// under xvfb-run).
TEST(Screenshot, ShowsTheSceneAndTheOverlay) {
  [[maybe_unused]] DriverLeaksIgnored ignoreDriverLeaks;
  // The game opens its window on a worker while the first scene loads; the context must then work
  // on the thread that draws. (Not under the leak checker: the GL driver keeps a little per-thread
  // state on the worker, out of reach of the disabler, which works per thread.)
#if defined(__SANITIZE_ADDRESS__)
  for (bool onWorker : {false}) {
#else
  for (bool onWorker : {false, true}) {
#endif
    SCOPED_TRACE(onWorker ? "window opened on a worker" : "window opened here");
    rendertest::TempFolder folder;
    rendertest::HeadlessWorld w;
    w.backend.Close();
    SdlBackend backend;
    RunOptions options;
    options.window.width = 640;
    options.window.height = 360;
    options.window.highDpi = false;
    options.frames = 3;
    options.screenshot = folder / "shot.png";
    Scene s;
    if (onWorker) {
      backend.BeginOpen(options.window);
      BuildScene(s);
    }
    if (!backend.Open(options.window)) {
      if (std::getenv("VARDOSK_REQUIRE_DISPLAY")) FAIL() << backend.Error();
      GTEST_SKIP() << "no display: " << backend.Error();
    }
    if (!onWorker) BuildScene(s);
    RunResult result = RunLoop(*w.world, backend, options);
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.frames, 3);
    ExpectScene(s, LoadPng(options.screenshot));
  }
}

// The same picture headless: the run loop draws the last frame offscreen, with no display at all.
TEST(Screenshot, HeadlessRunDrawsOffscreen) {
  [[maybe_unused]] DriverLeaksIgnored ignoreDriverLeaks;
  SKIP_WITHOUT_OFFSCREEN();
  rendertest::TempFolder folder;
  rendertest::HeadlessWorld w;
  w.backend.SetScreenSize(640, 360);
  Scene s;
  BuildScene(s);
  RunOptions options;
  options.frames = 3;
  options.screenshot = folder / "shots" / "headless.png";
  RunResult result = RunLoop(*w.world, w.backend, options);
  ASSERT_EQ(result.exitCode, 0);
  ExpectScene(s, LoadPng(options.screenshot));
}

// Tests capture a headless world between frames; the overlay is the one the last frame painted.
TEST(Screenshot, CaptureFrameBetweenFrames) {
  [[maybe_unused]] DriverLeaksIgnored ignoreDriverLeaks;
  SKIP_WITHOUT_OFFSCREEN();
  rendertest::HeadlessWorld w;
  w.backend.SetScreenSize(640, 360);
  Scene s;
  BuildScene(s);
  w.world->Frame();
  CapturedFrame frame;
  std::string error;
  ASSERT_TRUE(CaptureFrame(*w.world, frame, &error)) << error;
  Image image{frame.width, frame.height, frame.rgba};
  ExpectScene(s, image);
  // The picture follows the world: the box moved right, out of the left half.
  s.box->transform().SetPosition({1.4f, 1.2f, 5});
  w.world->Frame();
  ASSERT_TRUE(CaptureFrame(*w.world, frame));
  if (const char* dump = std::getenv("VARDOSK_DUMP_CAPTURE")) frame.WritePng(dump);
  auto reddish = [](Color32 c) { return c.r > 80 && c.r > 2 * c.g && c.r > 2 * c.b; };
  EXPECT_EQ(frame.Count(0, 0, 320, 360, reddish), 0);
  EXPECT_GT(frame.Count(320, 0, 640, 180, reddish), 400);
  EXPECT_GT(frame.Fraction(0, 300, 640, 360, [](Color32 c) { return c.g > 100; }), 0.95f);
}

// Headless without a screenshot nothing is culled, planned or drawn.
TEST(Screenshot, HeadlessRunWithoutScreenshotDrawsNothing) {
  rendertest::HeadlessWorld w;
  Scene s;
  BuildScene(s);
  struct Probe : Behaviour {
    int cameras = -1;
    void LateUpdate() override {
      if (RenderSystem* r = RenderSystem::Current()) cameras = r->LastFrameStats().cameras;
    }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  RunOptions options;
  options.frames = 3;
  RunResult result = RunLoop(*w.world, w.backend, options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(probe->cameras, 0);
}

}  // namespace
