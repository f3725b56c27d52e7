/*
 * Moves a character between animation, ragdoll physics and a blend back to animation. The public
 * requests only store their data and set a flag; LateUpdate then applies them in the order hit,
 * full ragdoll, blend and pushes, and runs the update of the current state. A light hit is a short
 * flinch with the knees pinned, a heavy one a full fall that ends in getting up. The states share
 * the parts list, where a part's position is its number. Initialize must succeed first, and the
 * two subclasses complete it with their anchors.
 */
#include "game/gameplay/ai/RagdollManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "game/gameplay/ai/SoldierHitZone.h"

namespace OVFramework::Framework::RagdollSystem {

using engine::Quaternion;
using engine::Vector3;

namespace {
bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// ---- requests ----

void RagdollManager::startHitReaction(std::vector<int> hit_parts, const Vector3& forceVelocity,
                                      bool ignoreHitInterval) {
  // One hit is held at a time: a second call before the next LateUpdate replaces the first.
  hitParts = std::move(hit_parts);
  hitVelocity = forceVelocity;
  ignoreInterval = ignoreHitInterval;
  pendingHit = true;
}

void RagdollManager::startRagdoll(std::vector<int> hit_parts, std::optional<Vector3> hitForce,
                                  std::optional<Vector3> overallHitForce, bool ignoreHitInverval) {
  // Restarts the count towards eventTime, even for a body that is already down.
  ragdollTime = 0;
  hitWhileGettingUp = false;
  hitParts = std::move(hit_parts);
  ragdollHitForce = hitForce;
  overallVelocity = overallHitForce;
  ignoreInterval = ignoreHitInverval;
  pendingRagdoll = true;
}

void RagdollManager::blendToMecanim() {
  for (auto& p : parts) p.extraForce = {};
  pendingBlend = true;
}

BodyPartInfo* RagdollManager::getBodyPartInfo(int part) {
  if (part < 0 || part >= static_cast<int>(parts.size())) return nullptr;
  return &parts[static_cast<size_t>(part)];
}

// Pushes add up until the next LateUpdate, which applies the sum once and clears it.
void RagdollManager::AddPush(int part, const Vector3& impulse) {
  if (auto* p = getBodyPartInfo(part)) p->pendingPush = p->pendingPush + impulse;
}

// Ends the GettingUpAnim state, which BlendUpdate enters and does not leave by itself. The state
// is already Animated when the callbacks run, so they may ask for a new reaction.
void RagdollManager::OnGetUp() {
  gettingUp = false;
  if (auto* a = animator.get()) {
    a->SetUpdateMode(animatorMode);
    a->SetApplyRootMotion(animatorWasRootMotion);
  }
  currentState = RagdollState::Animated;
  hitWhileGettingUp = false;
  if (OnGetUpFunc) OnGetUpFunc();
  if (LastEvent) LastEvent();
}

std::vector<int> RagdollManager::HeldAnchors() const {
  std::vector<int> held;
  for (int a : anchors)
    if (a < static_cast<int>(parts.size()) && parts[static_cast<size_t>(a)].anchorLocked) held.push_back(a);
  return held;
}

void RagdollManager::ClearRequest() {
  hitParts.clear();
  hitVelocity = {};
  ragdollHitForce.reset();
  overallVelocity.reset();
  ignoreInterval = false;
}

// ---- initialisation ----

void RagdollManager::Start() { Initialize(); }

bool RagdollManager::Initialize() {
  // One attempt only: a rig that failed is not tried again, and a good one does not get its joints
  // built twice.
  if (initTried) return isInitialized;
  initTried = true;
  return initialize();
}

// The shared half of the set-up. The subclasses call it first, then choose anchors, make joints
// and set isInitialized.
bool RagdollManager::initialize() {
  activeLayer = engine::LayerMask::NameToLayer(activeColLayerName);
  inactiveLayer = engine::LayerMask::NameToLayer(inactiveColLayerName);
  bool layersOk = true;
  for (auto& [layer, name] :
       {std::pair{activeLayer, activeColLayerName}, {inactiveLayer, inactiveColLayerName}})
    if (layer < 0) {
      engine::Log::Write(engine::LogLevel::Error, "Cannot find " + name + " layer. Does it exist.");
      layersOk = false;
    }
  // A missing layer would put the bones on layer -1: stop here instead.
  if (!layersOk) return false;
  animator.Reset(GetComponent<engine::Animator>());
  if (!animator || RagdollBones.empty()) {
    if (!animator)
      engine::Log::Write(engine::LogLevel::Error, "object cannot be null.");
    else
      engine::Log::Write(engine::LogLevel::Error, "Ragdoll bones not found");
    return false;
  }
  parts.clear();
  bool complete = true;
  for (auto& boneRef : RagdollBones) {
    BodyPartInfo info;
    auto* bone = boneRef.get();
    // A missing bone does not stop the loop, but it marks the rig incomplete, and the whole rig is
    // refused afterwards.
    if (!bone) {
      complete = false;
      parts.push_back(info);
      continue;
    }
    info.transform.Reset(bone);
    info.orig_parent.Reset(bone->Parent());
    auto* rb = bone->GetComponent<engine::Rigidbody>();
    if (!rb && Simulation()) {
      // Rigs are authored without bodies, which cost a step each while they only follow the animation.
      rb = bone->gameObject().AddComponent<engine::Rigidbody>();
      rb->SetMass(3);
      // Kinematic and without gravity, the body follows the animated bone until _enableRagdoll
      // releases it.
      rb->SetIsKinematic(true);
      rb->SetUseGravity(false);
    }
    info.rigidBody.Reset(rb);
    for (auto* c : bone->gameObject().GetComponents<engine::Collider>()) info.colliders.emplace_back(c);
    if (auto* zone = bone->GetComponent<SoldierAI::SoldierHitZone>()) info.index = zone->BodyPartIndex();
    // Each part needs a collider; a rigid body is required only where physics is simulated.
    if (info.colliders.empty() || (Simulation() && !rb)) complete = false;
    parts.push_back(std::move(info));
  }
  if (!complete) {
    engine::Log::Write(engine::LogLevel::Error, "ragdoll is incomplete or missing");
    // Emptied so that getBodyPartInfo returns null for every part of a refused rig.
    parts.clear();
    return false;
  }
  initialLocalPositions.clear();
  initialLocalRotations.clear();
  for (auto& p : parts) {
    // The rest pose, relative to the authored parents, so it must be taken before ReparentBones
    // moves anything. BlendUpdate uses it.
    initialLocalPositions.push_back(p.transform->LocalPosition());
    initialLocalRotations.push_back(p.transform->LocalRotation());
  }
  // Both settings are changed during the blend and restored from here by BlendUpdate and OnGetUp.
  animatorMode = animator->UpdateMode();
  animatorWasRootMotion = animator->ApplyRootMotion();
  root = parts[0].transform;
  // Starts as if the interval had already passed, so a timed gate accepts the first hit.
  timeSinceHit = hitTimeInterval;
  return true;
}

void RagdollManager::MakeJoints() {
  // Removes the joints of an earlier call, leaving those that were authored on the bones.
  for (auto& j : madeJoints)
    if (auto* joint = j.get()) engine::DestroyImmediate(joint);
  madeJoints.clear();
  if (!Simulation()) return;
  // Each part hangs from the nearest part above it; the root part hangs from nothing.
  for (size_t i = 1; i < parts.size(); ++i) {
    auto* bone = parts[i].transform.get();
    engine::Rigidbody* above = nullptr;
    // Climbs past bones that are not parts, such as a helper bone between two limbs, until it
    // meets one that has a body.
    for (auto* t = bone->Parent(); t && !above; t = t->Parent())
      for (auto& p : parts)
        if (p.transform.get() == t) above = p.rigidBody.get();
    if (!above) above = parts[0].rigidBody.get();
    // A bone that already has a joint keeps it.
    if (!above || bone->GetComponent<engine::Joint>()) continue;
    auto* joint = bone->gameObject().AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(above);
    madeJoints.emplace_back(joint);
  }
}

bool RagdollManagerHum::initialize() {
  if (!RagdollManager::initialize()) return false;
  // Created aligned with the character and then hung under the root bone, so its axes later tell
  // how the body lies, whatever axes the bone itself uses.
  auto* o = engine::GameObject::Create("OrientTransform");
  o->transform().SetPositionAndRotation(root->Position(), transform().Rotation());
  o->transform().SetParent(root.get(), true);
  orient.Reset(&o->transform());
  anchors = {static_cast<int>(BodyParts::LeftKnee), static_cast<int>(BodyParts::RightKnee)};
  // A rig with fewer parts loses the knee numbers it does not have, because HoldAnchors and
  // ReleaseAnchors index parts without checking.
  anchors.erase(std::remove_if(anchors.begin(), anchors.end(),
                               [&](int a) { return a >= static_cast<int>(parts.size()); }),
                anchors.end());
  MakeJoints();
  isInitialized = true;
  _disableRagdoll(false);
  return true;
}

bool RagdollManagerGen::initialize() {
  if (!RagdollManager::initialize()) return false;
  // A generic rig names its knees through its hit zones' part indices.
  anchors.clear();
  // Anchors store the position in parts, not the zone's index: if part 4 has the zone index of the
  // left knee, 4 is added.
  for (size_t i = 0; i < parts.size(); ++i) {
    int index = parts[i].index;
    if (index >= 0 && index < static_cast<int>(BodyParts::BODY_PART_COUNT))
      parts[i].bodyPart = static_cast<BodyParts>(index);
    if (parts[i].bodyPart == BodyParts::LeftKnee || parts[i].bodyPart == BodyParts::RightKnee)
      anchors.push_back(static_cast<int>(i));
  }
  MakeJoints();
  isInitialized = true;
  _disableRagdoll(false);
  return true;
}

// ---- physics on and off ----

void RagdollManager::_enableRagdoll(bool gravity) {
  // Does nothing when physics is already on, so a flinch that turns into a fall keeps its bodies
  // as they are; pinned ones are freed by ReleaseAnchors.
  if (physicsOn) return;
  for (auto& p : parts) {
    for (auto& c : p.colliders)
      if (auto* col = c.get()) col->SetIsTrigger(false);
    if (auto* rb = p.rigidBody.get(); rb && Simulation()) {
      rb->SetUseGravity(gravity);
      rb->SetIsKinematic(false);
    }
    if (auto* t = p.transform.get()) t->gameObject().SetLayer(activeLayer);
  }
  blendTimer = 0;
  physicsOn = true;
}

// With false the colliders stay solid and only the bodies and layers go back.
void RagdollManager::_disableRagdoll(bool makeCollidersTrigger) {
  if (!physicsOn) return;
  for (auto& p : parts) {
    if (makeCollidersTrigger)
      for (auto& c : p.colliders)
        if (auto* col = c.get()) col->SetIsTrigger(true);
    if (auto* rb = p.rigidBody.get()) {
      rb->SetUseGravity(false);
      rb->SetIsKinematic(true);
    }
    if (auto* t = p.transform.get()) t->gameObject().SetLayer(inactiveLayer);
  }
  physicsOn = false;
}

void RagdollManager::SetPartVelocity(int part, const Vector3& v) {
  auto* p = getBodyPartInfo(part);
  if (!p) return;
  p->customVelocity = v;
  // A kinematic body is skipped, so a pinned anchor takes no velocity; the value is still stored
  // in customVelocity.
  if (auto* rb = p->rigidBody.get(); rb && Simulation() && !rb->IsKinematic()) rb->SetVelocity(v);
}

// Puts every part except the root directly under the character, so that one bone's motion does not
// drag its children along, or returns each to its authored parent.
void RagdollManager::ReparentBones(bool toSelf) {
  for (size_t i = 1; i < parts.size(); ++i) {
    auto* t = parts[i].transform.get();
    if (!t) continue;
    if (toSelf)
      t->SetParent(&transform(), true);
    else if (auto* parent = parts[i].orig_parent.get())
      t->SetParent(parent, true);
  }
}

void RagdollManager::HoldAnchors(const std::vector<int>& hit) {
  for (int h : hit)
    for (int a : anchors) {
      // The hit part itself stays free: a hit on the left knee pins only the right one, a hit on
      // the chest pins both.
      if (a == h) continue;
      auto& p = parts[static_cast<size_t>(a)];
      if (p.anchorLocked) continue;
      // Held where it stands; without configurable joints both forms pin the part kinematically.
      p.anchorLocked = true;
      if (auto* t = p.transform.get()) p.anchorPosition = t->Position();
      if (auto* rb = p.rigidBody.get()) rb->SetIsKinematic(true);
    }
}

void RagdollManager::ReleaseAnchors() {
  for (int a : anchors) {
    auto& p = parts[static_cast<size_t>(a)];
    if (!p.anchorLocked) continue;
    p.anchorLocked = false;
    // Bodies are freed only while physics is on. _startTransition relies on this: it turns physics
    // off first, so released anchors stay kinematic for the blend.
    if (auto* rb = p.rigidBody.get(); rb && physicsOn && Simulation()) rb->SetIsKinematic(false);
  }
}

// ---- the late-update state machine ----

void RagdollManager::LateUpdate() {
  if (!isInitialized) {
    pendingHit = pendingRagdoll = pendingBlend = false;
    return;
  }
  const float dt = engine::Time::DeltaTime();
  // Decided once per frame, before the timer advances. Modes without a case below accept each hit,
  // and ignoreInterval gets past the gate in DoHitReaction.
  acceptHitNow = true;
  switch (hitInterval) {
    case HitIntervals::OnBlend:
      acceptHitNow = currentState != RagdollState::Ragdoll;
      break;
    case HitIntervals::OnGettingUp:
      acceptHitNow = currentState == RagdollState::GettingUpAnim || currentState == RagdollState::Animated;
      break;
    case HitIntervals::OnAnimated:
      acceptHitNow = currentState == RagdollState::Animated;
      break;
    case HitIntervals::Timed:
      acceptHitNow = timeSinceHit >= hitTimeInterval;
      break;
    default:
      break;
  }
  timeSinceHit += dt;
  if (pendingHit) {
    DoHitReaction();
    pendingHit = false;
  }
  // Runs after the hit and clears pendingBlend, so a blend requested in the same frame as a fall
  // is dropped.
  if (pendingRagdoll) {
    DoFullRagdoll();
    pendingRagdoll = false;
  }
  if (pendingBlend) {
    // Cleared before the call, so a request made from the OnStartTransition callback survives to
    // the next frame.
    pendingBlend = false;
    _startTransition();
  }
  for (auto& p : parts) {
    if (p.pendingPush.SqrMagnitude() == 0) continue;
    auto* rb = p.rigidBody.get();
    if (rb && physicsOn && Simulation() && !rb->IsKinematic()) {
      // A bullet nudges a limp body; it never launches it.
      Vector3 change = p.pendingPush / std::max(0.1f, rb->Mass());
      rb->AddForce(Vector3::ClampMagnitude(change, 5), engine::ForceMode::VelocityChange);
    }
    // Cleared even when no body could take it, so pushes do not pile up while the character is
    // animated.
    p.pendingPush = {};
  }
  if (currentState == RagdollState::Ragdoll)
    RagdollUpdate(dt);
  else if (currentState == RagdollState::Blend)
    BlendUpdate(dt);
}

// Turns a stored hit into one of four results: ignored as too soon or too weak, a flinch, a full
// fall, or new velocities for a body that is already limp.
void RagdollManager::DoHitReaction() {
  if (!acceptHitNow && !ignoreInterval) {
    ClearRequest();
    return;
  }
  // Out-of-range parts (an unset zone index) are dropped rather than indexed.
  std::erase_if(hitParts, [&](int p) { return p < 0 || p >= static_cast<int>(parts.size()); });
  if (hitParts.empty()) {
    ClearRequest();
    return;
  }
  // Brings the blend up to this frame, so the reaction starts from the blended pose. This may also
  // finish the blend and change the state tested below.
  if (currentState == RagdollState::Blend) BlendUpdate(engine::Time::DeltaTime());
  const Vector3 v = hitVelocity;
  if (currentState != RagdollState::Ragdoll) {
    // Resistance weakens the flinch: 6 m/s against a resistance of 3 gives 2 m/s, and a result
    // below 1 is ignored. The tolerance test further down uses the full velocity.
    const Vector3 flinch = v / std::max(1.0f, hitResistance);
    if (flinch.Magnitude() < 1) {
      ClearRequest();
      return;
    }
    // gettingUp stays set from a fall until OnGetUp. Remembering it here keeps the transition
    // after this flinch from calling GetUp a second time.
    hitWhileGettingUp = gettingUp;
    fullRagdoll = false;
    if (auto* a = animator.get()) a->SetEnabled(false);
    currentState = RagdollState::Ragdoll;
    flinchTimer = 0;
    timeSinceHit = 0;
    // False for a rig without anchors; otherwise the loop would leave it true and each accepted
    // hit would be a fall.
    bool everyAnchor = !anchors.empty();
    for (int a : anchors) everyAnchor &= Contains(hitParts, a);
    if (everyAnchor) {
      ragdollTime = 0;
      ragdollHitForce = v;
      DoFullRagdoll();
      return;
    }
    // Too strong for a flinch. At 8 m/s the whole body gets 4 and the hit parts 8, because
    // DoFullRagdoll sets the hit parts last.
    if (v.Magnitude() > hitReactionTolerance) {
      ragdollTime = 0;
      ragdollHitForce = v;
      overallVelocity = v * 0.5f;
      DoFullRagdoll();
      return;
    }
    if (!useJoints) ReparentBones(true);
    // Harder hits last longer: 6 m/s with a modifier of 12 gives 0.5 s. The lower bound prevents a
    // division by zero.
    flinchLength = v.Magnitude() / std::max(1e-3f, hitReactionTimeModifier);
    flinching = true;
    _enableRagdoll(true);
    HoldAnchors(hitParts);
    // Run by RagdollUpdate when the flinch time is up. It asks for the blend, which LateUpdate
    // starts on the next frame.
    internalOnHit = [this] {
      internalOnHit = nullptr;
      getUpAllowed = false;
      blendToMecanim();
    };
    for (int h : hitParts) SetPartVelocity(h, flinch);
  } else {
    if (overallVelocity)
      for (int i = 0; i < static_cast<int>(parts.size()); ++i) SetPartVelocity(i, *overallVelocity);
    for (int h : hitParts) SetPartVelocity(h, v);
  }
  ClearRequest();
  if (OnHit) OnHit();
}

// Drops the body completely. LateUpdate calls it for a ragdoll request, and DoHitReaction for a
// hit that is too strong or takes every anchor.
void RagdollManager::DoFullRagdoll() {
  std::erase_if(hitParts, [&](int p) { return p < 0 || p >= static_cast<int>(parts.size()); });
  _enableRagdoll(true);
  hitWhileGettingUp = false;
  if (auto* a = animator.get()) a->SetEnabled(false);
  currentState = RagdollState::Ragdoll;
  fullRagdoll = true;
  timeSinceHit = 0;
  pendingBlend = false;
  // Cancels a flinch in progress; otherwise its end callback would blend the fallen body back
  // early.
  if (flinching) {
    flinching = false;
    internalOnHit = nullptr;
    ReleaseAnchors();
    if (!useJoints) ReparentBones(false);
  }
  ReleaseAnchors();
  if (!useJoints) ReparentBones(true);
  // The overall velocity goes to all parts first, and the hit parts then overwrite theirs.
  if (overallVelocity)
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) SetPartVelocity(i, *overallVelocity);
  if (ragdollHitForce)
    for (int h : hitParts) SetPartVelocity(h, *ragdollHitForce);
  ClearRequest();
  // Set at the fall, not when the body rises: it tells _startTransition to call GetUp and
  // BlendUpdate to finish in GettingUpAnim.
  gettingUp = true;
  if (OnHit) OnHit();
}

void RagdollManager::RagdollUpdate(float dt) {
  bool called = false;
  if (flinching) {
    flinchTimer += dt;
    // A held anchor stays where it was caught.
    for (int a : anchors) {
      auto& p = parts[static_cast<size_t>(a)];
      if (p.anchorLocked)
        if (auto* t = p.transform.get()) t->SetPosition(p.anchorPosition);
    }
    if (flinchTimer >= flinchLength) {
      flinching = false;
      if (internalOnHit) {
        // Runs a copy, because the callback clears internalOnHit and would otherwise destroy
        // itself while running.
        auto end = internalOnHit;
        end();
        called = true;
      }
    }
  } else {
    ragdollTime += dt;
    // Called again on every frame after eventTime while the body stays limp, so the handler must
    // cope with repeated calls.
    if (ragdollTime >= eventTime && OnTimeEnd) {
      OnTimeEnd();
      called = true;
    }
  }
  // A callback may just have asked for a blend, so no extra force is added in that frame.
  if (called || !Simulation()) return;
  for (auto& p : parts)
    if (auto* rb = p.rigidBody.get(); rb && !rb->IsKinematic() && p.extraForce.SqrMagnitude() > 0)
      rb->AddForce(p.extraForce, engine::ForceMode::VelocityChange);
}

// Starts the way back to animation, and only from the limp state. Physics goes off before the
// bones return to their parents, so bodies no longer move them.
void RagdollManager::_startTransition() {
  if (currentState != RagdollState::Ragdoll) return;
  _disableRagdoll(false);
  ReleaseAnchors();
  if (!useJoints) ReparentBones(false);
  for (auto& p : parts)
    if (auto* t = p.transform.get()) {
      // Stored in world space, so the blend still starts where the body lay after GetUp has moved
      // the character.
      p.transitionPosition = t->Position();
      p.transitionRotation = t->Rotation();
    }
  blendTimer = 0;
  if (auto* a = animator.get()) {
    a->SetEnabled(true);
    a->SetUpdateMode(engine::AnimatorUpdateMode::Normal);
    a->SetApplyRootMotion(true);
  }
  currentState = RagdollState::Blend;
  if (gettingUp && !hitWhileGettingUp) GetUp();
  // Reset here, so the ban set at the end of a flinch covers one transition only.
  getUpAllowed = true;
  if (OnStartTransition) OnStartTransition();
}

Vector3 RagdollManager::Landing(const Vector3& from) const {
  // Leaves out both bone layers, so the ray does not stop on the character's own parts. With no
  // ground within 20 m the starting point is returned.
  int mask = ~0;
  if (activeLayer >= 0) mask &= ~(1 << activeLayer);
  if (inactiveLayer >= 0) mask &= ~(1 << inactiveLayer);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(from + Vector3::up * 0.01f, Vector3::down, hit, 20, mask,
                               engine::QueryTriggerInteraction::Ignore))
    return hit.point;
  return from;
}

