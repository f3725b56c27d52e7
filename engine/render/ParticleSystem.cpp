/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Awake fills unwritten
 * fields from the preset and may call Play, which just raises flags; Simulate, run by Update, then
 * moves the living particles, emits new ones and detects the end of the effect. Emission by rate,
 * by burst count and by timed bursts ends in EmitOne, which adds to the particle list. Collect and
 * WorldBounds read that list without changing it, deriving each particle's size from its age.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DefaultTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleSystem::Awake() {
  if (preset != ParticlePreset::None) ApplyPresetUnderFields();
  if (playOnAwake) Play();
}

void ParticleSystem::ApplyPresetUnderFields() {
  // Fields a prefab wrote (those no longer at their defaults) win over the preset's.
  static const ParticleSystem* defaults = new ParticleSystem();
  ParticleSystem look;
  look.ApplyPreset(preset);
// A field explicitly written with its default value can't be told from an untouched one, so it
// takes the preset's value as well.
#define VARDOSK_KEEP(f) \
  if (f == defaults->f) f = look.f;
  VARDOSK_KEEP(duration)
  VARDOSK_KEEP(burstCount)
  VARDOSK_KEEP(emissionRate)
  VARDOSK_KEEP(startSpeed)
  VARDOSK_KEEP(startSpeedMax)
  VARDOSK_KEEP(startSize)
  VARDOSK_KEEP(startSizeMax)
  VARDOSK_KEEP(startColor)
  VARDOSK_KEEP(startLifetime)
  VARDOSK_KEEP(startLifetimeMax)
  VARDOSK_KEEP(gravityModifier)
  VARDOSK_KEEP(coneAngle)
  VARDOSK_KEEP(randomRotation)
  VARDOSK_KEEP(drag)
  VARDOSK_KEEP(shapeRadius)
  VARDOSK_KEEP(additive)
  VARDOSK_KEEP(stretch)
#undef VARDOSK_KEEP
  if (colorOverLifetime.ColorKeys().empty() && colorOverLifetime.AlphaKeys().empty())
    colorOverLifetime = look.colorOverLifetime;
  if (sizeOverLifetime.Length() == 0) sizeOverLifetime = look.sizeOverLifetime;
  if (bursts.empty()) bursts = look.bursts;
  if (!SharedMaterial()->MainTexture()) smokeTexture = look.smokeTexture;
}

// Simulate reports the end once, as it clears playing first. If child systems were still alive
// then, stopPending makes this check retry each frame until they are done.
void ParticleSystem::Update() {
  Simulate(Time::DeltaTime());
  if (stopPending && !IsAlive()) Finished();
}

// Restarts the cycle when emission has run out, even if old particles are still alive; those stay
// in the list. The opening burst waits for the next Simulate.
void ParticleSystem::Play() {
  if (playing && emitting) return;
  playing = true;
  emitting = true;
  cycleTime = 0;
  emitDebt = 0;
  burstPending = true;
}

