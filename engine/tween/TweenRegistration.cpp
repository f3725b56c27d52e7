/*
 * Enters the five concrete tween components in the type registry, each under its class name; a new
 * component type needs its own line in RegisterTweenTypes.
 */
#include "engine/tween/TweenRegistration.h"

#include "engine/scene/TypeRegistration.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"

namespace engine {

void RegisterTweenTypes() {
  RegisterType<TweenPosition>("TweenPosition");
  RegisterType<TweenScale>("TweenScale");
  RegisterType<TweenRotation>("TweenRotation");
  RegisterType<TweenAlpha>("TweenAlpha");
  RegisterType<TweenColor>("TweenColor");
}

}  // namespace engine
