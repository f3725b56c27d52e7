#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// A lamp a metre over a grey floor seen from above, with only ambient light besides: the floor under
// it is lit, the floor past its range keeps the ambient shade, whatever its range.
TEST(PointLights, LightTheFloorWithinTheirRangeOnly) {
  std::string why;
  if (!OffscreenRenderingAvailable(&why)) GTEST_SKIP() << "no offscreen GL: " << why;
  struct Case {
    float range;
    float litToMetre;  // the lit patch reaches about this far from the centre
  };
  const Case cases[] = {{3, 2.8f}, {6, 5.9f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.range);
    rendertest::HeadlessWorld w;
    w.backend.SetScreenSize(320, 180);
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetPosition({0, 10, 0});
    cameraObject->transform().SetEulerAngles({90, 0, 0});
    Material grey({0.8f, 0.8f, 0.8f, 1});
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->transform().SetPosition({0, -0.1f, 0});
    floor->transform().SetLocalScale({40, 0.2f, 40});
    floor->GetComponent<MeshRenderer>()->SetSharedMaterial(&grey);
    GameObject* lamp = GameObject::Create("Lamp");
    auto* light = lamp->AddComponent<Light>();
    light->SetType(LightType::Point);
    light->SetRange(c.range);
    lamp->transform().SetPosition({0, 1, 0});
    w.world->Frame();
    CapturedFrame frame;
    ASSERT_TRUE(CaptureFrame(*w.world, frame, &why)) << why;
    // 10 m up with a 60° view: the frame is 11.5 m tall, 180 pixels.
    auto pixelAt = [](float metres) { return 160 + static_cast<int>(metres * 180 / 11.55f); };
    const int ambient = frame.At(pixelAt(9), 90).r;
    EXPECT_NEAR(ambient, 0.2f * 0.8f * 255, 12) << "far from the lamp";
    EXPECT_GT(frame.At(160, 90).r, ambient + 100) << "under the lamp";
    EXPECT_GT(frame.At(pixelAt(c.litToMetre * 0.6f), 90).r, ambient + 3) << "inside the range";
    EXPECT_NEAR(frame.At(pixelAt(c.range + 0.5f), 90).r, ambient, 3) << "past the range";
  }
}

}  // namespace
