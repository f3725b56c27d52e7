/*
 * Builds a small scene in which one camera draws into a texture that the UI then shows, and checks
 * it at three depths. The first test runs a headless frame and looks only at sizes and statistics,
 * the second captures real pixels and samples regions of the picture, and the third reads a
 * texture and a camera that refers to it from asset files. The pixel test skips itself where
 * offscreen rendering is unavailable.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"

using namespace engine;

namespace {

constexpr int kPreviewLayer = 9;

// A screen camera on green, a red cube only a preview camera sees (drawn into a texture with a clear
// background), and a canvas: a blue panel on the right with the preview's RawImage on it, and a yellow
// badge over the RawImage's corner.
struct PreviewScene : rendertest::HeadlessWorld {
  // The base class constructor has already made a world current, so the objects created here have
  // one to live in. The cameras and the RawImage are given addresses of this struct's own members.
  PreviewScene() {
    RegisterUiTypes();
    backend.SetScreenSize(320, 240);
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    screen = main->AddComponent<Camera>();
    screen->SetBackgroundColor({0, 0.6f, 0, 1});
    // Every layer bit except bit 9. The preview camera's mask is the exact complement, so neither
    // camera draws what the other sees.
    screen->SetCullingMask({~(1 << kPreviewLayer)});
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({30, 20, 0});

    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Preview Cube");
    cube->SetLayer(kPreviewLayer);
    cube->transform().SetPosition({100, 0, 3});
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(&red);
    GameObject* pc = GameObject::Create("Preview Camera");
    pc->transform().SetPosition({100, 0, 0});
    preview = pc->AddComponent<Camera>();
    preview->SetCullingMask({1 << kPreviewLayer});
    preview->SetBackgroundColor({0, 0, 0, 0});
    preview->SetTargetTexture(&texture);
    // At distance 3 a 30° view is about 1.6 units across (2 · 3 · tan 15°), leaving empty corners
    // around the cube for the test to sample.
    preview->SetFieldOfView(30);

    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    auto* panel = Box("Panel", &root->transform(), {80, 0}, {140, 200});
    panel->AddComponent<Image>()->SetColor(Color::blue);
    Box("Preview", &panel->transform(), {0, 0}, {120, 120})->AddComponent<RawImage>()->SetTexture(&texture);
    // Created after the preview so that it draws over it. Centred at (290, 70) from the top left,
    // it spans x 275..305, y 55..85.
    Box("Badge", &panel->transform(), {50, 50}, {30, 30})->AddComponent<Image>()->SetColor(Color::yellow);
  }
  // Anchors and pivot all sit at the centre, so `size` is the box's full size and `at` is the
  // offset between the two centres, with y up.
  GameObject* Box(const char* name, Transform* parent, Vector2 at, Vector2 size) {
    auto* go = GameObject::Create(name);
    go->transform().SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorsAndPivot({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return go;
  }
  Material red{Color::red};
  RenderTexture texture{128, 128};
  Camera* screen = nullptr;
  Camera* preview = nullptr;
};

TEST(RenderTexture, HeadlessPreviewsExistAndDrawNothing) {
  PreviewScene s;
  RenderSystem renderer(*s.world, s.backend);
  s.world->Frame();
  EXPECT_EQ(s.texture.Width(), 128);
  // Nothing is drawn headless, yet both cameras still count in the frame statistics below.
  EXPECT_EQ(s.texture.DrawnFrames(), 0);
  EXPECT_EQ(s.preview->PixelWidth(), 128) << "sizes come from the texture";
  EXPECT_FLOAT_EQ(s.preview->Aspect(), 1);
  EXPECT_EQ(renderer.LastFrameStats().cameras, 2);
}

TEST(RenderTexture, PreviewShowsInsideTheUiUnderWhatIsAboveIt) {
  std::string why;
  if (!OffscreenRenderingAvailable(&why)) GTEST_SKIP() << why;
  PreviewScene s;
  // The frame must run before the capture, which takes its overlay from the last frame painted.
  s.world->Frame();
  CapturedFrame frame;
  ASSERT_TRUE(CaptureFrame(*s.world, frame));
  if (const char* dump = std::getenv("VARDOSK_DUMP_CAPTURE")) frame.WritePng(dump);
  EXPECT_GT(s.texture.DrawnFrames(), 0);
  auto red = [](Color32 c) { return c.r > 90 && c.g < 40 && c.b < 40; };
  auto blue = [](Color32 c) { return c.b > 200 && c.r < 40 && c.g < 40; };
  // The 0.6 green background is about 153 of 255, comfortably over 120.
  auto green = [](Color32 c) { return c.g > 120 && c.r < 40 && c.b < 40; };
  auto yellow = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b < 60; };
  // The panel spans x 170..310, y 20..220 (top-left origin); the preview 180..300, 60..180.
  EXPECT_EQ(frame.Count(0, 0, 160, 240, red), 0) << "the main camera does not see the cube";
  EXPECT_GT(frame.Fraction(0, 0, 160, 240, green), 0.99f);
  EXPECT_GT(frame.Fraction(230, 110, 250, 130, red), 0.9f) << "the cube in the middle of the preview";
  // This patch starts two pixels inside the preview's top left corner, clear of its edge and of
  // the cube.
  EXPECT_GT(frame.Fraction(182, 62, 192, 72, blue), 0.9f) << "the preview's clear background shows the panel";
  EXPECT_GT(frame.Fraction(178, 22, 300, 50, blue), 0.9f);
  // The patch straddles the preview's top edge at y 60, so the badge must cover both panel and
  // preview.
  EXPECT_GT(frame.Fraction(276, 56, 284, 64, yellow), 0.9f) << "the badge drawn after the preview covers it";
}

TEST(RenderTexture, LoadsAsADataAsset) {
  rendertest::TempFolder folder;
  std::filesystem::create_directories(folder / "Resources");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything loads it.
  std::ofstream(folder / "Resources/Preview.asset")
      << R"({"type": "RenderTexture", "width": 300, "height": 99999})";
  std::ofstream(folder / "Resources/Cam.prefab")
      << R"({"name": "Cam", "components": [{"type": "Camera", "targetTexture": "@Resources/Preview"}]})";
  rendertest::HeadlessWorld w(folder.Path());
  auto* texture = Resources::Load<RenderTexture>("Preview");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 300);
  EXPECT_EQ(texture->Height(), 4096) << "bounded";
  auto* cam = Resources::Load<GameObject>("Cam");
  ASSERT_NE(cam, nullptr);
  // Pointer equality shows that the prefab's reference and the direct load share one texture, not
  // two copies.
  EXPECT_EQ(cam->GetComponent<Camera>()->TargetTexture(), texture);
}

}  // namespace
