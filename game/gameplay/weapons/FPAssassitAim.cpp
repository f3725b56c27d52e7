/*
 * Repeats a look ahead from the camera and reports the result to the crosshair through two flags,
 * tracked and goal in range. Enabling starts the loop and disabling stops it, while Start fetches
 * the components that each pass reads. A pass first checks that aiming is possible at all, then
 * tries a direct ray, and falls back to the wider sweep only when the ray finds no living zone.
 */
#include "game/gameplay/weapons/FPAssassitAim.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/core/App.h"
#include "game/gameplay/weapons/Crosshair.h"
#include "game/gameplay/weapons/HitZoneLink.h"
#include "game/gameplay/weapons/IWeaponReloading.h"
#include "game/gameplay/weapons/LevelLink.h"
#include "game/gameplay/weapons/PlayerLink.h"

using Ferrox::Runtime::HitZoneLink;
using Ferrox::Runtime::PlayerLink;

void FPAssassitAim::Start() {
  crosshair = GetComponent<Ferrox::UI::Crosshair>();
  weaponReloading = GetComponent<Ferrox::Runtime::IWeaponReloading>();
}

void FPAssassitAim::OnEnable() { aimCoroutine = StartRoutine(AimLoop()); }

void FPAssassitAim::OnDisable() {
  // The handle is reset after the stop, so it never refers to a finished loop while the component
  // is disabled.
  if (aimCoroutine.IsRunning()) StopRoutine(aimCoroutine);
  aimCoroutine.Reset();
}

engine::Routine FPAssassitAim::AimLoop() {
  // Start runs before the first frame's updates: wait for it.
  co_await engine::Wait::NextFrame();
  while (true) {
    Pass();
    co_await engine::Wait::Seconds(_aimInterval);
  }
}

void FPAssassitAim::Pass() {
  auto* sight = crosshair.get();
  engine::Transform* camera = PlayerLink::Camera();
  if (!sight || !camera) return;
  auto* reloading = weaponReloading.get();
  if (!PlayerLink::IsAlive() || (reloading && reloading->IsReloading()) ||
      !Ferrox::Runtime::LevelLink::CanShowCrosshair()) {
    sight->SetTracked(false);
    return;
  }
  engine::Vector3 f = camera->Forward();
  // Colliders nearer than this offset are not met, and the reach counts from here: with 0.5 and
  // 100 the line ends 100.5 m from the camera.
  engine::Vector3 o = camera->Position() + f * _assistedTargetingTracingForward;
  engine::RaycastHit hit;
  // The ray tests all layers and filters afterwards, so a wall in front of a zone is hit first and
  // blocks it. Casting on the assisted layers alone would see through walls.
  if (engine::Physics::Raycast(o, f, hit, _assistedDistance, engine::Physics::kAllLayers) && hit.collider &&
      _assistedLayer.Contains(hit.collider->gameObject().Layer()) &&
      HitZoneLink::IsAlive(&hit.collider->transform())) {
    sight->SetTracked(true);
    sight->GoalInRange(true);
    return;
  }
  if (!OVFramework::Framework::App::AssistTarget()) {
    sight->SetTracked(false);
    sight->GoalInRange(false);
    return;
  }
  bool found = false;
  engine::Transform* player = PlayerLink::Player() ? &PlayerLink::Player()->transform() : camera;
  // The first candidate to pass every test is taken, so the order of the sweep's results decides
  // between several.
  for (const auto& candidate : engine::Physics::SphereCastAll(o, _assistedTargetingTrackingRadius, f,
                                                              _assistedDistance, _assistedLayer)) {
    engine::Collider* collider = candidate.collider;
    if (!collider || !HitZoneLink::IsAlive(&collider->transform())) continue;
    engine::Vector3 zone = collider->Bounds().center;
    // Zones behind or exactly beside this object are dropped: with forward (0, 0, 1), an offset of
    // (3, 0, -1) gives -1.
    if (engine::Vector3::Dot(zone - transform().Position(), transform().Forward()) <= 0) continue;
    // Visible: the first thing on the line to it is the zone itself.
    engine::RaycastHit first;
    if (!engine::Physics::Linecast(o, zone, first, engine::Physics::kAllLayers) || first.collider != collider)
      continue;
    engine::Vector3 to = zone - player->Position();
    PlayerLink::SetRotation(engine::Quaternion::FromToRotation(f, to.Normalized()));
    found = true;
    break;
  }
  // Tracked stays off even when a zone was found, since that flag is kept for a zone directly on
  // the line.
  sight->GoalInRange(found);
  sight->SetTracked(false);
}
