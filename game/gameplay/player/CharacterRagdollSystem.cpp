/*
 * Runs the ragdoll cycle on the physics step and the pose blend in LateUpdate. Awake collects the
 * bones and bodies, and Start makes the bodies kinematic. A fast fall or an outside call goes
 * through RagdollIn, which hands the body to physics; RagdollOut then waits for the hips to
 * settle, and GetUp moves the root under the body, records the pose and plays an animation.
 * LateUpdate mixes that pose out until the state is Animated again.
 */
#include "game/gameplay/player/CharacterRagdollSystem.h"

#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Ferrox::Runtime {

using engine::Quaternion;
using engine::Vector3;

// The anchor is read at construction, before any ragdoll run rewrites it, so it can serve as the
// value to return to. A null body leaves both references empty.
RigidbodyComponent::RigidbodyComponent(engine::Rigidbody* body) : rigidBody(body) {
  if (!body) return;
  joint = body->GetComponent<engine::CharacterJoint>();
  if (auto* j = joint.get()) connectedAnchorDefault = j->ConnectedAnchor();
}

// The animator's bone mapping wins; otherwise the first descendant with exactly this name is
// taken, and null means neither was found.
engine::Transform* CharacterRagdollSystem::Bone(engine::HumanBodyBones bone, const char* name) const {
  if (auto* a = animator.get())
    if (auto* t = a->GetBoneTransform(bone)) return t;
  // Rigs built from primitives name their bones as the humanoid does.
  for (auto* t : gameObject().GetComponentsInChildren<engine::Transform>(true))
    if (t->gameObject().Name() == name) return t;
  return nullptr;
}

