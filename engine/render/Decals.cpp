#include "engine/render/Decals.h"

#include <cmath>

#include "engine/render/DefaultTextures.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
std::vector<Decals*>& Live() {
  static std::vector<Decals*> live;
  return live;
}
// Lifts a decal off its surface so depth tests keep it in front.
constexpr float kLift = 0.006f;
}  // namespace

Decals* Decals::Instance() {
  World* w = World::Current();
  if (!w) return nullptr;
  for (Decals* d : Live())
    if (d->gameObject().GetWorld() == w) return d;
  return GameObject::Create("Decals")->AddComponent<Decals>();
}

void Decals::OnEnable() {
  Renderer::OnEnable();
  Live().push_back(this);
}

void Decals::OnDisable() {
  Renderer::OnDisable();
  std::erase(Live(), this);
}

void Decals::SetMaxDecals(int value) {
  maxDecals = value < 1 ? 1 : value;
  if (static_cast<int>(decals.size()) > maxDecals) {
    // Keep the newest ones.
    std::vector<Decal> kept;
    for (int i = 0; i < maxDecals; ++i)
      kept.push_back(decals[(next + decals.size() - static_cast<size_t>(maxDecals) + static_cast<size_t>(i)) %
                            decals.size()]);
    decals = std::move(kept);
    next = 0;
  }
  if (next >= static_cast<size_t>(maxDecals)) next = 0;
}

int Decals::Spawn(const Vector3& point, const Vector3& normal, float size, const Color& color, float angle) {
  Vector3 n = normal.SqrMagnitude() > 1e-8f ? normal.Normalized() : Vector3::up;
  // Any two axes across the normal, then turned by the angle.
  Vector3 helper = std::fabs(n.y) < 0.95f ? Vector3::up : Vector3::forward;
  Vector3 u = Vector3::Cross(helper, n).Normalized();
  Vector3 v = Vector3::Cross(n, u);
  float a = angle * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
  Vector3 r = (u * c + v * s) * (size * 0.5f), up = (v * c - u * s) * (size * 0.5f);
  Vector3 at = point + n * kLift;
  Decal d{{at - r - up, at - r + up, at + r + up, at + r - up}, color, now};
  int slot;
  if (static_cast<int>(decals.size()) < maxDecals) {
    decals.push_back(d);
    slot = static_cast<int>(decals.size()) - 1;
  } else {
    slot = static_cast<int>(next);
    decals[next] = d;
    next = (next + 1) % decals.size();
  }
  return slot;
}

float Decals::Strength(const Decal& d) const {
  if (lifetime <= 0) return 1;
  double age = now - d.born;
  if (age <= lifetime) return 1;
  if (fadeTime <= 0) return 0;
  return Mathf::Clamp01(1.0f - static_cast<float>((age - lifetime) / fadeTime));
}

void Decals::Update() {
  now = Time::GameTimeAsDouble();
  if (lifetime <= 0 || decals.empty()) return;
  // Faded ones go; order is kept so the reuse slot stays the oldest.
  size_t before = decals.size();
  std::erase_if(decals, [this](const Decal& d) { return Strength(d) <= 0; });
  if (decals.size() != before) next = 0;
}

Bounds Decals::WorldBounds() const {
  if (decals.empty()) return {transform().Position(), {}};
  Vector3 lo = decals[0].corners[0], hi = lo;
  for (const Decal& d : decals)
    for (const Vector3& c : d.corners) {
      lo = Vector3::Min(lo, c);
      hi = Vector3::Max(hi, c);
    }
  return Bounds::FromMinMax(lo, hi);
}

void Decals::Collect(DrawList& list) const {
  if (decals.empty() || list.shadowPass) return;
  const Material* material = SharedMaterial();
  const Texture* texture = material->MainTexture() ? material->MainTexture() : DefaultTextures::BulletHole();
  size_t run = list.BeginQuads(texture, kQueue, WorldBounds().center, material->Additive());
  Color tint = material->GetColor();
  for (const Decal& d : decals) {
    Color c = d.color * tint;
    c.a *= Strength(d);
    if (c.a <= 0) continue;
    list.AddQuad(run, d.corners, c);
  }
}

}  // namespace engine
