/*
 * Gives the HUD tests a small running world and the helpers to fill it. The constructor registers
 * the UI types, builds the canvas, camera and player, then runs one frame so that a test begins
 * with them settled. Tests add their widgets through Rect, Template and HitBox and move time on
 * with Frames. The raw pointers own nothing: the objects belong to the world and the pointers are
 * not reset when a test destroys one.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTestDriver.h"
#include "game/ui/UiGameTypes.h"

namespace hudtest {

// A 1280×720 overlay canvas, a main camera at the origin looking along +z and a player object at
// the origin facing +z.
class HudTest : public ::testing::Test {
 protected:
  HudTest() : driver(world) {
    // Engine logging stays quiet unless SHOWLOG is set in the environment. The switch is static
    // and outlives the fixture, which is why the destructor turns it back on.
    engine::Log::SetConsole(getenv("SHOWLOG") != nullptr);
    engine::RegisterUiTypes();
    GameUi::RegisterHudTypes();
    auto* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    canvas = root->AddComponent<engine::Canvas>();
    auto* cam = engine::GameObject::Create("Main Camera");
    // The tags let code under test find the camera and the player without being handed a pointer.
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    world.Frame();
  }
  ~HudTest() override { engine::Log::SetConsole(true); }

  engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name);
    // A null parent means the canvas. Passing false keeps the local placement instead of holding
    // the world position.
    go->transform().SetParent(parent ? parent : &canvas->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
  }
  // An inactive template under the canvas.
  engine::GameObject* Template(const char* name, engine::Vector2 size) {
    auto* rt = Rect(name, nullptr, size);
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
  }
  // The box is placed in world space and has no parent, so destroying the canvas leaves it alive.
  engine::BoxCollider* HitBox(const char* name, const engine::Vector3& at, const engine::Vector3& size) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
  }
  // The tests count 60 frames as one second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }

  // Must stay declared before driver, which is constructed from it and is destroyed before it.
  engine::World world;
  engine::UiTestDriver driver;
  engine::Canvas* canvas = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* player = nullptr;
};

}  // namespace hudtest
