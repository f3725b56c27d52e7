/*
 * Runs the death view as a routine on the owning behaviour. Initialize stores the owner, the sound
 * script and the camera's resting pose, so the camera has to be set before it. StartProcessing
 * switches the listed items off and starts Processing, which eases the camera each frame until
 * StopProcessing stops it, switches the items on and restores the pose.
 */
#include "game/gameplay/player/DeathCamera.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/player/FPSoundScript.h"

namespace Ferrox::Runtime {

void DeathCamera::Initialize(engine::Behaviour* owner) {
  component = owner;
  if (owner) soundScript = owner->GetComponent<FPSoundScript>();
  if (auto* c = camera.get()) {
    cameraLocalPosition = c->LocalPosition();
    cameraLocalRotation = c->LocalRotation();
  }
}

// An index out of range gives null, as does an entry whose object is gone.
engine::Behaviour* DeathCamera::GetComponent(int i) const {
  return i >= 0 && i < GetComponentsCount() ? componentsToDisable[static_cast<size_t>(i)].get() : nullptr;
}

engine::Transform* DeathCamera::GetTransform(int i) const {
  return i >= 0 && i < GetTransformsCount() ? transformsToDisable[static_cast<size_t>(i)].get() : nullptr;
}

void DeathCamera::StartProcessing() {
  // A repeated call would start a second routine and lose the handle of the first.
  if (processing) return;
  processing = true;
  SetComponentsToDisableEnabled(false);
  SetTransformsToDisableEnabled(false);
  // Without an owner the items are still switched off, but nothing moves the camera.
  if (auto* owner = component.get()) routine = owner->StartRoutine(Processing());
}

void DeathCamera::StopProcessing() {
  if (!processing) return;
  processing = false;
  SetComponentsToDisableEnabled(true);
  SetTransformsToDisableEnabled(true);
  // The routine stops before the pose is restored, since it would otherwise pull the camera away
  // again.
  if (auto* owner = component.get()) owner->StopRoutine(routine);
  if (auto* c = camera.get()) {
    c->SetLocalPosition(cameraLocalPosition);
    c->SetLocalRotation(cameraLocalRotation);
  }
}

engine::Routine DeathCamera::Processing() {
  if (auto* c = camera.get()) {
    c->SetLocalPosition(cameraLocalPosition);
    c->SetLocalRotation(cameraLocalRotation);
  }
  // Outside the loop, so the clip is started once per death.
  if (auto* voice = soundScript.get()) voice->PlayDeathClip();
  while (true) {
    co_await engine::Wait::NextFrame();
    auto* c = camera.get();
    auto* target = lookAtTransform.get();
    // A missing camera or target only skips the frame; the routine goes on and picks the target up
    // if one is set later.
    if (!c || !target) continue;
    engine::Quaternion goal = target->LocalRotation();
    // Clearing a component breaks the unit length, so the result is normalised afterwards. A 90
    // degree turn about y, (0, 0.707, 0, 0.707), becomes (0, 0, 0, 1) with y frozen: no turn.
    if (freezeRotation.x) goal.x = 0;
    if (freezeRotation.y) goal.y = 0;
    if (freezeRotation.z) goal.z = 0;
    goal = goal.Normalized();
    const float dt = engine::Time::DeltaTime();
    c->SetLocalRotation(engine::Quaternion::Slerp(c->LocalRotation(), goal, rotationSpeed * dt));
    // At 0.02 s per frame this covers 10% of the way, against 4% for the rotation at speed 2.
    c->SetLocalPosition(engine::Vector3::Slerp(c->LocalPosition(), target->LocalPosition(), dt * 5));
  }
}

void DeathCamera::SetComponentsToDisableEnabled(bool enabled) {
  for (auto& ref : componentsToDisable)
    if (auto* b = ref.get()) b->SetEnabled(enabled);
}

void DeathCamera::SetTransformsToDisableEnabled(bool enabled) {
  for (auto& ref : transformsToDisable)
    if (auto* t = ref.get()) t->gameObject().SetActive(enabled);
}

void DeathCamera::SetDeathCameraComponentsEnabled(bool enabled) {
  if (auto* b = body.get()) {
    // Physics parts are set before the body object is switched, so on activation they are already
    // in their new mode.
    for (auto* rb : b->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
      rb->SetIsKinematic(!enabled);
    for (auto* col : b->gameObject().GetComponentsInChildren<engine::Collider>(true))
      col->SetEnabled(enabled);
    b->gameObject().SetActive(enabled);
  }
  if (auto* c = camera.get()) c->gameObject().SetActive(enabled);
}

}  // namespace Ferrox::Runtime
