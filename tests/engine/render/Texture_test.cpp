#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// One-texel black and white squares: every mipmap level past the first averages to mid grey.
void FillChecker(Texture& t, int width, int height) {
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          (x + y) % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255};
  t.SetPixels32(std::move(pixels));
  t.SetFilterMode(FilterMode::Trilinear);
}

// A far, small textured box samples the deep levels: grey, not black (an incomplete chain) nor the
// black or white of a single texel (no chain at all).
TEST(TextureMipmaps, AFarCheckerReadsAsGreyAtEverySize) {
  std::string why;
  if (!OffscreenRenderingAvailable(&why)) GTEST_SKIP() << "no offscreen GL: " << why;
  struct Case {
    int width, height;
  };
  const Case cases[] = {{64, 64}, {48, 20}, {1, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    rendertest::HeadlessWorld w;
    w.backend.SetScreenSize(320, 180);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor({0, 0, 1, 1});
    Texture texture(c.width, c.height);
    FillChecker(texture, c.width, c.height);
    Material material(Color::white, false);
    material.SetMainTexture(&texture);
    GameObject* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform().SetPosition({0, 0, 20});
    box->transform().SetLocalScale(Vector3::one * 1.5f);
    box->GetComponent<MeshRenderer>()->SetSharedMaterial(&material);
    w.world->Frame();
    CapturedFrame frame;
    ASSERT_TRUE(CaptureFrame(*w.world, frame, &why)) << why;
    for (auto [x, y] : {std::pair{159, 89}, {160, 90}, {158, 91}}) {
      Color32 p = frame.At(x, y);
      EXPECT_NEAR(p.r, 128, 24) << "at " << x << "," << y;
      EXPECT_NEAR(p.b, 128, 24) << "at " << x << "," << y;
    }
  }
}

}  // namespace
