/*
 * Copies a scene component's stored look into the shared RenderSettings, one setter per field, so
 * limits such as the floor on fog density are applied there; the shadow switch and shadow
 * resolution stay untouched.
 */
#include "engine/render/RenderEnvironment.h"

namespace engine {

void RenderEnvironment::Apply() const {
  RenderSettings::SetAmbientLight(ambientLight);
  RenderSettings::SetFog(fog);
  RenderSettings::SetFogMode(fogMode);
  RenderSettings::SetFogColor(fogColor);
  RenderSettings::SetFogDensity(fogDensity);
  RenderSettings::SetFogStartDistance(fogStart);
  RenderSettings::SetFogEndDistance(fogEnd);
  RenderSettings::SetSkyTopColor(skyTop);
  RenderSettings::SetSkyHorizonColor(skyHorizon);
  RenderSettings::SetSkyGroundColor(skyGround);
  RenderSettings::SetShadowDistance(shadowDistance);
  RenderSettings::SetShadowStrength(shadowStrength);
}

}  // namespace engine
