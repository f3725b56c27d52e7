/*
 * Lets weapon code ask about and damage soldier hit zones through a plain transform. Each call
 * looks for the zone on that very transform, and a null transform or one without a zone gets a
 * neutral answer.
 */
#include "game/gameplay/weapons/HitZoneLink.h"

#include "engine/scene/GameObject.h"
#include "game/gameplay/ai/SoldierHitZone.h"

namespace Ferrox::Runtime {

namespace {

SoldierAI::SoldierHitZone* ZoneOn(const engine::Transform* transform) {
  return transform ? transform->GetComponent<SoldierAI::SoldierHitZone>() : nullptr;
}

}  // namespace

bool HitZoneLink::HasZone(const engine::Transform* transform) { return ZoneOn(transform) != nullptr; }

bool HitZoneLink::IsAlive(const engine::Transform* transform) {
  auto* zone = ZoneOn(transform);
  return zone && zone->IsAlive();
}

float HitZoneLink::Multiplier(const engine::Transform* transform) {
  auto* zone = ZoneOn(transform);
  // A factor of 1 leaves the damage unchanged where there is no zone.
  return zone ? zone->DamageMultiplier() : 1;
}

bool HitZoneLink::ApplyDamage(engine::Transform* transform, OVFramework::Framework::Runtime::HitInfo& hit) {
  auto* zone = ZoneOn(transform);
  if (!zone || !zone->IsAlive()) return false;
  // Set before the zone receives the hit; the caller sees it too, since hit is a reference.
  hit.Multiply = zone->DamageMultiplier();
  zone->ApplyDamage(hit);
  return true;
}

bool HitZoneLink::ApplyDamage(engine::Transform* transform, int damage) {
  auto* zone = ZoneOn(transform);
  // False tells the caller that no living zone took the damage.
  if (!zone || !zone->IsAlive()) return false;
  zone->ApplyDamage(static_cast<float>(damage));
  return true;
}

}  // namespace Ferrox::Runtime
