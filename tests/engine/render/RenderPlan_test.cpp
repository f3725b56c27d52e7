/*
 * Builds small scenes, runs a frame and inspects the plan that the render system made, without
 * drawing a pixel. Renderers are culled, sorted and merged into commands, and each command names a
 * range of the plan's shared arrays: instances for meshes, vertices for quads. The tests read
 * those ranges back to check batching, draw order and culling. Objects are mostly told apart by
 * their z position or colour, since the plan does not point back to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

using namespace engine;

namespace {

// A headless world with a main camera at z = -10 looking along +z, so an object's distance in
// front of it is its z plus 10. The renderer is a member of the derived class, so it is destroyed
// before the world and backend it refers to.
struct Scene : rendertest::HeadlessWorld {
  Scene() {
    GameObject* g = GameObject::Create("Camera");
    g->SetTag("MainCamera");
    camera = g->AddComponent<Camera>();
    g->transform().SetPosition({0, 0, -10});
  }
  GameObject* Box(const Vector3& at, Material* material) {
    GameObject* box = CreatePrimitive(PrimitiveType::Cube);
    box->transform().SetPosition(at);
    box->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    return box;
  }
  Camera* camera;
  RenderSystem renderer{*world, backend};
};

TEST(RenderPlan, OpaqueMeshesShareOneInstancedDrawPerMeshAndTexture) {
  Scene s;
  EXPECT_FALSE(s.renderer.Drawing());
  Material red(Color::red), blue(Color::blue), unlit(Color::green, false);
  Texture crate(2, 2);
  Material textured(Color::white);
  textured.SetMainTexture(&crate);
  // Lays the cubes out as a grid of 20 columns and 15 rows, alternating two materials that differ
  // in nothing but colour. They can therefore share one command.
  for (int i = 0; i < 300; ++i)
    s.Box({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 30}, i % 2 ? &red : &blue);
  s.Box({0, 0, 5}, &unlit);
  s.Box({1, 0, 5}, &textured);
  CreatePrimitive(PrimitiveType::Sphere)->transform().SetPosition({0, 0, 3});  // default material
  s.world->Frame();
  const RenderPlan& plan = s.renderer.LastPlan();
  // Cubes: lit untextured, unlit, textured; the sphere: one more.
  ASSERT_EQ(plan.commands.size(), 4u);
  int instances = 0;
  for (const auto& c : plan.commands) {
    EXPECT_EQ(c.kind, DrawCommand::Kind::Meshes);
    instances += static_cast<int>(c.count);
  }
  // 300 grid cubes, the unlit one, the textured one and the sphere.
  EXPECT_EQ(instances, 303);
  EXPECT_EQ(plan.instances.size(), 303u);
  EXPECT_EQ(s.renderer.LastFrameStats().visibleRenderers, 303);
  EXPECT_EQ(s.renderer.LastFrameStats().drawCalls, 0) << "headless draws nothing";
  // Colours travel per instance.
  int reds = 0;
  for (const auto& inst : plan.instances) reds += inst.color == Color::red;
  EXPECT_EQ(reds, 150);
}

// From the camera, the far glass is at 18, the sparks at 15, the near glass at 12 and the overlay
// at 11. The sparks fall between the two panes, so the panes cannot merge into one draw without
// breaking the order.
TEST(RenderPlan, TransparentDrawsComeLastFarToNearWithinTheirQueue) {
  Scene s;
  Material opaque(Color::white), glass(Color{1, 1, 1, 0.5f}), overlay(Color{1, 0, 0, 0.5f});
  glass.SetTransparent(true);
  overlay.SetTransparent(true);
  overlay.SetRenderQueue(3100);
  GameObject* nearGlass = s.Box({0, 0, 2}, &glass);
  GameObject* farGlass = s.Box({0, 0, 8}, &glass);
  GameObject* top = s.Box({0, 0, 1}, &overlay);
  s.Box({0, 0, 20}, &opaque);
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  sparks->transform().SetPosition({0, 0, 5});
  sparks->SetStartSpeed(0);
  sparks->Emit(3);
  s.world->Frame();
  const RenderPlan& plan = s.renderer.LastPlan();
  // Neighbours in the sorted order merge into one instanced draw; instances keep their order.
  ASSERT_EQ(plan.commands.size(), 4u);
  EXPECT_FALSE(plan.commands[0].transparent);
  auto modelZ = [&](const DrawCommand& c) { return plan.instances[c.first].model.GetPosition().z; };
  EXPECT_FLOAT_EQ(modelZ(plan.commands[1]), farGlass->transform().Position().z);
  EXPECT_EQ(plan.commands[2].kind, DrawCommand::Kind::Quads);
  // For quads the count is in vertices: three particles with four each.
  EXPECT_EQ(plan.commands[2].count, 12u);
  // The near glass and the overlay are neighbours with the same mesh, so they share a command even
  // though their queues and colours differ.
  ASSERT_EQ(plan.commands[3].count, 2u);
  EXPECT_FLOAT_EQ(modelZ(plan.commands[3]), nearGlass->transform().Position().z);
  EXPECT_FLOAT_EQ(plan.instances[plan.commands[3].first + 1].model.GetPosition().z,
                  top->transform().Position().z)
      << "higher queue last";
}

// Opaque draws go near to far within a group, and floors and long walls after everything else, so
// the depth test spares the pixels the smaller things cover.
TEST(RenderPlan, OpaqueDrawsNearToFarWithLargeSurfacesLast) {
  Scene s;
  Material stone(Color::white), wood(Color::yellow);
  GameObject* floor = s.Box({0, -1, 10}, &stone);
  floor->transform().SetLocalScale({60, 0.5f, 60});
  GameObject* far = s.Box({0, 0, 12}, &stone);
  GameObject* near = s.Box({0, 0, 4}, &stone);
  GameObject* crate = s.Box({1, 0, 6}, &wood);
  s.world->Frame();
  const RenderPlan& plan = s.renderer.LastPlan();
  std::vector<float> order;
  // Unrolls the commands into the order in which single objects are drawn. The four boxes have
  // different z values, so z is enough to identify each one.
  for (const auto& c : plan.commands)
    for (uint32_t i = 0; i < c.count; ++i) order.push_back(plan.instances[c.first + i].model.GetPosition().z);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_FLOAT_EQ(order.back(), floor->transform().Position().z) << "the floor last";
  auto at = [&](GameObject* g) {
    return std::find(order.begin(), order.end(), g->transform().Position().z) - order.begin();
  };
  EXPECT_LT(at(near), at(far)) << "near before far in one group";
  // The crate has its own material, so its place among the stone boxes is left open; it just has
  // to come before the floor, which takes index 3.
  EXPECT_LT(at(crate), 3);
}

TEST(RenderPlan, CullsByLayerMaskFrustumAndActiveState) {
  Scene s;
  Material m(Color::white);
  s.Box({0, 0, 10}, &m);               // visible
  s.Box({0, 0, -20}, &m);              // behind the camera
  s.Box({200, 0, 10}, &m);             // far off to the side
  s.Box({0, 0, 2000}, &m);             // beyond the far plane
  s.Box({0, 0, 10}, &m)->SetLayer(5);  // the UI layer, masked out below
  s.Box({0, 0, 10}, &m)->SetActive(false);
  GameObject* disabled = s.Box({0, 0, 10}, &m);
  disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
  GameObject* destroyed = s.Box({0, 0, 10}, &m);
  Destroy(destroyed);
  // Clears bit 5 and keeps the others, so the camera skips layer 5.
  s.camera->SetCullingMask({~(1 << 5)});
  s.world->Frame();
  s.world->Frame();
  const RenderStats& stats = s.renderer.LastFrameStats();
  EXPECT_EQ(stats.visibleRenderers, 1);
  // The three are the boxes behind, to the side and beyond the far plane. Boxes that are masked
  // out, inactive, disabled or destroyed are not counted as culled.
  EXPECT_EQ(stats.culledRenderers, 3);
  s.camera->SetCullingMask(LayerMask::Everything());
  s.world->Frame();
  // The box on layer 5 now joins the first one; the inactive, disabled and destroyed boxes stay
  // out.
  EXPECT_EQ(s.renderer.LastFrameStats().visibleRenderers, 2);
}

TEST(RenderPlan, EveryCameraDrawsInDepthOrder) {
  Scene s;
  Material m(Color::white);
  s.Box({0, 0, 10}, &m);
  auto* second = GameObject::Create("Map")->AddComponent<Camera>();
  second->SetDepth(1);
  second->SetViewportRect({0.75f, 0.75f, 0.25f, 0.25f});
  second->transform().SetPosition({0, 0, 20});
  // Turned around at z = 20, the second camera sees the box at z = 10 from the other side.
  second->transform().SetEulerAngles({0, 180, 0});
  s.world->Frame();
  EXPECT_EQ(s.renderer.LastFrameStats().cameras, 2);
  // The count adds up over the cameras: one box seen by two cameras gives 2.
  EXPECT_EQ(s.renderer.LastFrameStats().visibleRenderers, 2);
}

TEST(RenderPlan, SpritesAndClonesKeepTheirLook) {
  Scene s;
  Texture sheet(200, 100);
  // The sprite is the right half of the sheet with its pivot at the bottom centre. At 50 pixels
  // per unit, 100 pixels become 2 units, so it spans x from -1 to 1 and y from 0 to 2 around its
  // position.
  Sprite sprite(&sheet, {100, 0, 100, 100}, {0.5f, 0}, 50);
  auto* sr = GameObject::Create("Sign")->AddComponent<SpriteRenderer>();
  sr->SetSprite(&sprite);
  sr->SetColor(Color::yellow);
  sr->transform().SetPosition({0, 0, 5});
  Bounds b = sr->WorldBounds();
  EXPECT_TRUE(b.Min() == (Vector3{-1, 0, 5}));
  EXPECT_TRUE(b.Max() == (Vector3{1, 2, 5}));

  auto material = std::make_shared<Material>(Color::red);
  GameObject* box = CreatePrimitive(PrimitiveType::Capsule);
  box->GetComponent<MeshRenderer>()->SetMaterial(material);
  GameObject* copy = Instantiate(*box);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->SharedMaterial(), material.get());
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->SharedMesh(), Mesh::Primitive(PrimitiveType::Capsule));
  // Gives this renderer its own copy of the material and puts it in place of the shared one, so
  // the colour change below does not reach the original box.
  Material& own = copy->GetComponent<MeshRenderer>()->MaterialInstance();
  own.SetColor(Color::blue);
  EXPECT_TRUE(material->GetColor() == Color::red) << "the instance is a copy";
  EXPECT_EQ(&own, copy->GetComponent<MeshRenderer>()->SharedMaterial());

  s.world->Frame();
  const RenderPlan& plan = s.renderer.LastPlan();
  // The two capsules share a mesh and differ in colour, which travels with the instance, so they
  // take one command and the sprite takes the other.
  ASSERT_EQ(plan.commands.size(), 2u);
  EXPECT_EQ(plan.commands[1].kind, DrawCommand::Kind::Quads);
  EXPECT_EQ(plan.commands[1].texture, &sheet);
  // The sprite starts at pixel 100 of a sheet 200 wide, so its left edge is at u = 0.5.
  EXPECT_FLOAT_EQ(plan.vertices[0].uv.x, 0.5f);
  EXPECT_TRUE(plan.vertices[0].color == Color::yellow);
}

}  // namespace
