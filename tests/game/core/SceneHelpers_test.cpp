#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/ActivationExtension.h"
#include "game/core/TransformExtension.h"

namespace OVFramework::Utilities {
namespace {

class Probe : public engine::Behaviour {};

TEST(SceneHelpersTest, ActivationAndTransforms) {
  engine::WorldOptions options;
  options.loadSettings = false;
  engine::World world(std::move(options));
  world.MakeCurrent();
  engine::GameObject* parent = engine::GameObject::Create("parent");
  engine::GameObject* child = engine::GameObject::Create("child");
  child->transform().SetParent(&parent->transform());
  auto* probe = child->AddComponent<Probe>();

  SetActiveFast(static_cast<engine::GameObject*>(nullptr), false);  // nothing to do
  SetActiveFast(static_cast<engine::Component*>(nullptr), false);
  parent->SetActive(false);
  // Already inactive in its hierarchy: the component form leaves the object's own flag alone.
  SetActiveFast(probe, false);
  EXPECT_TRUE(child->ActiveSelf());
  // The object form writes without comparing.
  SetActiveFast(child, false);
  EXPECT_FALSE(child->ActiveSelf());
  parent->SetActive(true);
  SetActiveFast(probe, true);
  EXPECT_TRUE(child->ActiveInHierarchy());

  child->transform().SetLocalPosition({1, 2, 3});
  child->transform().SetLocalScale({2, 2, 2});
  TransformExtension::ResetLocal(child->transform());
  EXPECT_EQ(child->transform().LocalPosition(), engine::Vector3::zero);
  EXPECT_EQ(child->transform().LocalScale(), engine::Vector3::one);

  engine::GameObject::Create("second")->transform().SetParent(&parent->transform());
  EXPECT_EQ(parent->transform().ChildCount(), 2);
  TransformExtension::RemoveAllChildren(&parent->transform());
  TransformExtension::RemoveAllChildren(nullptr);
  world.Frame();  // destroys are deferred to the end of the frame
  EXPECT_EQ(parent->transform().ChildCount(), 0);
}

}  // namespace
}  // namespace OVFramework::Utilities
