#pragma once
// Scene-wide lighting and fog, read by the renderer every frame. Reset() restores the defaults (no fog,
// a grey ambient light).
#include <string_view>

#include "engine/base/Color.h"

namespace engine {

// Linear fades from FogStartDistance to FogEndDistance; Exponential is 1 - exp(-density × depth).
enum class FogMode { Linear, Exponential };

template <class E>
struct EnumNames;
template <>
struct EnumNames<FogMode> {
  static constexpr std::string_view names[] = {"Linear", "Exponential"};
};

namespace RenderSettings {
Color AmbientLight();
void SetAmbientLight(const Color& value);
bool Fog();
void SetFog(bool value);
FogMode GetFogMode();
void SetFogMode(FogMode value);
Color FogColor();
void SetFogColor(const Color& value);
float FogDensity();
void SetFogDensity(float value);
float FogStartDistance();
void SetFogStartDistance(float value);
float FogEndDistance();
void SetFogEndDistance(float value);
// The sky cameras with Skybox clear flags draw: zenith, horizon and below-horizon colours.
Color SkyTopColor();
void SetSkyTopColor(const Color& value);
Color SkyHorizonColor();
void SetSkyHorizonColor(const Color& value);
Color SkyGroundColor();
void SetSkyGroundColor(const Color& value);
// The sun's shadow map: on or off (a quality setting), metres in front of the camera it covers, how dark
// shadowed surfaces get (0..1), texels along a side.
bool Shadows();
void SetShadows(bool value);
float ShadowDistance();
void SetShadowDistance(float value);
float ShadowStrength();
void SetShadowStrength(float value);
int ShadowResolution();
void SetShadowResolution(int value);
void Reset();
// The fog factor at a view depth: 1 = no fog, 0 = only fog (what the shaders compute).
float FogVisibility(float depth);
}  // namespace RenderSettings

}  // namespace engine
