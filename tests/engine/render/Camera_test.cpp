/*
 * Pins down the camera's coordinate conventions and how the main camera is picked. Points go from
 * world to viewport (0 to 1) or to screen pixels and back, through the transform, the viewport
 * rectangle and the backend's screen size. Camera::Main() and AllCameras() depend on which cameras
 * are enabled, so each test starts with a HeadlessWorld of its own.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

using namespace engine;

namespace {

// Failures are reported at the lines in here, which is why the table loop below adds SCOPED_TRACE
// to tell the cases apart.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

Camera* MakeCamera(const char* name = "Camera", const char* tag = "MainCamera") {
  GameObject* g = GameObject::Create(name);
  g->SetTag(tag);
  return g->AddComponent<Camera>();
}

TEST(Camera, ProjectsALeftHandedWorld) {
  rendertest::HeadlessWorld w;
  Camera* camera = MakeCamera();
  // At the origin looking along +z: +x is right on screen, +y up, z is the distance in front.
  struct Case {
    Vector3 world;
    Vector3 viewport;
  };
  // About 5.77. The cases hold for a vertical field of view of 60°, half of it above the axis, and
  // a 16:9 screen.
  float edge = Mathf::Tan(30 * Mathf::Deg2Rad) * 10;  // half height of the view at distance 10
  // The last case sits at half the distance, where the view is half as wide, so the same x lands
  // twice as far from the centre: 0.5 - 1 = -0.5. Points off screen are not clamped.
  const Case cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}},
      {{0, edge, 10}, {0.5f, 1, 10}},
      {{0, -edge, 10}, {0.5f, 0, 10}},
      {{edge * 16 / 9, 0, 10}, {1, 0.5f, 10}},
      {{-edge * 16 / 9, 0, 5}, {0.5f - 0.5f * 2, 0.5f, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.world.ToString());
    ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world);
  }
  ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {640, 360, 10});
}

TEST(Camera, ScreenPointsAndRaysFollowTheTransformAndViewport) {
  rendertest::HeadlessWorld w;
  Camera* camera = MakeCamera();
  camera->transform().SetPosition({1, 2, 3});
  camera->transform().SetEulerAngles({0, 90, 0});  // looking along +x
  Vector3 target{11, 2, 3};
  ExpectNear(camera->WorldToScreenPoint(target), {640, 360, 10});
  Ray ray = camera->ScreenPointToRay({640, 360, 0});
  ExpectNear(ray.direction, Vector3::right);
  // The ray starts on the near plane, not at the camera's position.
  ExpectNear(ray.origin, Vector3{1 + camera->NearClipPlane(), 2, 3});
  // Round trips anywhere on the screen.
  for (Vector3 p : {Vector3{0, 0, 4}, Vector3{1280, 720, 50}, Vector3{100, 600, 0.5f}}) {
    Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(p));
    ExpectNear(back, p, 2e-2f);
    // Only x and y are compared: points along a pixel's ray differ in depth but project onto that
    // pixel.
    Ray r = camera->ScreenPointToRay(p);
    Vector3 along = camera->WorldToScreenPoint(r.GetPoint(20));
    EXPECT_NEAR(along.x, p.x, 2e-2f);
    EXPECT_NEAR(along.y, p.y, 2e-2f);
  }

  camera->SetViewportRect({0.5f, 0, 0.5f, 1});
  Rect px = camera->PixelRect();
  EXPECT_FLOAT_EQ(px.x, 640);
  EXPECT_FLOAT_EQ(px.width, 640);
  EXPECT_NEAR(camera->Aspect(), 640.0f / 720.0f, 1e-5f);
  // The right half starts at 640 and is 640 wide, so its centre is at 960.
  ExpectNear(camera->WorldToScreenPoint(target), {960, 360, 10});
  // The screen size comes from the backend.
  w.backend.SetScreenSize(640, 480);
  // Now the half starts at 320 and is 320 wide, centre 480. The camera was not touched in between,
  // so it must not keep an old size.
  ExpectNear(camera->WorldToScreenPoint(target), {480, 240, 10});
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  rendertest::HeadlessWorld w;
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* untagged = MakeCamera("Other", "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), second) << "enable order decides";
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), first);
  DestroyImmediate(&first->gameObject());
  EXPECT_EQ(Camera::Main(), nullptr);

  second->gameObject().SetActive(true);
  untagged->SetDepth(5);
  second->SetDepth(-1);
  auto all = Camera::AllCameras();
  // The untagged camera was enabled before the other, so this order comes from depth: -1 before 5.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], second);
  EXPECT_EQ(all[1], untagged);
}

TEST(Camera, MatricesMapToOpenGlClipSpace) {
  rendertest::HeadlessWorld w;
  Camera* camera = MakeCamera();
  camera->transform().SetPosition({0, 0, -5});
  Matrix4x4 view = camera->WorldToCameraMatrix();
  // The world's forward becomes view space -z.
  ExpectNear(view.MultiplyPoint3x4({0, 0, 5}), {0, 0, -10});
  ExpectNear(view.MultiplyPoint3x4({1, 1, -5}), {1, 1, 0});
  Matrix4x4 clip = camera->ProjectionMatrix() * view;
  // The near plane maps to -1 and the far plane to 1, OpenGL's depth range.
  EXPECT_NEAR(clip.MultiplyPoint({0, 0, -5 + camera->NearClipPlane()}).z, -1, 1e-4f);
  EXPECT_NEAR(clip.MultiplyPoint({0, 0, -5 + camera->FarClipPlane()}).z, 1, 1e-3f);
}

}  // namespace