// Without clear, living particles go on ageing in Simulate until they expire. With playing false,
// the end check there no longer calls Finished.
void ParticleSystem::Stop(bool clear) {
  playing = false;
  emitting = false;
  burstPending = false;
  if (clear) particles.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap new particles are dropped, not queued: Simulate has already taken them off
  // emitDebt.
  if (static_cast<int>(particles.size()) >= maxParticles) return;
  const Transform& t = transform();
  // A direction inside the cone: tilt from forward by an angle uniform over the cap's area.
  float cosMax = std::cos(coneAngle * Mathf::Deg2Rad);
  // Area on a sphere grows evenly with the cosine, so a uniform cosine gives a uniform spread.
  // With coneAngle 60, cosMax is 0.5 and a draw of 0.5 gives 0.75, a tilt of about 41 degrees; at
  // 180 the cosine spans 1 to -1, the whole sphere.
  float cosTheta = Mathf::Lerp(1.0f, cosMax, random.Value01());
  float sinTheta = std::sqrt(Mathf::Max(0.0f, 1 - cosTheta * cosTheta));
  float phi = random.RangeFloat(0, 2 * Mathf::PI);
  Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  auto pick = [&](float lo, float hi) { return hi > lo ? random.RangeFloat(lo, hi) : lo; };
  Particle p;
  Vector3 dir = t.Rotation() * local;
  p.position = t.Position();
  // The cube root evens out density by volume: a draw of 0.125 lands at half the radius, which
  // encloses an eighth of the volume. The offset follows dir, so particles start already spread
  // outward along their path.
  if (shapeRadius > 0) p.position += dir * (shapeRadius * std::cbrt(random.Value01()));
  p.velocity = dir * pick(startSpeed, startSpeedMax);
  p.color = startColor;
  p.size = pick(startSize, startSizeMax);
  // Age is divided by lifetime in ColorOf and SizeOf, so it must stay above zero.
  p.lifetime = Mathf::Max(pick(startLifetime, startLifetimeMax), 1e-3f);
  if (randomRotation) p.rotation = random.RangeFloat(0, 2 * Mathf::PI);
  particles.push_back(p);
}

// The window is half-open, so adjoining steps don't fire a burst on their shared edge twice.
// Simulate stretches the last window of a cycle by a second, so a burst timed at exactly duration
// still fires: from 0.4 with a 0.1 step and duration 0.5 it is [0.4, 1.5).
void ParticleSystem::EmitBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

bool ParticleSystem::SubtreeAlive() const {
  for (auto* other : gameObject().GetComponentsInChildren<ParticleSystem>())
    if (other != this && other->IsAlive()) return true;
  return false;
}