void RagdollManager::GetUp() {
  if (auto* a = animator.get()) a->SetApplyRootMotion(false);
  // Physics moved the bones and not the character, so the character is brought to the ground under
  // its root bone.
  if (auto* r = root.get()) transform().SetPosition(Landing(r->Position()));
}

void RagdollManagerHum::_startTransition() { RagdollManager::_startTransition(); }

void RagdollManagerHum::GetUp() {
  auto* a = animator.get();
  if (a) a->SetApplyRootMotion(false);
  auto* o = orient.get();
  if (!o) return;
  // Measured before the character turns, since the helper hangs from the root bone and may move
  // with it.
  const Vector3 landing = Landing(o->Position());
  if (getUpAllowed && enableGetUpAnimation && a) {
    // Face down when the body's front points at the ground.
    bool front = o->Forward().y > 0;
    Vector3 facing = o->Up() * (front ? -1.0f : 1.0f);
    // Flattened to keep the character upright. A direction with almost no horizontal part is
    // ignored and the old rotation stays.
    facing.y = 0;
    if (facing.SqrMagnitude() > 1e-6f) transform().SetRotation(Quaternion::LookRotation(facing.Normalized()));
    if (a->Controller())
      a->CrossFadeInFixedTime(front ? nameOfGetUpFromFrontState : nameOfGetUpFromBackState, 0, 0);
  }
  transform().SetPosition(landing);
}

