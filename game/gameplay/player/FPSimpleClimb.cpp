/*
 * Moves the player along a ladder from trigger callbacks, with a climb going through two flags.
 * Entering a ladder sets canClimb, a stay then sets isClimbing at once or on the start key, and
 * leaving or jumping clears both. Presses reach the stay callback through latches filled by
 * PollInput. Initialize has to supply the player and character controller first, since without
 * them a stay moves nothing.
 */
#include "game/gameplay/player/FPSimpleClimb.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioSourceExtension.h"
#include "game/gameplay/player/FPCameraLook.h"
#include "game/gameplay/player/FootstepProperties.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/UInput.h"

namespace Ferrox::Runtime {

void FPSimpleClimb::Initialize(engine::Transform* playerTransform, FPCameraLook* look,
                               engine::CharacterController* cc, engine::AudioSource* source) {
  player = playerTransform;
  cameraLook = look;
  characterController = cc;
  audioSource = source;
  // Replaces any threshold set earlier, so a different one must be set after this call.
  downThreshold = -0.4f;
  wasPlaySoundSpeed = playSoundSpeed;
  isClimbing = false;
}

bool FPSimpleClimb::IsLadder(const engine::Collider& other) { return other.CompareTag(TNC::CLIMB); }

void FPSimpleClimb::PollInput() {
  jumpLatch.Poll(UInput::GetButtonDown(INC::JUMP));
  startKeyLatch.Poll(engine::Input::GetKeyDown(startClimbKey));
}

// Clearing canClimb as well keeps the next stay from restarting the climb; the ladder must be
// entered again.
void FPSimpleClimb::StopClimbing() {
  isClimbing = false;
  canClimb = false;
  wasPlaySoundSpeed = playSoundSpeed;
}

void FPSimpleClimb::OnTriggerEnter(engine::Collider& other) {
  if (IsLadder(other)) canClimb = true;
}

void FPSimpleClimb::OnTriggerStay(engine::Collider& other) {
  // Only the ladder moves the player: other triggers (pick-ups, zones) neither start nor move a climb.
  if (!IsLadder(other) || !canClimb) return;
  if (!isClimbing) {
    // Free style short-circuits, leaving the key latch unread.
    bool start = climbStart == ClimbStyle::Free || startKeyLatch.Consume();
    if (!start) return;
    isClimbing = true;
    laddeMaterial = other.SharedMaterial();
    // Drops an earlier jump press, which would otherwise end the climb at the bottom of this same
    // call.
    jumpLatch.Clear();
  }
  auto* cc = characterController.get();
  auto* p = player.get();
  if (!cc || !p) return;

  const float dt = engine::Time::DeltaTime();
  float v = UInput::GetAxis(INC::CHAR_VERTICAL);
  engine::Transform* camera = cameraLook ? cameraLook->GetCamera() : nullptr;
  float lookY = camera ? camera->Forward().y : 0.0f;
  // With v = 0.5, a look y of -0.2 climbs at +0.5 and one of -0.6 descends at -0.5; a negative v
  // descends wherever the camera points.
  verticalMove = {0, (lookY > downThreshold && v > 0 ? 1.0f : -1.0f) * std::abs(v), 0};
  if (freezLateralMove)
    lateralMove = engine::Vector3::zero;
  else
    lateralMove = p->TransformDirection({UInput::GetAxis(INC::CHAR_HORIZONTAL), 0, v});
  cc->Move((verticalMove + lateralMove) * (speed * dt));

  // Resting refills the countdown, so the first sound comes a full interval after movement
  // resumes.
  if (v != 0)
    PlayClimbSound(laddeMaterial);
  else
    wasPlaySoundSpeed = playSoundSpeed;

  if (jumpLatch.Consume()) StopClimbing();
}

void FPSimpleClimb::OnTriggerExit(engine::Collider& other) {
  if (!IsLadder(other)) return;
  // Leaving the ladder always ends the chance to climb it, climbing or not.
  StopClimbing();
}

void FPSimpleClimb::PlayClimbSound(engine::PhysicMaterial* material) {
  if (!climbStepProperties) return;
  wasPlaySoundSpeed -= engine::Time::DeltaTime();
  if (wasPlaySoundSpeed > 0) return;
  OVFramework::Framework::Audio::AudioSourceExtension::PlayOneShotExt(
      audioSource.get(), climbStepProperties->SoundFor(material));
  wasPlaySoundSpeed = playSoundSpeed;
}

}  // namespace Ferrox::Runtime
