/*
 * Picks up a loose body with a ray from the camera and pulls it along on a spring. Update starts
 * and ends the drag, while the routine DragObject moves the spring's holder from frame to frame.
 * The two share isGrabbing: Update clears it, and the routine then restores the body, frees the
 * joint and shows the weapon.
 */
#include "game/gameplay/player/FPGrab.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/player/IHealth.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/UInput.h"

namespace Ferrox::Runtime {

void FPGrab::Initialize(engine::Transform* cameraTransform, engine::Behaviour* owner, IHealth* playerHealth,
                        WeaponVisibility visibility) {
  camera = cameraTransform;
  component = owner;
  health = playerHealth;
  weaponVisibility = std::move(visibility);
  // A repeated Initialize keeps the first dragger. The dragger is kinematic, so the spring's pull
  // moves the held body and not the dragger.
  if (!springJoint.get()) {
    auto* dragger = engine::GameObject::Create("[Rigidbody Dragger]");
    dragger->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    springJoint = dragger->AddComponent<engine::SpringJoint>();
  }
}

engine::Rigidbody* FPGrab::HeldBody() const {
  auto* joint = springJoint.get();
  return joint ? joint->ConnectedBody() : nullptr;
}

void FPGrab::Update() {
  auto* cam = camera.get();
  bool pressed = UInput::GetButtonDown(INC::GRAB);
  IHealth* h = health.get();
  if (pressed && !isGrabbing && cam) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->Position(), cam->Forward(), hit, grabRange)) return;
    engine::Log::Info("{}", hit.transform ? hit.transform->gameObject().Name() : hit.collider->Name());
    // A kinematic body would not follow the spring, so it is refused like scenery that has no
    // body.
    if (!hit.rigidbody || hit.rigidbody->IsKinematic()) return;
    engine::Log::Info("Grab");
    auto* joint = springJoint.get();
    auto* owner = component.get();
    if (!joint || !owner) return;
    // Placed at the hit point before the body is connected, so the spring takes hold where the ray
    // struck.
    joint->transform().SetPosition(hit.point);
    joint->SetAnchor(engine::Vector3::zero);
    joint->SetSpring(spring);
    joint->SetDamper(damper);
    joint->SetMaxDistance(distance);
    joint->SetConnectedBody(hit.rigidbody);
    // Must be true before the routine starts, because DragObject loops on it. The body must be
    // connected by then too, as HeldBody reads it from the joint.
    isGrabbing = true;
    if (weaponVisibility) weaponVisibility(true);
    owner->StartRoutine(DragObject(grabDistance));
  } else if ((pressed && isGrabbing) || (isGrabbing && h && !h->IsAlive())) {
    isGrabbing = false;
  }
}

engine::Routine FPGrab::DragObject(float holdDistance) {
  // Held by Ref, so a body that disappears during the drag shows up as null and ends the loop.
  engine::Ref<engine::Rigidbody> body = HeldBody();
  float oldDrag = 0, oldAngularDrag = 0;
  if (auto* b = body.get()) {
    oldDrag = b->Drag();
    oldAngularDrag = b->AngularDrag();
    b->SetDrag(drag);
    b->SetAngularDrag(angularDrag);
  }
  while (isGrabbing) {
    auto* joint = springJoint.get();
    auto* cam = camera.get();
    if (!joint || !cam || !body.get()) break;
    joint->transform().SetRotation(engine::Quaternion::LookRotation(cam->Forward()));
    joint->transform().SetPosition(cam->Position() + cam->Forward() * holdDistance +
                                   engine::Vector3::up * heightOffset);
    co_await engine::Wait::NextFrame();
  }
  // Needed after a break, where the flag is still true; otherwise the next press would count as a
  // release.
  isGrabbing = false;
  if (auto* b = body.get()) {
    b->SetDrag(oldDrag);
    b->SetAngularDrag(oldAngularDrag);
  }
  if (auto* joint = springJoint.get()) joint->SetConnectedBody(nullptr);
  if (weaponVisibility) weaponVisibility(false);
}

}  // namespace Ferrox::Runtime
