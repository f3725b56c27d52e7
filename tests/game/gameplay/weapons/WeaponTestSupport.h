/*
 * Gives each weapon test a fresh world and the parts to fill it. WeaponTest registers the types,
 * starts the world and prepares input; MakeRig then builds firearms under a holder, and Press,
 * Release and Frames drive them. FakeHealth notes each hit and ShotProbe each frame, for the test
 * to read back. Input, logging and the random seed are global, so the constructor sets them for
 * every test and the destructor puts input and logging back.
 */
#pragma once
// A world over the shipped assets with the engine's and the game's types, touch-mode input the test
// presses and releases, and builders for a firearm in a holder, health targets and boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TypeRegistration.h"
#include "engine/scene/World.h"
#include "game/core/CoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/weapons/Crosshair.h"
#include "game/gameplay/weapons/RayBullet.h"
#include "game/gameplay/weapons/SimpleInventoryMobile.h"
#include "game/gameplay/weapons/WeaponAnimationSystem.h"
#include "game/gameplay/weapons/WeaponReloadSystem.h"
#include "game/gameplay/weapons/WeaponShootingSystem.h"
#include "game/model/ModelTypes.h"
#include "game/model/Weapon.h"
#include "game/model/WeaponData.h"

namespace weapontest {

using namespace Ferrox::Runtime;
using engine::GameObject;
using engine::Vector3;
using Input = engine::CrossPlatformInputManager;

// Health of a plain target (crates, the player's capsule in tests).
class FakeHealth : public engine::Behaviour, public IHealth {
 public:
  HealthChanged& OnHealthChanged() override { return changed; }
  int GetHealth() const override { return health; }
  // Only the top is capped, and neither this nor TakeDamage raises the changed event; damage may
  // take health below zero.
  void SetHealth(int value) override { health = std::min(value, maxHealth); }
  int GetMaxHealth() const override { return maxHealth; }
  void SetMaxHealth(int value) override { maxHealth = value; }
  bool IsAlive() const override { return health > 0; }
  void TakeDamage(int damage) override {
    health -= damage;
    taken.push_back(damage);
  }
  // The source is dropped, so both forms land in the same list.
  void TakeDamage(int damage, engine::Transform*) override { TakeDamage(damage); }
  int health = 100;
  int maxHealth = 100;
  std::vector<int> taken;
  HealthChanged changed;
};

// Counts the shots of a firearm and what its action state read after the animators ran.
class ShotProbe : public engine::Behaviour {
 public:
  void LateUpdate() override {
    // A missing component adds no entry, so the two lists match frame for frame only when both are
    // on the object.
    if (auto* a = GetComponent<IWeaponAnimator>()) states.push_back(a->GetActiveState());
    if (auto* a = GetComponent<engine::Animator>()) fire.push_back(a->GetInteger("Fire"));
  }
  std::vector<WeaponActionState> states;
  std::vector<int> fire;  // the animator's "Fire" after the animators ran
};

class WeaponTest : public ::testing::Test {
 protected:
  static engine::WorldOptions Options() {
    // The static makes registration run once per process, and before the first world exists, since
    // Options supplies the argument of the world's constructor.
    static const bool registered = [] {
      app::RegisterAllTypes();
      return true;
    }();
    (void)registered;
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    return options;
  }

  WeaponTest() : world(Options()) {
    engine::Log::SetConsole(std::getenv("SHOWLOG") != nullptr);
    // A fixed seed starts each test on the same random sequence.
    engine::Random::InitState(7);
    Input::SwitchActiveInputMethod(engine::ActiveInputMethod::Touch);
  }
  ~WeaponTest() override {
    // Virtual buttons are not part of the world, so a new button name pressed by a test belongs in
    // this list too.
    for (const char* name : {"Fire", "Reload", "Sight", "Cancel Sight"}) Input::UnRegisterVirtualButton(name);
    Input::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
    engine::Log::SetConsole(true);
  }

