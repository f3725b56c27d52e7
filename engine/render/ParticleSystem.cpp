#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DefaultTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play() {
  if (playing && emitting) return;
  playing = true;
  emitting = true;
  cycleTime = 0;
  emitDebt = 0;
  burstPending = true;
}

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
  if (static_cast<int>(particles.size()) >= maxParticles) return;
  const Transform& t = transform();
  // A direction inside the cone: tilt from forward by an angle uniform over the cap's area.
  float cosMax = std::cos(coneAngle * Mathf::Deg2Rad);
  float cosTheta = Mathf::Lerp(1.0f, cosMax, random.Value01());
  float sinTheta = std::sqrt(Mathf::Max(0.0f, 1 - cosTheta * cosTheta));
  float phi = random.RangeFloat(0, 2 * Mathf::PI);
  Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  Particle p;
  p.position = t.Position();
  p.velocity = t.Rotation() * local * startSpeed;
  p.color = startColor;
  p.size = startSize;
  p.lifetime = startLifetime;
  particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the living first, so new particles start at the emitter this step.
  Vector3 gravity{0, kGravity * gravityModifier, 0};
  for (auto& p : particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting) {
    if (burstPending) {
      burstPending = false;
      Emit(burstCount);
    }
    float remaining = dt;
    while (emitting && remaining > 0) {
      float step = Mathf::Min(remaining, duration - cycleTime);
      emitDebt += emissionRate * step;
      int count = static_cast<int>(emitDebt);
      emitDebt -= static_cast<float>(count);
      Emit(count);
      cycleTime += step;
      remaining -= step;
      if (cycleTime >= duration - 1e-6f) {
        if (looping) {
          cycleTime = 0;
          Emit(burstCount);
        } else {
          cycleTime = duration;
          emitting = false;
        }
      }
    }
  }
  if (playing && !emitting && particles.empty()) playing = false;
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles.empty()) return {transform().Position(), {}};
  Vector3 lo = particles[0].position, hi = lo;
  float size = 0;
  for (const auto& p : particles) {
    lo = Vector3::Min(lo, p.position);
    hi = Vector3::Max(hi, p.position);
    size = Mathf::Max(size, p.size);
  }
  Vector3 pad = Vector3::one * (size * 0.5f);
  return Bounds::FromMinMax(lo - pad, hi + pad);
}

void ParticleSystem::Collect(DrawList& list) const {
  if (particles.empty()) return;
  const Material* material = SharedMaterial();
  const Texture* texture = material->MainTexture() ? material->MainTexture() : DefaultTextures::ParticleDot();
  size_t run =
      list.BeginQuads(texture,
                      material->RenderQueue() < Material::kTransparentQueue ? Material::kTransparentQueue
                                                                            : material->RenderQueue(),
                      WorldBounds().center);
  for (const auto& p : particles) {
    Vector3 r = list.cameraRight * (p.size * 0.5f), u = list.cameraUp * (p.size * 0.5f);
    Vector3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
    list.AddQuad(run, corners, p.color * material->GetColor());
  }
}

}  // namespace engine