void ParticleSystem::Finished() {
  // An effect's object goes when every system in it is done (its smoke may outlive its flash).
  if (stopAction != ParticleStopAction::None && SubtreeAlive()) {
    stopPending = true;
    return;
  }
  stopPending = false;
  switch (stopAction) {
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      Destroy(&gameObject());
      break;
    case ParticleStopAction::None:
      break;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the living first, so new particles start at the emitter this step.
  Vector3 gravity{0, kGravity * gravityModifier, 0};
  // Exponential decay gives the same damping however time is sliced: with drag 3, one step of 0.1
  // s keeps about 0.74 of the speed, as do two of 0.05 s.
  float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (auto& p : particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting) {
    if (burstPending) {
      burstPending = false;
      Emit(burstCount);
      EmitBursts(-1, 1e-6f);
    }
    float remaining = dt;
    while (emitting && remaining > 0) {
      // A step stops at the cycle's end, so a long frame is split: looping with duration 0.5 from
      // cycleTime 0, a dt of 1.2 runs as 0.5, 0.5 and 0.2, each wrap firing the start bursts
      // again.
      float step = Mathf::Min(remaining, duration - cycleTime);
      // The fraction carries over, so low rates still emit: at 10 per second a 0.16 s step owes
      // 1.6, emits 1 and leaves 0.6 for the next.
      emitDebt += emissionRate * step;
      int count = static_cast<int>(emitDebt);
      emitDebt -= static_cast<float>(count);
      Emit(count);
      // Timed bursts after the cycle's start (those at 0 came with the start).
      EmitBursts(Mathf::Max(cycleTime, 1e-6f),
                 cycleTime + step + (cycleTime + step >= duration - 1e-6f ? 1 : 0));
      cycleTime += step;
      remaining -= step;
      if (cycleTime >= duration - 1e-6f) {
        if (looping) {
          cycleTime = 0;
          Emit(burstCount);
          EmitBursts(-1, 1e-6f);
        } else {
          cycleTime = duration;
          emitting = false;
        }
      }
    }
  }
  // Emission is over and the last particle has expired. Clearing playing first keeps this to one
  // call per run.
  if (playing && !emitting && particles.empty()) {
    playing = false;
    Finished();
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  float life = Mathf::Clamp01(p.age / p.lifetime);
  return p.color * colorOverLifetime.Evaluate(life);
}

// An empty curve leaves the starting size unchanged, and a curve dipping below zero counts as 0.
float ParticleSystem::SizeOf(const Particle& p) const {
  if (sizeOverLifetime.Length() == 0) return p.size;
  return p.size * Mathf::Max(sizeOverLifetime.Evaluate(Mathf::Clamp01(p.age / p.lifetime)), 0.0f);
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles.empty()) return {transform().Position(), {}};
  Vector3 lo = particles[0].position, hi = lo;
  float size = 0;
  for (const auto& p : particles) {
    lo = Vector3::Min(lo, p.position);
    hi = Vector3::Max(hi, p.position);
    // A streak drawn by Collect is size plus speed times stretch long, so half the largest such
    // length pads the box.
    size = Mathf::Max(size, SizeOf(p) + p.velocity.Magnitude() * stretch);
  }
  Vector3 pad = Vector3::one * (size * 0.5f);
  return Bounds::FromMinMax(lo - pad, hi + pad);
}

void ParticleSystem::Collect(DrawList& list) const {
  if (particles.empty() || list.shadowPass) return;
  const Material* material = SharedMaterial();
  const Texture* texture = material->MainTexture() ? material->MainTexture()
                           : smokeTexture          ? DefaultTextures::SmokePuff()
                                                   : DefaultTextures::ParticleDot();
  size_t run =
      list.BeginQuads(texture,
                      material->RenderQueue() < Material::kTransparentQueue ? Material::kTransparentQueue
                                                                            : material->RenderQueue(),
                      WorldBounds().center, additive || material->Additive());
  Color tint = material->GetColor();
  for (const auto& p : particles) {
    float half = SizeOf(p) * 0.5f;
    Vector3 r, u;
    // A particle that barely moves has no usable direction to stretch along, so it falls through
    // to the plain quad.
    if (stretch > 0 && p.velocity.SqrMagnitude() > 1e-6f) {
      // A streak along the velocity, as wide as the particle, turned to face the camera.
      Vector3 along = p.velocity * stretch;
      Vector3 across = Vector3::Cross(along, list.cameraPosition - p.position).Normalized() * half;
      u = along * 0.5f + along.Normalized() * half;
      r = across;
    } else if (p.rotation != 0) {
      float c = std::cos(p.rotation), s = std::sin(p.rotation);
      r = (list.cameraRight * c + list.cameraUp * s) * half;
      u = (list.cameraUp * c - list.cameraRight * s) * half;
    } else {
      r = list.cameraRight * half;
      u = list.cameraUp * half;
    }
    Vector3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
    list.AddQuad(run, corners, ColorOf(p) * tint);
  }
}

// Fields cleared before the switch are ones that some cases don't set, so an earlier preset's
// values don't linger there. None stops after that reset and keeps the rest. No preset emits by
// rate; their particles come from burstCount at the cycle's start.
void ParticleSystem::ApplyPreset(ParticlePreset value) {
  preset = value;
  auto fade = [this](Color from, Color to) {
    colorOverLifetime.SetKeys({{from, 0}, {to, 1}}, {{1, 0}, {1, 0.5f}, {0, 1}});
  };
  auto grow = [this](float to) { sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, to); };
  smokeTexture = false;
  emissionRate = 0;
  gravityModifier = 0;
  drag = 0;
  shapeRadius = 0;
  stretch = 0;
  randomRotation = false;
  bursts.clear();
  switch (value) {
    case ParticlePreset::None:
      return;
    case ParticlePreset::MuzzleFlash:
      duration = 0.1f;
      burstCount = 10;
      startLifetime = 0.04f, startLifetimeMax = 0.07f;
      startSpeed = 1, startSpeedMax = 4;
      coneAngle = 12;
      startSize = 0.12f, startSizeMax = 0.3f;
      startColor = {1, 0.85f, 0.5f, 1};
      additive = true;
      randomRotation = true;
      fade(Color::white, {1, 0.45f, 0.1f, 1});
      grow(1.6f);
      break;
    case ParticlePreset::Smoke:
      duration = 0.5f;
      burstCount = 6;
      startLifetime = 1.2f, startLifetimeMax = 2.2f;
      startSpeed = 0.3f, startSpeedMax = 0.9f;
      coneAngle = 30;
      startSize = 0.25f, startSizeMax = 0.5f;
      startColor = {0.6f, 0.6f, 0.6f, 0.45f};
      additive = false;
      drag = 1.5f;
      gravityModifier = -0.04f;
      randomRotation = true;
      colorOverLifetime.SetKeys({{Color::white, 0}, {Color::white, 1}}, {{0.8f, 0}, {1, 0.2f}, {0, 1}});
      grow(3.5f);
      smokeTexture = true;
      break;
    case ParticlePreset::Sparks:
      duration = 0.2f;
      burstCount = 14;
      startLifetime = 0.2f, startLifetimeMax = 0.45f;
      startSpeed = 4, startSpeedMax = 9;
      coneAngle = 35;
      startSize = 0.025f, startSizeMax = 0.045f;
      startColor = {1, 0.8f, 0.35f, 1};
      additive = true;
      // At the top speed of 9 this adds 0.225 to a spark's length, against a size of at most
      // 0.045.
      stretch = 0.025f;
      gravityModifier = 1;
      fade(Color::white, {1, 0.3f, 0.05f, 1});
      break;
    case ParticlePreset::Dust:
      duration = 0.3f;
      burstCount = 10;
      startLifetime = 0.5f, startLifetimeMax = 1.0f;
      startSpeed = 0.8f, startSpeedMax = 2.4f;
      coneAngle = 40;
      startSize = 0.12f, startSizeMax = 0.3f;
      startColor = {0.62f, 0.56f, 0.47f, 0.7f};
      additive = false;
      // After one second, the longest lifetime here, this leaves about 5% of the sideways speed.
      drag = 3;
      gravityModifier = 0.3f;
      randomRotation = true;
      colorOverLifetime.SetKeys({{Color::white, 0}, {Color::white, 1}}, {{1, 0}, {0, 1}});
      grow(2.5f);
      smokeTexture = true;
      break;
    case ParticlePreset::Blood:
      duration = 0.2f;
      burstCount = 14;
      startLifetime = 0.3f, startLifetimeMax = 0.6f;
      startSpeed = 1.5f, startSpeedMax = 4;
      coneAngle = 30;
      startSize = 0.05f, startSizeMax = 0.12f;
      startColor = {0.55f, 0.02f, 0.02f, 0.95f};
      additive = false;
      gravityModifier = 1.2f;
      colorOverLifetime.SetKeys({{Color::white, 0}, {Color::white, 1}}, {{1, 0}, {1, 0.6f}, {0, 1}});
      grow(1.5f);
      break;
    case ParticlePreset::Explosion:
      duration = 0.5f;
      burstCount = 45;
      startLifetime = 0.4f, startLifetimeMax = 0.9f;
      startSpeed = 3, startSpeedMax = 9;
      // Covers all directions, so with shapeRadius the burst starts as a ball of radius 0.3 flying
      // outward.
      coneAngle = 180;
      startSize = 0.8f, startSizeMax = 1.8f;
      startColor = Color::white;
      additive = true;
      drag = 3;
      shapeRadius = 0.3f;
      randomRotation = true;
      colorOverLifetime.SetKeys(
          {{{1, 0.95f, 0.7f, 1}, 0}, {{1, 0.55f, 0.15f, 1}, 0.35f}, {{0.5f, 0.08f, 0.02f, 1}, 1}},
          {{1, 0}, {1, 0.3f}, {0, 1}});
      grow(2.5f);
      smokeTexture = true;
      break;
  }
}

}  // namespace engine
