#pragma once
// Marks laid flat on surfaces: bullet holes, blood, scorch marks. One component a scene holds all of
// them and draws them in one batch after the opaque world; it keeps at most MaxDecals, reusing the
// oldest when full, and may let them fade after a while. Decals stay where they were put (world space).
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class Decals : public Renderer {
 public:
  static constexpr int kQueue = 2500;  // after opaque surfaces, before transparent ones

  Decals() { SetCastShadows(false); }

  // The current world's decals, made (an object "Decals" in the active scene) when there are none.
  static Decals* Instance();

  // Lays a square mark of `size` metres at `point` facing along `normal`, turned by `angle` degrees
  // about the normal; returns its slot. The texture comes from the material (a bullet hole without one).
  int Spawn(const Vector3& point, const Vector3& normal, float size, const Color& color = Color::white,
            float angle = 0);
  void Clear() {
    decals.clear();
    next = 0;
  }
  int Count() const { return static_cast<int>(decals.size()); }

  int MaxDecals() const { return maxDecals; }
  void SetMaxDecals(int value);
  // Seconds a decal shows at full strength (0: until reused), then over FadeTime it fades and goes.
  float Lifetime() const { return lifetime; }
  void SetLifetime(float value) { lifetime = Mathf::Max(value, 0.0f); }
  float FadeTime() const { return fadeTime; }
  void SetFadeTime(float value) { fadeTime = Mathf::Max(value, 0.0f); }

  struct Decal {
    Vector3 corners[4];
    Color color;
    double born = 0;  // game time
  };
  const std::vector<Decal>& All() const { return decals; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  Bounds WorldBounds() const override;
  void Collect(DrawList& list) const override;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("maxDecals", maxDecals);
    v("lifetime", lifetime);
    v("fadeTime", fadeTime);
  }

 private:
  float Strength(const Decal& d) const;

  int maxDecals = 96;
  float lifetime = 0;
  float fadeTime = 2;
  std::vector<Decal> decals;
  size_t next = 0;  // the slot reused next once full
  double now = 0;
};

}  // namespace engine
