#pragma once
// Particles: emitted from the object's position (or a sphere around it) into a cone around its forward
// axis, moved by their speed, gravity and drag in world space, drawn as camera-facing billboards (or
// streaks along their velocity) tinted by their colour; colour and size can change over their life.
// Alpha-blended or additive; bursts at set times of the cycle. Simulated in Update with the scaled delta
// time, so it runs headless as well. Presets give the game's effects their look.
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/base/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// Looks for the effects the weapons and the level use; None keeps the fields as set.
enum class ParticlePreset { None, MuzzleFlash, Smoke, Sparks, Dust, Blood, Explosion };
// What a finished system (not looping, last particle gone) does with its object.
enum class ParticleStopAction { None, Disable, Destroy };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ParticlePreset> {
  static constexpr std::string_view names[] = {"None", "MuzzleFlash", "Smoke",    "Sparks",
                                               "Dust", "Blood",       "Explosion"};
};
template <>
struct EnumNames<ParticleStopAction> {
  static constexpr std::string_view names[] = {"None", "Disable", "Destroy"};
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
  }
};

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
    float rotation = 0;  // radians, of the billboard about the view axis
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

  // Ranges: when the max is above the start value, each particle picks uniformly between them.
  float StartSpeedMax() const { return startSpeedMax; }
  void SetStartSpeedMax(float value) { startSpeedMax = value; }
  float StartSizeMax() const { return startSizeMax; }
  void SetStartSizeMax(float value) { startSizeMax = value; }
  float StartLifetimeMax() const { return startLifetimeMax; }
  void SetStartLifetimeMax(float value) { startLifetimeMax = value; }
  bool RandomRotation() const { return randomRotation; }
  void SetRandomRotation(bool value) { randomRotation = value; }
  // Multiplies the start colour over the life (0..1); no keys: white.
  Gradient& ColorOverLifetime() { return colorOverLifetime; }
  // Multiplies the start size over the life (0..1); no keys: 1.
  AnimationCurve& SizeOverLifetime() { return sizeOverLifetime; }
  std::vector<ParticleBurst>& Bursts() { return bursts; }
  // Share of the velocity lost per second (air resistance on smoke and debris).
  float Drag() const { return drag; }
  void SetDrag(float value) { drag = Mathf::Max(value, 0.0f); }
  // Particles start anywhere inside a sphere of this radius (0: at the object).
  float ShapeRadius() const { return shapeRadius; }
  void SetShapeRadius(float value) { shapeRadius = Mathf::Max(value, 0.0f); }
  bool Additive() const { return additive; }
  void SetAdditive(bool value) { additive = value; }
  // Above 0, particles are drawn as streaks this many seconds of their velocity long (sparks).
  float Stretch() const { return stretch; }
  void SetStretch(float value) { stretch = Mathf::Max(value, 0.0f); }
  ParticleStopAction StopAction() const { return stopAction; }
  void SetStopAction(ParticleStopAction value) { stopAction = value; }
  ParticlePreset Preset() const { return preset; }
  // Sets the look fields of the effect (emission, speeds, sizes, colours, lifetimes, blending); the
  // looping, play-on-awake and stop-action fields stay as they are.
  void ApplyPreset(ParticlePreset value);

  // Colour and size of a particle as drawn now (its life's curves applied).
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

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
    v("startSpeedMax", startSpeedMax);
    v("startSizeMax", startSizeMax);
    v("startLifetimeMax", startLifetimeMax);
    v("randomRotation", randomRotation);
    v("colorOverLifetime", colorOverLifetime);
    v("sizeOverLifetime", sizeOverLifetime);
    v("bursts", bursts);
    v("drag", drag);
    v("shapeRadius", shapeRadius);
    v("additive", additive);
    v("stretch", stretch);
    v("stopAction", stopAction);
    v("preset", preset);
  }

 private:
  void EmitOne();
  void EmitBursts(float from, float to);
  void Finished();
  void ApplyPresetUnderFields();
  bool SubtreeAlive() const;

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
  float startSpeedMax = 0;
  float startSizeMax = 0;
  float startLifetimeMax = 0;
  bool randomRotation = false;
  Gradient colorOverLifetime;
  AnimationCurve sizeOverLifetime;
  std::vector<ParticleBurst> bursts;
  float drag = 0;
  float shapeRadius = 0;
  bool additive = false;
  float stretch = 0;
  ParticleStopAction stopAction = ParticleStopAction::None;
  ParticlePreset preset = ParticlePreset::None;
  bool smokeTexture = false;
  bool stopPending = false;  // finished, waiting for the systems below it  // presets of soft puffs draw the
                             // smoke texture when the material has none

  std::vector<Particle> particles;
  Random random{12345};
  bool playing = false;
  bool emitting = false;
  float cycleTime = 0;
  float emitDebt = 0;  // fractional particles owed by the emission rate
  bool burstPending = false;
};

}  // namespace engine
