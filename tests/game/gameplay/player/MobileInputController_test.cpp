/*
 * Checks when the touch layout shows its fire buttons and auto-shot toggle, which depends on the
 * auto-shot setting and on the weapon in hand. A fake inventory under the player's camera lets the
 * test swap weapons and announce the change, and the controls react by showing or hiding objects.
 * The setting is static, so the fixture switches it off when it goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestSupport.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/App.h"
#include "game/gameplay/player/MobileInputController.h"
#include "game/gameplay/weapons/IInventory.h"
#include "game/gameplay/weapons/WeaponShootingSystem.h"

namespace player_test {
namespace {

using OVFramework::Framework::App;

// Stands in for the real inventory. Only the active weapon and the change event do anything; the
// other calls refuse, return null or do nothing.
class FakeInventory : public engine::Behaviour, public IInventory {
 public:
  engine::Event<>& OnWeaponChanged() override { return changed; }
  bool Add(WeaponID*) override { return false; }
  bool Remove(WeaponID*) override { return false; }
  bool Replace(WeaponID*) override { return false; }
  bool Replace(WeaponID*, WeaponID*) override { return false; }
  bool ActivateWeapon(WeaponID*) override { return false; }
  bool ActivateWeapon(WeaponID*, bool) override { return false; }
  engine::Transform* GetActiveWeaponTransform() const override { return active.get(); }
  WeaponID* GetActiveWeaponID() const override { return nullptr; }
  WeaponID* GetLastWeaponID() const override { return nullptr; }
  engine::Transform* GetWeapon(WeaponID*) const override { return nullptr; }
  void HideWeapon(bool) override {}
  void Drop() override {}
  bool IsFull(const std::string&) const override { return false; }

  void Hold(engine::Transform* weapon) {
    // Set before the event is raised, so a listener that asks for the active weapon sees the new
    // one.
    active = weapon;
    changed.Invoke();
  }
  engine::Event<> changed;
  engine::Ref<engine::Transform> active;
};

struct TouchWorld : PlayerWorld {
  TouchWorld() {
    auto* holder = engine::GameObject::Create("WeaponHolder");
    // The controls are given just the player controller, so the inventory has to be reachable
    // through the player's own hierarchy.
    holder->transform().SetParent(&camera->transform(), false);
    inventory = holder->AddComponent<FakeInventory>();
    rifle = Weapon("Rifle", WeaponShootingSystem::Mode::Single);
    sniper = Weapon("Sniper", WeaponShootingSystem::Mode::Snipe);
    knife = engine::GameObject::Create("Knife");
    // A weapon is in hand before the layout wakes, so its first state is worked out for a rifle.
    inventory->Hold(&rifle->transform());

    auto* layout = engine::GameObject::Create("Touch");
    // Inactive until its fields are filled in, so the controls wake with the toggle, buttons and
    // player already set.
    layout->SetActive(false);
    toggle = engine::GameObject::Create("AutoShot")->AddComponent<engine::Toggle>();
    fire = engine::GameObject::Create("Fire");
    controls = layout->AddComponent<MobileInputController>();
    controls->_autoShotToggle = toggle;
    // The second entry is an empty reference: the controls must cope with unfilled slots in the
    // list.
    controls->_fireButtons = {engine::Ref<engine::GameObject>(fire), {}};
    controls->_player = controller;
    layout->SetActive(true);
  }
  ~TouchWorld() { App::SetAutoShot(false); }
  engine::GameObject* Weapon(const char* name, WeaponShootingSystem::Mode mode) {
    auto* go = engine::GameObject::Create(name);
    // Weapons stay inactive, so the mode has to be readable from an object that is not running.
    go->SetActive(false);
    go->AddComponent<WeaponShootingSystem>()->SetMode(mode);
    return go;
  }
  FakeInventory* inventory = nullptr;
  engine::GameObject *rifle = nullptr, *sniper = nullptr, *knife = nullptr, *fire = nullptr;
  engine::Toggle* toggle = nullptr;
  MobileInputController* controls = nullptr;
};

TEST(MobileInputController, FireButtonsFollowAutoShotExceptForTheSniperRifle) {
  // Set before the world is built, because the toggle is expected to start from the stored
  // setting.
  App::SetAutoShot(false);
  TouchWorld w;
  EXPECT_TRUE(w.fire->ActiveSelf());
  EXPECT_FALSE(w.toggle->IsOn());
  // The change must reach the App setting as well as the buttons. Auto-shot then stays on for the
  // rest of the test, so later differences come from the weapon alone.
  w.toggle->SetIsOn(true);
  EXPECT_TRUE(App::AutoShot());
  EXPECT_FALSE(w.fire->ActiveSelf()) << "auto-shot with a rifle hides the fire buttons";
  EXPECT_TRUE(w.toggle->gameObject().ActiveSelf());
  w.inventory->Hold(&w.sniper->transform());
  EXPECT_TRUE(w.fire->ActiveSelf()) << "a sniper rifle fires by hand";
  EXPECT_FALSE(w.toggle->gameObject().ActiveSelf());
  // The knife has no WeaponShootingSystem, so looking for a mode finds nothing and the auto-shot
  // rule applies again.
  w.inventory->Hold(&w.knife->transform());
  EXPECT_FALSE(w.fire->ActiveSelf()) << "a weapon without a firearm counts as not sniping";
  EXPECT_TRUE(w.toggle->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace player_test
