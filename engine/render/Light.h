#pragma once
// A directional light shining along its transform's forward axis. The renderer lights lit materials
// with the first enabled light of the current world.
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Light : public Behaviour {
 public:
  // The light the renderer uses, or null (then only the ambient colour lights the scene).
  static Light* Main();

  const Color& GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  float Intensity() const { return intensity; }
  void SetIntensity(float value) { intensity = Mathf::Max(value, 0.0f); }
  // The direction the light travels, in world space.
  Vector3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("intensity", intensity);
  }

 private:
  Color color{1.0f, 0.956f, 0.84f, 1};
  float intensity = 1;
};

}  // namespace engine
