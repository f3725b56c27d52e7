/*
 * Fires a soldier's gun as instant ray shots, in bursts from a magazine that reloads itself when
 * empty. A shot passes the readiness check, uses up a round, sets the time of the next shot,
 * traces a ray to damage a hostile or mark a surface, then shows flash, tracer and sound. The
 * timers are end times in game time: firing and reloading set them, and the per-frame update ends
 * the reload and hides the effects, so the gun stays in its reload without that update.
 */
#include "game/gameplay/ai/SoldierGun.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/base/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/ai/Combatant.h"
#include "game/gameplay/ai/SoldierHealth.h"
#include "game/gameplay/ai/SoldierHitZone.h"
#include "game/gameplay/weapons/DecalHelper.h"

namespace SoldierAI {

using engine::Vector3;

namespace {
constexpr float kFlashSeconds = 0.05f;
constexpr float kTracerSeconds = 0.06f;
constexpr float kTracerLength = 3.0f;  // m

// A target without a Combatant counts as Friendly only when its root is tagged Player; everything
// else, props with health included, is Enemy and so can't be hurt by Enemy shooters.
Faction SideOf(const engine::Transform& t) {
  if (auto* c = Combatant::Of(&t)) return c->GetFaction();
  return const_cast<engine::Transform&>(t).Root().gameObject().CompareTag("Player") ? Faction::Friendly
                                                                                    : Faction::Enemy;
}
}  // namespace

int SoldierGun::ShotMask() {
  // Everything but what a ray never should meet; dead bodies ("Ragdoll") let bullets pass.
  int mask = engine::Physics::kDefaultRaycastLayers;
  for (const char* name : {"Ragdoll", "Bullet", "Trigger", "Pickup", "UI"}) {
    int layer = engine::LayerMask::NameToLayer(name);
    // A layer the project lacks comes back negative, and shifting by it would be undefined. Layer
    // 8, for example, clears bit 256.
    if (layer >= 0) mask &= ~(1 << layer);
  }
  return mask;
}

void SoldierGun::Awake() {
  rounds = _magazine;
  if (auto* flash = _flash.get()) flash->SetActive(false);
}

bool SoldierGun::CanFire() const { return !reloading && rounds > 0 && engine::Time::GameTime() >= nextShot; }

// Without a muzzle object, shots start about chest high, 1.4 up and 0.5 ahead of the gun's
// transform.
Vector3 SoldierGun::MuzzlePosition() const {
  if (auto* m = _muzzle.get()) return m->Position();
  return transform().Position() + transform().Up() * 1.4f + transform().Forward() * 0.5f;
}

// Both speeds weigh the same, so a running target widens the spread as much as a running shooter.
// Fire doesn't apply this value: the caller must bend the direction first.
float SoldierGun::Spread(float distance, float ownSpeed, float targetSpeed) const {
  return _baseSpread + _spreadPerMeter * distance + _spreadPerSpeed * (ownSpeed + targetSpeed);
}

bool SoldierGun::FiredWithin(float seconds) const { return engine::Time::GameTime() - lastShot <= seconds; }

void SoldierGun::StartReload() {
  if (reloading || rounds >= _magazine) return;
  reloading = true;
  reloadEnds = engine::Time::GameTime() + _reloadTime;
  // Drops the rest of the burst, so the first shot after the reload draws a new length.
  burstLeft = 0;
  if (_reloadClip) OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(Audio(), _reloadClip);
}

// Returns a Shot with fired unset, and changes nothing, when the gun isn't ready.
SoldierGun::Shot SoldierGun::Fire(const Vector3& direction, engine::Transform& shooter, Faction side) {
  Shot shot;
  if (!CanFire()) return shot;
  float now = engine::Time::GameTime();
  Vector3 dir = direction.Normalized();
  Vector3 from = MuzzlePosition();
  shot.fired = true;
  shot.end = from + dir * _range;
  --rounds;
  ++shotsFired;
  lastShot = now;
  // A drawn burst of 3 counts down 2, 1, 0, and the shot that reaches 0 adds the pause.
  if (burstLeft <= 0) burstLeft = rng.RangeInt(_burstMin, _burstMax + 1);
  --burstLeft;
  // The floor of 0.1 avoids division by zero and caps the interval at 10 s. At a rate of 10, a
  // pause of 0.5 s puts the next shot 0.6 s away.
  nextShot = now + 1.0f / std::max(0.1f, _fireRate);
  if (burstLeft <= 0) nextShot += rng.RangeFloat(_burstPauseMin, _burstPauseMax);

  auto hits =
      engine::Physics::RaycastAll(from, dir, _range, ShotMask(), engine::QueryTriggerInteraction::Ignore);
  for (auto& hit : hits) {
    if (!hit.collider) continue;
    auto& hitObject = hit.collider->gameObject();
    // The shooter's own colliders don't stop the bullet; the first other hit ends the loop.
    if (hitObject.transform().IsChildOf(shooter)) continue;
    shot.hitSomething = true;
    shot.end = hit.point;
    shot.hit = &hitObject.transform();
    if (auto* zone = hitObject.GetComponent<SoldierHitZone>()) {
      auto* owner = zone->Owner();
      // A friend or a dead owner still stops the bullet, but takes no damage and gets no decal.
      if (owner && SideOf(owner->transform()) != side && zone->IsAlive()) {
        zone->Damage(static_cast<float>(_damage), &shooter);
        shot.hitHostile = true;
      }
    } else if (auto* health = hitObject.GetComponentInParent<Ferrox::Runtime::IHealth>()) {
      // IHealth alone gives no transform to judge the side by, so a health that isn't a component
      // is left unhurt.
      auto* asComponent = dynamic_cast<engine::Component*>(health);
      if (asComponent && SideOf(asComponent->transform()) != side && health->IsAlive()) {
        health->TakeDamage(_damage, &shooter);
        shot.hitHostile = true;
      }
    } else {
      MarkSurface(hit);
    }
    break;
  }
  if (rounds <= 0) StartReload();
  ShowEffects(from, shot.end);
  return shot;
}

void SoldierGun::ShowEffects(const Vector3& from, const Vector3& to) {
  float now = engine::Time::GameTime();
  if (auto* flash = _flash.get()) {
    flash->SetActive(true);
    flashEnds = now + kFlashSeconds;
  }
  // One cube is made on the first shot and reused; Update only hides it.
  if (!tracer) {
    auto* t = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Tracer");
    if (auto* r = t->GetComponent<engine::MeshRenderer>()) {
      auto m = std::make_shared<engine::Material>(_tracerColor, false);
      r->SetMaterial(m);
    }
    t->transform().SetParent(&transform().Root(), true);
    tracer.Reset(t);
  }
  if (auto* t = tracer.get()) {
    // A short streak somewhere along the path, ending well before the impact: a whole-path beam
    // ending at the player's face would fill the screen.
    Vector3 d = to - from;
    float total = d.Magnitude();
    float last = total - 1.5f;
    if (last > 0.5f) {
      Vector3 dir = d / total;
      // For a 10 m path, last is 8.5 and the streak 3 long, starting between 0.3 and 5.5, so it
      // ends at least 1.5 m short. Paths of 2 m or less show no streak.
      float length = std::min(kTracerLength, last - 0.3f);
      float start = rng.RangeFloat(0.3f, std::max(0.3f, last - length));
      Vector3 a = from + dir * start;
      Vector3 b = a + dir * length;
      t->SetActive(true);
      t->transform().SetPositionAndRotation((a + b) * 0.5f, engine::Quaternion::LookRotation(dir));
      t->transform().SetLocalScale({0.02f, 0.02f, length});
      tracerEnds = now + kTracerSeconds;
    }
  }
  if (_fireClip)
    OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(Audio(), _fireClip, 0.8f);
}

engine::AudioSource* SoldierGun::Audio() {
  if (!audio) {
    auto* host = _muzzle.get() ? &_muzzle->gameObject() : &gameObject();
    auto* a = host->GetComponent<engine::AudioSource>();
    // Only a source created here gets these 3D settings; one already on the object keeps its own.
    if (!a) {
      a = host->AddComponent<engine::AudioSource>();
      a->SetPlayOnAwake(false);
      a->SetSpatialBlend(1);
      a->SetMinDistance(3);
      a->SetMaxDistance(80);
    }
    audio.Reset(a);
  }
  return audio.get();
}

void SoldierGun::MarkSurface(const engine::RaycastHit& hit) {
  if (!_decalProperties) return;
  using Ferrox::Runtime::DecalHelper;
  const auto& row = DecalHelper::GetDecalPropertyBySurface(_decalProperties, hit);
  if (engine::GameObject* decal = row.GetRandomDecal())
    DecalHelper::SpawnDecal(*decal, hit.point, hit.normal,
                            hit.collider ? &hit.collider->transform() : nullptr);
  if (engine::AudioClip* sound = row.GetRandomSound())
    OVFramework::Framework::Audio::AudioSourceExtension::PlayClipAtPointEx(Audio(), sound, hit.point);
}

void SoldierGun::Update() {
  float now = engine::Time::GameTime();
  if (reloading && now >= reloadEnds) {
    reloading = false;
    // Refills to a full magazine whatever was left in it.
    rounds = _magazine;
  }
  // -1 means no hide is pending, so the flash is switched off once per shot.
  if (flashEnds >= 0 && now >= flashEnds) {
    flashEnds = -1;
    if (auto* flash = _flash.get()) flash->SetActive(false);
  }
  if (tracerEnds >= 0 && now >= tracerEnds) {
    tracerEnds = -1;
    if (auto* t = tracer.get()) t->SetActive(false);
  }
}

}  // namespace SoldierAI
