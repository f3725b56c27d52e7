#pragma once
// A small level for the player's tests: a floor, a player built as the prefab is (centred capsule,
// camera with the weapon camera) and helpers to drive frames, steps and input.
#include <gtest/gtest.h>

#include <functional>

#include "app/Registry.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/gameplay/player/FPController.h"
#include "game/gameplay/player/FPHealth.h"
#include "game/gameplay/player/LevelGate.h"

namespace player_test {

using namespace Ferrox::Runtime;
using engine::Vector3;

inline constexpr float kHalfHeight = 0.9f;
inline constexpr float kSkin = 0.08f;
// The player's y when standing on a floor whose top is at y = 0.
inline constexpr float kStandY = kHalfHeight + kSkin;

inline engine::BoxCollider* Box(const char* name, const Vector3& position, const Vector3& size,
                                bool trigger = false) {
  auto* go = engine::GameObject::Create(name);
  go->transform().SetPosition(position);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return box;
}

// A world over the shipped assets, with every type registered.
inline engine::WorldOptions AssetWorld() {
  static bool registered = [] {
    app::RegisterAllTypes();
    return true;
  }();
  (void)registered;
  engine::WorldOptions options;
  options.assets = VARDOSK_SOURCE_DIR "/assets";
  return options;
}

// Keys are pressed through the input system; a frame runs after each change so the edge lands.
class PlayerWorld {
 public:
  explicit PlayerWorld(const Vector3& start = {0, kStandY, 0}, bool withFloor = true, bool withAssets = false)
      : world(withAssets ? AssetWorld() : engine::WorldOptions{}),
        input(world, engine::InputSettings::Load(VARDOSK_SOURCE_DIR "/assets/Settings/Input.json",
                                                 engine::InputSettings::Defaults())) {
    engine::CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
    if (withFloor) Box("floor", {0, -0.5f, 0}, {60, 1, 60});
    player = engine::GameObject::Create("FPPlayer");
    player->SetActive(false);
    player->SetTag("Player");
    player->transform().SetPosition(start);
    cc = player->AddComponent<engine::CharacterController>();
    cc->SetCenter({0, 0, 0});
    cc->SetHeight(2 * kHalfHeight);
    cc->SetRadius(0.35f);
    cc->SetStepOffset(0.35f);
    auto* pivot = engine::GameObject::Create("ShakePivot");
    pivot->transform().SetParent(&player->transform(), false);
    auto* cameraObject = engine::GameObject::Create("FPCamera");
    cameraObject->transform().SetParent(&pivot->transform(), false);
    cameraObject->transform().SetLocalPosition({0, 0.7f, 0});
    camera = cameraObject->AddComponent<engine::Camera>();
    controller = player->AddComponent<FPController>();
    controller->SetFPCamera(camera);
    health = player->AddComponent<FPHealth>();
    player->SetActive(true);
  }
  ~PlayerWorld() {
    LevelGate::SetStateSource({});
    engine::Physics::SetGravity({0, -9.81f, 0});
  }

  void Frame() { world.Frame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // Sets how much game time the next frames take, so a frame runs 0, 1 or several physics steps.
  void SetFrameTime(double seconds) { world.Stepped()->SetStep(engine::SecondsToTicks(seconds)); }
  int64_t Steps() const { return world.FixedPhaseCount(); }

  void Key(engine::KeyCode key, bool down) { engine::Input::Inject(engine::InputEvent::Key(key, down)); }
  void Tap(engine::KeyCode key) {
    Key(key, true);
    Frame();
    Key(key, false);
  }
  Vector3 Position() const { return player->transform().Position(); }

  engine::World world;
  engine::InputSystem input;
  engine::GameObject* player = nullptr;
  engine::CharacterController* cc = nullptr;
  engine::Camera* camera = nullptr;
  FPController* controller = nullptr;
  FPHealth* health = nullptr;
};

}  // namespace player_test
