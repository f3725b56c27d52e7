/*
 * Follows damage from a body zone to the soldier's health and on to the listeners. A zone scales
 * the hit and passes it to the health that owns it; the health reports what is left, and at death
 * it raises its own event before the soldier raises its AI event. The tests spawn soldiers from
 * named templates through the Arena fixture and look zones up by body part index, so the index
 * order is part of what they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/gameplay/ai/HUDDamageHook.h"
#include "game/gameplay/ai/SoldierHitZone.h"
#include "tests/game/gameplay/ai/Arena.h"

namespace SoldierAI::test {
namespace {

using OVFramework::Framework::Runtime::HitInfo;

// Finds a zone by its index rather than its bone name and gives null when there is none. Only the
// template test checks for null, so the other tests rely on that one holding.
SoldierHitZone* Zone(SoldierAgent& soldier, int part) {
  for (auto* z : soldier.gameObject().GetComponentsInChildren<SoldierHitZone>(true))
    if (z->BodyPartIndex() == part) return z;
  return nullptr;
}

// Builds the record a bullet would deliver. The multiplier is copied from the zone here, so the
// damage passed in stays unscaled. The shooter may be null, as in the death test.
HitInfo Hit(SoldierHitZone& zone, int damage, engine::Transform* from) {
  HitInfo h;
  h.Damage = damage;
  h.Multiply = zone.DamageMultiplier();
  h.HitTransfrom.Reset(&zone.transform());
  h.HitPoint = zone.transform().Position();
  h.HitFrom.Reset(from);
  return h;
}

// Hears the death by name, as a layout-bound marker does.
class DeathListener : public engine::Behaviour {
 public:
  void OnAIDeath() { ++heard; }
  template <class M>
  static void RegisterMessages(M& m) {
    // The string is the name the message is looked up by, so it has to match the message sent at
    // death; a mismatch would leave heard at 0.
    m.Add("OnAIDeath", &DeathListener::OnAIDeath);
  }
  int heard = 0;
};

// These are positions in the bones list below: bones[2] is the head.
constexpr int kHead = 2, kChest = 1, kLeftKnee = 9;

TEST_F(Arena, TheTemplatesCarryElevenZonesOnTheirBonesAndNoColliderOnTheRoot) {
  const std::vector<std::string> bones = {"Spine",         "Chest",     "Head",       "LeftShoulder",
                                          "RightShoulder", "LeftElbow", "RightElbow", "LeftHip",
                                          "RightHip",      "LeftKnee",  "RightKnee"};
  for (const char* name : {"Soldier", "SquadSoldier", "SquadRook", "SquadHale", "SquadQuinn"}) {
    SCOPED_TRACE(name);
    auto* soldier = Spawn(name, {0, 0, 0});
    ASSERT_NE(soldier, nullptr);
    auto& root = soldier->gameObject();
    EXPECT_EQ(root.GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(root.GetComponent<engine::CharacterController>(), nullptr);
    auto zones = root.GetComponentsInChildren<SoldierHitZone>(true);
    ASSERT_EQ(zones.size(), 11u);
    const bool squad = std::string(name) != "Soldier";
    const int layer =
        engine::LayerMask::NameToLayer(squad ? "FriendlyColliderLayer" : "ColliderInactiveLayer");
    ASSERT_GE(layer, 0);
    // Eleven zones and a hit for each index from 0 to 10 together prove that no index is used
    // twice.
    for (int part = 0; part < 11; ++part) {
      auto* z = Zone(*soldier, part);
      ASSERT_NE(z, nullptr) << part;
      EXPECT_EQ(z->gameObject().Name(), bones[static_cast<size_t>(part)]);
      EXPECT_EQ(z->Owner(), soldier->Health());
      EXPECT_NE(z->Ragdoll(), nullptr);
      EXPECT_NE(z->GetComponent<engine::Collider>(), nullptr);
      EXPECT_EQ(z->GetComponent<Ferrox::Runtime::IHealth>(), nullptr);
      EXPECT_EQ(z->gameObject().Layer(), layer);
      EXPECT_EQ(z->DamageMultiplier() >= 2, part == kHead);
    }
    EXPECT_EQ(soldier->GetFaction(), squad ? Faction::Friendly : Faction::Enemy);
    EXPECT_EQ(soldier->FollowsLeader(), squad);
    engine::DestroyImmediate(&root);
  }
}

TEST_F(Arena, HitsScaleByZoneAndTheLastHitScanHitDecidesTheHeadshot) {
  struct Step {
    // The three kinds enter at different doors: HitScan gives the zone a full hit record,
    // Explosion gives the zone a plain number, and Bare goes straight to the health, so its part
    // plays no role in the damage.
    enum Kind { HitScan, Bare, Explosion } kind;
    int part;
    int damage;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int healthAfter;
    bool headshot;
  };
  // The head multiplies by 2.5, the chest by 1 and the knee by 0.75. Head then grenade: 10 * 2.5
  // leaves 75, and 200 on the chest gives -125, as health is not held at zero. Body then grenade:
  // 10 leaves 90, and 200 * 2.5 on the head gives -410. That kill is still no headshot, because an
  // explosion does not change what the last bullet decided.
  const std::vector<Case> cases = {
      {"40 on the head takes 100", {{Step::HitScan, kHead, 40}}, 0, true},
      {"40 on the chest takes 40", {{Step::HitScan, kChest, 40}}, 60, false},
      {"a head hit then a grenade kill",
       {{Step::HitScan, kHead, 10}, {Step::Explosion, kChest, 200}},
       -125,
       true},
      {"a body hit then a grenade kill",
       {{Step::HitScan, kChest, 10}, {Step::Explosion, kHead, 200}},
       -410,
       false},
      {"a knee hit scales down", {{Step::HitScan, kLeftKnee, 40}}, 70, false},
      {"negative bare damage never heals", {{Step::Bare, 0, -50}}, 100, false},
  };
  std::vector<int> shown;
  // The hook is static and the lambda refers to the local list, so it has to be cleared before the
  // list goes out of scope.
  HUDDamageHook::Set(
      [&](int damage, engine::Transform*, const engine::Vector3&, float) { shown.push_back(damage); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    auto* soldier = Spawn("Soldier", {0, 0, 0});
    auto* health = soldier->Health();
    auto* shooter = engine::GameObject::Create("Shooter");
    shooter->transform().SetPosition({0, 1.5f, 10});
    std::vector<int> reported;
    auto changed =
        health->OnHealthChanged().Subscribe([&](Ferrox::Runtime::IHealth*, int v) { reported.push_back(v); });
    for (auto& s : c.steps) {
      auto* zone = Zone(*soldier, s.part);
      if (s.kind == Step::HitScan)
        zone->ApplyDamage(Hit(*zone, s.damage, &shooter->transform()));
      else if (s.kind == Step::Explosion)
        zone->Damage(static_cast<float>(s.damage));
      else
        health->TakeDamage(s.damage);
    }
    EXPECT_EQ(health->GetHealth(), c.healthAfter);
    EXPECT_EQ(health->GetMaxHealth(), 100);
    EXPECT_EQ(health->IsHeadshot(), c.headshot);
    // One report per step, including the negative damage that changes nothing: that one reports
    // 100 again.
    ASSERT_EQ(reported.size(), c.steps.size());
    EXPECT_EQ(reported.back(), c.healthAfter) << "the remaining health, not the change";
    // The hook gets the scaled damage, so 40 on the knee shows as 30. Only the first step is
    // compared, and only when it is a bullet.
    if (c.steps[0].kind == Step::HitScan) {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown[0],
                static_cast<int>(c.steps[0].damage * Zone(*soldier, c.steps[0].part)->DamageMultiplier()));
    }
    engine::DestroyImmediate(&soldier->gameObject());
    engine::DestroyImmediate(shooter);
  }
  HUDDamageHook::Clear();
}

TEST_F(Arena, SetHealthKeepsTheMaximumAndRaisesNothing) {
  auto* soldier = Spawn("Soldier", {0, 0, 0});
  auto* health = soldier->Health();
  int events = 0;
  auto sub = health->OnHealthChanged().Subscribe([&](Ferrox::Runtime::IHealth*, int) { ++events; });
  health->SetHealth(150);
  EXPECT_EQ(health->GetHealth(), 150);
  EXPECT_EQ(health->GetMaxHealth(), 100);
  // The effective maximum follows health raised above the nominal one, here 150 against 100.
  EXPECT_EQ(health->EffectiveMax(), 150);
  EXPECT_EQ(events, 0);
  // Setting the maximum also moves the current health, from 150 down to 80. The event count was
  // read before this call, so it says nothing about events raised here.
  health->SetMaxHealth(80);
  EXPECT_EQ(health->GetHealth(), 80);
  EXPECT_EQ(health->GetMaxHealth(), 80);
}

TEST_F(Arena, ADeathRunsOnceInOrderAndTheBodyGoesAfterTheDelay) {
  Yard(10);
  Bake();
  auto* soldier = Spawn("Soldier", {0, 0, 0});
  auto* health = soldier->Health();
  auto* head = Zone(*soldier, kHead);
  auto* listener = soldier->gameObject().AddComponent<DeathListener>();
  std::vector<std::string> journal;
  // Each entry records whether the health was still enabled, which pins the order: the death event
  // comes first, then the health is switched off, then the AI event follows.
  auto onDeath = health->OnDeath().Subscribe([&](engine::GameObject* who, bool headshot) {
    journal.push_back(std::string("death ") + (headshot ? "headshot" : "body") +
                      (who == &soldier->gameObject() ? "" : " wrong object") +
                      (health->Enabled() ? " health on" : " health off"));
  });
  auto onAi = soldier->OnAIDeath().Subscribe([&] {
    journal.push_back(std::string("ai death") + (health->Enabled() ? " health on" : " health off"));
  });
  RunSeconds(0.2f);
  // Three hits in the frame of death, then an explosion on the body.
  for (int i = 0; i < 3; ++i) head->ApplyDamage(Hit(*head, 60, nullptr));
  head->Damage(100.0f);
  // A head hit of 60 counts 150 against 100 health, so the first one kills. The two later hits and
  // the explosion must add no entry.
  EXPECT_EQ(journal, (std::vector<std::string>{"death headshot health on", "ai death health off"}));
  EXPECT_FALSE(head->IsAlive());
  EXPECT_TRUE(soldier->IsDead());
  EXPECT_EQ(listener->heard, 1);
  // The reference turns false once the object is destroyed, so it can be tested after the removal.
  // The two waits place that removal between 5.5 and 6.5 seconds after death.
  engine::Ref<engine::GameObject> body(&soldier->gameObject());
  RunSeconds(5.5f);
  EXPECT_TRUE(body) << "still lying there";
  RunSeconds(1.0f);
  EXPECT_FALSE(body) << "removed after the delay";
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(Arena, AZoneWithoutOwnerIgnoresDamageAndAGoneShooterGivesNoFlinch) {
  auto* object = engine::GameObject::Create("Loose");
  auto* zone = object->AddComponent<SoldierHitZone>();
  EXPECT_FALSE(zone->IsAlive());
  zone->Damage(50.0f);  // nothing to crash on
  // No shooter is set, so there is no direction to work out and the result is the zero vector.
  HitInfo h;
  h.Damage = 10;
  h.Multiply = 1;
  EXPECT_EQ(h.Direction(), engine::Vector3::zero);
  zone->ApplyDamage(h);
}

}  // namespace
}  // namespace SoldierAI::test
