/*
 * Each shake event carries its own clock and noise position. Every LateUpdate advances the events,
 * sums their noise by target, writes the result to the local transform and drops the finished
 * ones. The presets build the properties that AddShakeEvent turns into events, and Instance
 * creates the component when none is registered.
 */
#include "game/gameplay/player/ShakeCamera.h"

#include <functional>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Ferrox::Runtime {

using engine::Vector3;

namespace {
// Each step depends on the seed so far, so the same values in another order normally give another
// hash.
size_t Mix(size_t seed, size_t v) { return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }
}  // namespace

bool ShakeCamera::ShakeProperties::operator==(const ShakeProperties& o) const {
  if (target != o.target || amplitude != o.amplitude || frequency != o.frequency || duration != o.duration)
    return false;
  // Curves are compared key by key, tangents included, with exact float equality.
  const auto& a = blendOverLifetime.Keys();
  const auto& b = o.blendOverLifetime.Keys();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].time != b[i].time || a[i].value != b[i].value || a[i].inTangent != b[i].inTangent ||
        a[i].outTangent != b[i].outTangent)
      return false;
  return true;
}

// Key tangents are left out. Equal properties still hash equally, and those that differ only in
// tangents collide and are told apart by the comparison.
size_t ShakeCamera::ShakeProperties::Hash() const {
  std::hash<float> h;
  size_t seed = std::hash<int>()(static_cast<int>(target));
  seed = Mix(seed, h(amplitude));
  seed = Mix(seed, h(frequency));
  seed = Mix(seed, h(duration));
  for (const auto& k : blendOverLifetime.Keys()) seed = Mix(Mix(seed, h(k.time)), h(k.value));
  return seed;
}

ShakeCamera::ShakeEvent::ShakeEvent(const ShakeProperties& properties)
    : duration(properties.duration), timeRemaining(properties.duration), data(properties) {
  // Random starting points keep shakes begun together from moving in step.
  noiseOffset = {engine::Random::Range(0.0f, 32.0f), engine::Random::Range(0.0f, 32.0f),
                 engine::Random::Range(0.0f, 32.0f)};
}

void ShakeCamera::ShakeEvent::Update() {
  const float dt = engine::Time::DeltaTime();
  timeRemaining -= dt;
  // Returns before the division by duration below.
  if (duration <= 0) {
    noise = Vector3::zero;
    return;
  }
  // Frequency is the speed through the noise: at 5 over 0.5 s the offset travels 2.5 units.
  noiseOffset += Vector3::one * (dt * data.frequency);
  noise = {engine::Mathf::PerlinNoise(noiseOffset.x, 0), engine::Mathf::PerlinNoise(noiseOffset.y, 1),
           engine::Mathf::PerlinNoise(noiseOffset.z, 2)};
  // The curve is read at the elapsed share of the lifetime: with 0.4 s left of 0.5 s that is 0.2,
  // the peak of ShakeCurve. An empty curve means full strength throughout.
  float blend = data.blendOverLifetime.Length() > 0
                    ? data.blendOverLifetime.Evaluate(1 - timeRemaining / duration)
                    : 1.0f;
  // Perlin values lie around 0.5, so subtracting it lets the shake go both ways. An amplitude of
  // 0.1 gives about 0.05 to either side at full blend.
  noise = (noise - Vector3{0.5f, 0.5f, 0.5f}) * (data.amplitude * blend);
}

ShakeCamera* ShakeCamera::Instance() {
  if (auto* existing = Singleton<ShakeCamera>::Instance()) return existing;
  auto* go = engine::GameObject::Create("[Singleton] - ShakeCamera");
  auto* created = go->AddComponent<ShakeCamera>();
  SetInstance(created);
  return created;
}

void ShakeCamera::Awake() {
  if (!IsDuplicateOfRegistered()) SetInstance(this);
  // Taken once as the rest position; while events run, the local position is rebuilt from it,
  // which overwrites moves made by other code.
  originalPosition = transform().LocalPosition();
}

void ShakeCamera::AddShakeEvent(const ShakeProperties& properties) { shakeEvents.emplace_back(properties); }

// Copies the event as it is, with its remaining time and noise offset, whereas the other overload
// starts a fresh one.
void ShakeCamera::AddShakeEvent(const ShakeEvent& shakeEvent) { shakeEvents.push_back(shakeEvent); }

void ShakeCamera::LateUpdate() {
  if (shakeEvents.empty()) return;
  Vector3 position = originalPosition;
  Vector3 euler = transform().LocalEulerAngles();
  // Runs backwards so that an erase shifts only events already handled. The noise is added before
  // the erase, because the reference is invalid afterwards.
  for (int i = static_cast<int>(shakeEvents.size()) - 1; i >= 0; --i) {
    ShakeEvent& e = shakeEvents[static_cast<size_t>(i)];
    e.Update();
    if (e.GetTarget() == ShakeEvent::Target::Position)
      position += e.GetNoise();
    else
      euler += e.GetNoise();
    if (!e.IsAlive()) shakeEvents.erase(shakeEvents.begin() + i);
    transform().SetLocalPosition(position);
    transform().SetLocalEulerAngles(euler);
  }
}

engine::AnimationCurve ShakeCamera::ShakeCurve() {
  return engine::AnimationCurve({{0.0f, 0.0f, 0, 12.566371f}, {0.2f, 1.0f, 0, 0}, {1.0f, 0.0f, 0, 0}});
}

namespace {
// Hits and explosions share everything but the amplitude: a position shake of half a second that
// fades out along ShakeCurve.
ShakeCamera::ShakeProperties Preset(float amplitude) {
  ShakeCamera::ShakeProperties p;
  p.target = ShakeTarget::Position;
  p.amplitude = amplitude;
  p.frequency = 5;
  p.duration = 0.5f;
  p.blendOverLifetime = ShakeCamera::ShakeCurve();
  return p;
}
}  // namespace

ShakeCamera::ShakeProperties ShakeCamera::HitShakeProperties() { return Preset(0.1f); }
ShakeCamera::ShakeProperties ShakeCamera::ExplosionShakeProperties() { return Preset(0.5f); }
ShakeCamera::ShakeProperties ShakeCamera::ExplosionShakeProperties(float radius, float distance,
                                                                   float minAmplitude, float maxAmplitude) {
  // Strength falls in a straight line with distance: radius 10 and distance 4 give 6 / 10 = 0.6,
  // which is then held between the two limits. At the edge of the radius the share is 0, so the
  // minimum applies if it is above 0.
  float amplitude = engine::Mathf::InverseLerp(0, radius, radius - distance);
  return Preset(engine::Mathf::Clamp(amplitude, minAmplitude, maxAmplitude));
}

}  // namespace Ferrox::Runtime