void CharacterRagdollSystem::Awake() {
  animator = GetComponentInChildren<engine::Animator>(true);
  controller = GetComponent<IController>();
  hipsTransform = Bone(engine::HumanBodyBones::Hips, "Hips");
  if (auto* hips = hipsTransform.get())
    hipsTransformRigid = hips->gameObject().GetComponent<engine::Rigidbody>();
  // The root's own body is left out, so switching the ragdoll on or off does not change it.
  for (auto* body : gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
    if (&body->gameObject() != &gameObject()) rigidbodyComponents.emplace_back(body);
  for (auto* t : gameObject().GetComponentsInChildren<engine::Transform>())
    transformComponents.emplace_back(t);
}

void CharacterRagdollSystem::Start() {
  // At start the capsule stays as its owner set it: the player's is switched on by the level.
  ActivateRagdollParts(false, false);
}

// The controller and the ragdoll are opposites: activating the parts disables the controller, and
// deactivating them enables it, unless touchController is false.
void CharacterRagdollSystem::ActivateRagdollParts(bool activate, bool touchController) {
  if (touchController)
    if (auto* c = controller.get()) c->ControllerEnabled(!activate);
  for (auto& part : rigidbodyComponents) {
    engine::Rigidbody* body = part.GetRigidBody();
    if (!body) continue;
    // A body without its own collider may keep it on a child named after it, such as
    // Head_ColliderRotator for Head.
    engine::Collider* collider = body->GetComponent<engine::Collider>();
    if (!collider)
      if (auto* rotator = body->transform().Find(body->gameObject().Name() + "_ColliderRotator"))
        collider = rotator->gameObject().GetComponent<engine::Collider>();
    // Colliders are solid only while the ragdoll is active and act as triggers otherwise.
    if (collider) collider->SetIsTrigger(!activate);
    if (activate) {
      body->SetIsKinematic(false);
      if (auto* joint = part.GetJoint())
        StartRoutine(FixTransformAndEnableJoint(joint, part.GetConnectedAnchorDefault()));
    } else {
      body->SetIsKinematic(true);
    }
  }
}

// Eases a joint into its limits over kJointEaseTime, so that an animated pose outside them is not
// forced back in one step. The limits open to 177 degrees and close again while the anchor slides
// from its present place to the default. Halfway, a high twist limit of 20 stands at 98.5.
engine::Routine CharacterRagdollSystem::FixTransformAndEnableJoint(
    engine::Ref<engine::CharacterJoint> jointRef, Vector3 defaultAnchor) {
  engine::CharacterJoint* joint = jointRef.get();
  // The flag is off while an ease is running, so a second run on the same joint leaves here and
  // cannot record the widened limits as the real ones.
  if (!joint || !joint->AutoConfigureConnectedAnchor()) co_return;
  const float high = joint->HighTwistLimit(), low = joint->LowTwistLimit();
  const float swing1 = joint->Swing1Limit(), swing2 = joint->Swing2Limit();
  Vector3 start = defaultAnchor;
  if (auto* connected = joint->ConnectedBody())
    start = connected->transform().InverseTransformPoint(joint->transform().Position());
  joint->SetAutoConfigureConnectedAnchor(false);
  for (float t = 0; t < 1;) {
    // Each wait may outlive the joint, so the pointer is taken from the reference again.
    joint = jointRef.get();
    if (!joint) co_return;
    joint->SetConnectedAnchor(Vector3::Lerp(start, defaultAnchor, t));
    joint->SetHighTwistLimit(engine::Mathf::Lerp(177, high, t));
    joint->SetLowTwistLimit(engine::Mathf::Lerp(-177, low, t));
    joint->SetSwing1Limit(engine::Mathf::Lerp(177, swing1, t));
    joint->SetSwing2Limit(engine::Mathf::Lerp(177, swing2, t));
    t += engine::Time::DeltaTime() / kJointEaseTime;
    co_await engine::Wait::NextFrame();
  }
  if (!(joint = jointRef.get())) co_return;
  joint->SetConnectedAnchor(defaultAnchor);
  // The default anchor is held for one physics step before automatic anchoring and the exact
  // limits return.
  co_await engine::Wait::FixedStep();
  if (!(joint = jointRef.get())) co_return;
  joint->SetAutoConfigureConnectedAnchor(true);
  joint->SetHighTwistLimit(high);
  joint->SetLowTwistLimit(low);
  joint->SetSwing1Limit(swing1);
  joint->SetSwing2Limit(swing2);
}

void CharacterRagdollSystem::IsRagdolled(bool value) {
  if (value)
    RagdollIn();
  else
    RagdollOut();
}

// The bodies leave kinematic mode before they get a velocity, and each receives the controller's,
// so the fall carries on from the motion the character had.
void CharacterRagdollSystem::RagdollIn() {
  ActivateRagdollParts(true);
  if (auto* a = animator.get()) a->SetEnabled(false);
  ragdollState = RagdollState::Ragdolled;
  Vector3 velocity = controller.get() ? controller->GetVelocity() : Vector3::zero;
  for (auto& part : rigidbodyComponents)
    if (auto* body = part.GetRigidBody()) body->SetVelocity(velocity);
}

// Only a request: the body stays limp until FixedUpdate finds the hips still. In any state but
// Ragdolled it does nothing.
void CharacterRagdollSystem::RagdollOut() {
  if (ragdollState == RagdollState::Ragdolled) ragdollState = RagdollState::WaitStablePosition;
}

void CharacterRagdollSystem::FixedUpdate() {
  // Hips without a rigid body never pass this test, so the state then stays at waiting.
  if (ragdollState == RagdollState::WaitStablePosition) {
    auto* hips = hipsTransformRigid.get();
    if (hips && hips->Velocity().Magnitude() < kStillSpeed) GetUp();
  }
  // Falling at -12 m/s is below kFallSpeed, so the body goes limp and at once asks to get up; it
  // stands when the hips drop under 0.1 m/s.
  if (ragdollState == RagdollState::Animated && controller.get() &&
      controller->GetVelocity().y < kFallSpeed) {
    RagdollIn();
    RagdollOut();
  }
}

// Reports the first hit on a descendant, in the order the engine returns them. The root is skipped
// explicitly so that its own collider does not count as a body part, and a miss clears the hit.
bool CharacterRagdollSystem::Raycast(const engine::Ray& ray, engine::RaycastHit& hit, float distance) {
  for (const auto& h : engine::Physics::RaycastAll(ray, distance)) {
    if (!h.transform || h.transform == &transform()) continue;
    if (h.transform->IsChildOf(transform())) {
      hit = h;
      return true;
    }
  }
  hit = {};
  return false;
}

void CharacterRagdollSystem::AddExtraMove(const Vector3& move) {
  if (!IsRagdolled()) return;
  Vector3 change{move.x * AirSpeed / 100, 0, move.z * AirSpeed / 100};
  for (auto& part : rigidbodyComponents)
    if (auto* body = part.GetRigidBody()) body->AddForce(change, engine::ForceMode::VelocityChange);
}

// Returns the floor's height relative to the root, not a length: with the root at 2 and the floor
// at 0.5 it gives -1.5. The highest hit outside the character counts; with no hit, the hips' own
// height offset is used.
float CharacterRagdollSystem::DistanceToFloor() const {
  auto* hips = hipsTransform.get();
  if (!hips) return 0;
  float best = -std::numeric_limits<float>::infinity();
  for (const auto& h : engine::Physics::RaycastAll(hips->Position(), Vector3::down)) {
    if (h.transform && h.transform->IsChildOf(transform())) continue;
    best = std::max(best, h.point.y);
  }
  if (std::isinf(best)) return hips->Position().y - transform().Position().y;
  return best - transform().Position().y;
}

// Looks at the legs from above and turns them so that the left one points along +x; the sign of
// the right one's z then tells the side. Left (0,0,1) and right (1,0,0) turn the right leg to
// (0,0,-1), so the result is true. A missing bone gives false, which selects the belly animation.
bool CharacterRagdollSystem::CheckIfLieOnBack() const {
  auto* hips = hipsTransform.get();
  auto* left = Bone(engine::HumanBodyBones::LeftUpperLeg, "LeftHip");
  auto* right = Bone(engine::HumanBodyBones::RightUpperLeg, "RightHip");
  if (!hips || !left || !right) return false;
  Vector3 l = left->Position() - hips->Position();
  Vector3 r = right->Position() - hips->Position();
  l.y = 0;
  r.y = 0;
  Vector3 turned = Quaternion::FromToRotation(l, Vector3::right) * r;
  return turned.z < 0;
}

// The facing runs from head to hips on the back and from hips to head on the belly. If the two are
// almost exactly above each other, no direction can be taken and the present forward is kept.
Vector3 CharacterRagdollSystem::RagdollDirection(bool onBack) const {
  auto* hips = hipsTransform.get();
  auto* head = Bone(engine::HumanBodyBones::Head, "Head");
  if (!hips || !head) return transform().Forward();
  Vector3 d = onBack ? hips->Position() - head->Position() : head->Position() - hips->Position();
  d.y = 0;
  return d.SqrMagnitude() > 1e-8f ? d.Normalized() : transform().Forward();
}

void CharacterRagdollSystem::GetUp() {
  ragdollingEndTime = engine::Time::GameTime();
  if (auto* a = animator.get()) a->SetEnabled(true);
  ragdollState = RagdollState::BlendToAnim;
  storedHipsPositionPrivAnim = storedHipsPositionPrivBlend = Vector3::zero;
  auto* hips = hipsTransform.get();
  if (hips) {
    storedHipsPosition = hips->Position();
    Vector3 shift = hips->Position() - transform().Position();
    // Sideways the root follows the hips, but its height comes from the floor.
    shift.y = DistanceToFloor();
    // Move and turn the root alone: the hips (and so the pose) stay where the ragdoll left them.
    const Vector3 hipsPosition = hips->Position();
    const Quaternion hipsRotation = hips->Rotation();
    // Decided before the root moves, and used for both the facing and the choice of animation so
    // that they agree.
    const bool onBack = CheckIfLieOnBack();
    transform().SetPosition(transform().Position() + shift);
    transform().SetRotation(Quaternion::LookRotation(RagdollDirection(onBack)));
    hips->SetPositionAndRotation(hipsPosition, hipsRotation);
    // Recorded after the root has moved, since turning it changes the local pose of the hips
    // beneath it.
    for (auto& t : transformComponents)
      if (auto* tr = t.GetTransform()) {
        t.storedPosition = t.position = tr->LocalPosition();
        t.storedRotation = t.rotation = tr->LocalRotation();
      }
    lastGetUp = onBack ? animationGetUpFromBack : animationGetUpFromBelly;
    if (auto* a = animator.get()) a->Play(lastGetUp, 0, 0);
  }
  // Makes the bodies kinematic again, so physics does not work against the animation, and gives
  // control back to the controller.
  ActivateRagdollParts(false);
}

void CharacterRagdollSystem::LateUpdate() {
  if (ragdollState != RagdollState::BlendToAnim) return;
  // With the get-up starting at 10 s, t is 0.25 at 10.125 s and the ragdoll pose still weighs
  // 0.75.
  float t = engine::Mathf::InverseLerp(ragdollingEndTime, ragdollingEndTime + RAGDOLL_TO_MECANIM_BLEND_TIME,
                                       engine::Time::GameTime());
  float w = 1 - t;
  if (auto* hips = hipsTransform.get()) {
    // A position other than the one written last frame came from the animation and becomes the new
    // blend target. Otherwise the value is this method's own result, and blending toward it would
    // feed the mix back into itself.
    if (storedHipsPositionPrivBlend != hips->Position()) storedHipsPositionPrivAnim = hips->Position();
    storedHipsPositionPrivBlend =
        Vector3::Lerp(storedHipsPositionPrivAnim, storedHipsPosition, engine::Mathf::Clamp01(w));
    hips->SetPosition(storedHipsPositionPrivBlend);
  }
  for (auto& c : transformComponents) {
    auto* tr = c.GetTransform();
    if (!tr) continue;
    // The same test per bone: one that still holds the last written value was not animated since
    // and is left alone.
    if (!(tr->LocalRotation() == c.rotation)) {
      tr->SetLocalRotation(Quaternion::Slerp(tr->LocalRotation(), c.storedRotation, w));
      c.rotation = tr->LocalRotation();
    }
    if (tr->LocalPosition() != c.position) {
      tr->SetLocalPosition(Vector3::Slerp(tr->LocalPosition(), c.storedPosition, w));
      c.position = tr->LocalPosition();
    }
  }
  // Once the weight is practically zero the cycle is over, and FixedUpdate watches for fast falls
  // again.
  if (std::abs(w) < std::numeric_limits<float>::min()) ragdollState = RagdollState::Animated;
}

}  // namespace Ferrox::Runtime
