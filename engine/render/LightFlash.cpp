/*
 * Drives the intensity and enabled state of the object's Light from a timer that Restart rewinds.
 */
#include "engine/render/LightFlash.h"

#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

void LightFlash::Restart() {
  elapsed = 0;
  if (auto* light = GetComponent<Light>()) {
    light->SetIntensity(intensity);
    light->SetEnabled(true);
  }
}

void LightFlash::Update() {
  auto* light = GetComponent<Light>();
  if (!light || !light->Enabled()) return;
  elapsed += Time::DeltaTime();
  // Returning here also keeps a zero duration out of the division below.
  if (elapsed >= duration) {
    light->SetEnabled(false);
    return;
  }
  // Quadratic fade: bright at once, gone smoothly.
  float k = 1 - elapsed / duration;
  // With intensity 3, halfway through k is 0.5 and the light gets 0.75.
  light->SetIntensity(intensity * k * k);
}

}  // namespace engine