  void Press(const char* name) { Input::SetButtonDown(name); }
  void Release(const char* name) { Input::SetButtonUp(name); }
  // Frames are 1/60 s and the first is at time 0, so n frames reach (n - 1) / 60 s: 31 frames
  // reach 0.5 s.
  void Frames(int n) { world.RunFrames(n); }

  static WeaponData* Data(const char* name) {
    return engine::Resources::Load<WeaponData>(std::string("Weapons/") + name);
  }

  // An animator whose controller has the weapon parameters and one state.
  static engine::AnimatorController* Controller() {
    // One controller serves all the animators built here. They are handed a plain pointer, so it
    // has to live as long as the process.
    static engine::AnimatorController* controller = [] {
      static engine::AnimatorController c;
      using T = engine::AnimatorParameterType;
      // The two Int parameters start at -1, the value for nothing going on, since 0 already means
      // an empty click for "Fire".
      c.parameters = {{"Speed", T::Float},       {"Fire", T::Int, 0, -1}, {"Sight", T::Bool},
                      {"Reload", T::Int, 0, -1}, {"TakeOut", T::Trigger}, {"TakeIn", T::Trigger}};
      engine::AnimatorLayer layer;
      layer.states.push_back({"Idle"});
      c.layers.push_back(layer);
      c.OnLoaded();
      return &c;
    }();
    return controller;
  }

  // A holder with one firearm per entry, each a tagged inactive child; fire point at the holder.
  struct Rig {
    // Plain pointers to objects in the world; a Rig frees nothing when it goes out of scope.
    GameObject* holder = nullptr;
    SimpleInventoryMobile* inventory = nullptr;
    std::vector<GameObject*> weapons;
  };

  static GameObject* MakeFirearm(const char* dataName, WeaponShootingSystem::Mode mode, RayBullet* bullet) {
    GameObject* w = GameObject::Create(dataName);
    // Made inactive so that the firearm starts put away until the inventory takes it out.
    w->SetActive(false);
    w->SetTag("Weapon");
    w->AddComponent<Weapon>()->SetData(Data(dataName));
    w->AddComponent<engine::Animator>()->SetController(Controller());
    w->AddComponent<WeaponAnimationSystem>();
    w->AddComponent<WeaponReloadSystem>();
    w->AddComponent<Ferrox::UI::Crosshair>();
    auto* shooting = w->AddComponent<WeaponShootingSystem>();
    shooting->SetMode(mode);
    // The ray leaves from the weapon itself, which sits at the holder's origin.
    shooting->SetFirePoint(&w->transform());
    shooting->SetRayBullet(bullet);
    shooting->SetFireRange(100);
    w->AddComponent<ShotProbe>();
    return w;
  }

  Rig MakeRig(std::vector<std::pair<const char*, WeaponShootingSystem::Mode>> weapons) {
    Rig rig;
    rig.holder = GameObject::Create("WeaponHolder");
    for (auto& [name, mode] : weapons) {
      GameObject* w = MakeFirearm(name, mode, &rayBullet);
      w->transform().SetParent(&rig.holder->transform(), false);
      rig.weapons.push_back(w);
    }
    // Comes last, so that the firearms are already children of the holder when the inventory is
    // created.
    rig.inventory = rig.holder->AddComponent<SimpleInventoryMobile>();
    return rig;
  }

  static GameObject* Box(const char* name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
    GameObject* box = GameObject::Create(name);
    box->transform().SetPosition(position);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    return box;
  }

  static WeaponShootingSystem& Shooting(GameObject* w) { return *w->GetComponent<WeaponShootingSystem>(); }
  static WeaponReloadSystem& Reload(GameObject* w) { return *w->GetComponent<WeaponReloadSystem>(); }
  // The pointer itself is the identity: the tests compare weapons by this address.
  static WeaponID* Id(GameObject* w) { return w->GetComponent<Weapon>()->ID(); }

  engine::World world;
  RayBullet rayBullet;
};

}  // namespace weapontest