void RagdollManager::BlendUpdate(float dt) {
  blendTimer += dt;
  // Runs from 0 to 1: 0.1 s into a blend of 0.4 s gives 0.25. A blend time of 0 jumps straight to
  // the target.
  const float t = blendTime > 0 ? std::min(1.0f, blendTimer / blendTime) : 1.0f;
  // The pose to blend into: the animation's, where an animator drives the bones; else the rest pose.
  auto* a = animator.get();
  const bool animated = a && a->Controller() && a->Enabled();
  for (size_t i = 0; i < parts.size(); ++i) {
    auto* bone = parts[i].transform.get();
    if (!bone) continue;
    auto* parent = bone->Parent();
    const Quaternion parentRotation = parent ? parent->Rotation() : Quaternion::identity;
    const Quaternion target = animated ? bone->Rotation() : parentRotation * initialLocalRotations[i];
    // Only the root is blended in world space, from where the body lay. The other parts ease back
    // to their rest offsets from their parents.
    if (i == 0) {
      const Vector3 rootTarget = animated ? bone->Position()
                                 : parent ? parent->TransformPoint(initialLocalPositions[0])
                                          : initialLocalPositions[0];
      bone->SetPosition(Vector3::Lerp(parts[i].transitionPosition, rootTarget, t));
    } else {
      bone->SetLocalPosition(Vector3::Lerp(bone->LocalPosition(), initialLocalPositions[i], t));
    }
    bone->SetRotation(Quaternion::Slerp(parts[i].transitionRotation, target, t));
  }
  if (blendTimer < blendTime) return;
  if (a) {
    a->SetUpdateMode(animatorMode);
    a->SetApplyRootMotion(animatorWasRootMotion);
  }
  // After a fall the state waits for OnGetUp; after a flinch the character is animated again at
  // once.
  if (gettingUp) {
    currentState = RagdollState::GettingUpAnim;
  } else {
    if (LastEvent) LastEvent();
    currentState = RagdollState::Animated;
    hitWhileGettingUp = false;
  }
  if (OnBlendEnd) OnBlendEnd();
}

}  // namespace OVFramework::Framework::RagdollSystem
