#pragma once
// Simple particles: emitted from the object's position into a cone around its forward axis, moved by
// their speed and gravity in world space, drawn as camera-facing billboards tinted by their colour.
// Simulated in Update with the scaled delta time, so it runs headless as well.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  ParticleSystem() { SetCastShadows(false); }
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
  };

  // Starts (or restarts after Stop) emitting from the beginning of a cycle; its burst comes with the next
  // step.
  void Play();
  // Stops emitting; living particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles.clear(); }
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  // Advances the simulation (Update calls it with Time::DeltaTime()).
  void Simulate(float deltaTime);

  // Playing from Play() until Stop(), or until a non-looping system's cycle ended and its last particle died.
  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return emitting; }
  // Emitting or with particles still alive.
  bool IsAlive() const { return emitting || !particles.empty(); }
  int ParticleCount() const { return static_cast<int>(particles.size()); }
  const std::vector<Particle>& Particles() const { return particles; }
  // Seconds into the current cycle.
  float CycleTime() const { return cycleTime; }

  float Duration() const { return duration; }
  void SetDuration(float value) { duration = Mathf::Max(value, 0.05f); }
  bool Looping() const { return looping; }
  void SetLooping(bool value) { looping = value; }
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }
  int BurstCount() const { return burstCount; }
  void SetBurstCount(int value) { burstCount = value < 0 ? 0 : value; }
  float EmissionRate() const { return emissionRate; }  // particles per second
  void SetEmissionRate(float value) { emissionRate = Mathf::Max(value, 0.0f); }
  float StartSpeed() const { return startSpeed; }
  void SetStartSpeed(float value) { startSpeed = value; }
  float StartSize() const { return startSize; }
  void SetStartSize(float value) { startSize = Mathf::Max(value, 0.0f); }
  const Color& StartColor() const { return startColor; }
  void SetStartColor(const Color& value) { startColor = value; }
  float StartLifetime() const { return startLifetime; }
  void SetStartLifetime(float value) { startLifetime = Mathf::Max(value, 1e-3f); }
  // Multiplies world gravity (0, -9.81, 0).
  float GravityModifier() const { return gravityModifier; }
  void SetGravityModifier(float value) { gravityModifier = value; }
  // Half-angle of the emission cone in degrees (0: straight along forward, 180: every direction).
  float ConeAngle() const { return coneAngle; }
  void SetConeAngle(float value) { coneAngle = Mathf::Clamp(value, 0.0f, 180.0f); }
  int MaxParticles() const { return maxParticles; }
  void SetMaxParticles(int value) { maxParticles = value < 0 ? 0 : value; }
  void SetSeed(int seed) { random.Reseed(seed); }

  void Awake() override;
  void Update() override;
  Bounds WorldBounds() const override;
  void Collect(DrawList& list) const override;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("burstCount", burstCount);
    v("emissionRate", emissionRate);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("startLifetime", startLifetime);
    v("gravityModifier", gravityModifier);
    v("coneAngle", coneAngle);
    v("maxParticles", maxParticles);
  }

 private:
  void EmitOne();

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  int burstCount = 0;
  float emissionRate = 10;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white;
  float startLifetime = 5;
  float gravityModifier = 0;
  float coneAngle = 25;
  int maxParticles = 1000;

  std::vector<Particle> particles;
  Random random{12345};
  bool playing = false;
  bool emitting = false;
  float cycleTime = 0;
  float emitDebt = 0;  // fractional particles owed by the emission rate
  bool burstPending = false;
};

}  // namespace engine
