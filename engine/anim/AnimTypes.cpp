/*
 * Ties each animation type to the name that JSON data loads it by; changing a string breaks data
 * using it.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/scene/TypeRegistration.h"

namespace engine {

void RegisterAnimTypes() {
  RegisterType<Animator>("Animator");
  RegisterType<AnimatorController>("AnimatorController");
  RegisterType<AnimationClip>("AnimationClip");
  RegisterType<LimbIK>("LimbIK");
  RegisterType<AimIK>("AimIK");
}

}  // namespace engine
