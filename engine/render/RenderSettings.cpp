/*
 * Keeps the global render settings in one State that every accessor reaches through S(), and
 * derives fog visibility from it. Getters return copies, so a change has to go through a setter.
 * Fog density and the numeric shadow settings are clamped when set; the other values are stored as
 * given. Nothing here locks, so callers on several threads must synchronise themselves.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

namespace engine {

namespace {
struct State {
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  bool fog = false;
  FogMode mode = FogMode::Exponential;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float density = 0.01f;
  float start = 0;
  float end = 300;
  Color skyTop{0.24f, 0.45f, 0.78f, 1};
  Color skyHorizon{0.70f, 0.78f, 0.86f, 1};
  Color skyGround{0.36f, 0.34f, 0.31f, 1};
  bool shadows = true;
  float shadowDistance = 40;
  float shadowStrength = 0.75f;
  int shadowResolution = 1024;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

Color RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& value) { S().ambient = value; }
bool RenderSettings::Fog() { return S().fog; }
void RenderSettings::SetFog(bool value) { S().fog = value; }
FogMode RenderSettings::GetFogMode() { return S().mode; }
void RenderSettings::SetFogMode(FogMode value) { S().mode = value; }
Color RenderSettings::FogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& value) { S().fogColor = value; }
float RenderSettings::FogDensity() { return S().density; }
void RenderSettings::SetFogDensity(float value) { S().density = value < 0 ? 0 : value; }
float RenderSettings::FogStartDistance() { return S().start; }
void RenderSettings::SetFogStartDistance(float value) { S().start = value; }
float RenderSettings::FogEndDistance() { return S().end; }
void RenderSettings::SetFogEndDistance(float value) { S().end = value; }
Color RenderSettings::SkyTopColor() { return S().skyTop; }
void RenderSettings::SetSkyTopColor(const Color& value) { S().skyTop = value; }
Color RenderSettings::SkyHorizonColor() { return S().skyHorizon; }
void RenderSettings::SetSkyHorizonColor(const Color& value) { S().skyHorizon = value; }
Color RenderSettings::SkyGroundColor() { return S().skyGround; }
void RenderSettings::SetSkyGroundColor(const Color& value) { S().skyGround = value; }
bool RenderSettings::Shadows() { return S().shadows; }
void RenderSettings::SetShadows(bool value) { S().shadows = value; }
float RenderSettings::ShadowDistance() { return S().shadowDistance; }
void RenderSettings::SetShadowDistance(float value) { S().shadowDistance = value < 1 ? 1 : value; }
float RenderSettings::ShadowStrength() { return S().shadowStrength; }
void RenderSettings::SetShadowStrength(float value) {
  S().shadowStrength = value < 0 ? 0 : (value > 1 ? 1 : value);
}
int RenderSettings::ShadowResolution() { return S().shadowResolution; }
// Clamps to 256..4096 without rounding to a power of two: 100 becomes 256, while 1000 stays 1000.
void RenderSettings::SetShadowResolution(int value) {
  S().shadowResolution = value < 256 ? 256 : (value > 4096 ? 4096 : value);
}
// Replaces the whole state, so the shadow switch and resolution, which RenderEnvironment::Apply
// leaves alone, also return to their defaults.
void RenderSettings::Reset() { S() = State{}; }

// Returns 1 for no fog down to 0 for fully fogged. With density 0.01, depth 100 gives exp(-1),
// about 0.37; linear fog from 0 to 300 gives 0.75 at depth 75.
float RenderSettings::FogVisibility(float depth) {
  const State& s = S();
  if (!s.fog) return 1;
  float f;
  // When the end is not beyond the start, linear fog becomes a hard step at the end distance,
  // which avoids dividing by zero.
  if (s.mode == FogMode::Linear)
    f = s.end > s.start ? (s.end - depth) / (s.end - s.start) : (depth < s.end ? 1.0f : 0.0f);
  else
    f = std::exp(-s.density * depth);
  // Linear fog leaves the range outside its span: from 100 to 300, depth 50 gives 1.25 and depth
  // 350 gives -0.25.
  return f < 0 ? 0 : (f > 1 ? 1 : f);
}

}  // namespace engine
