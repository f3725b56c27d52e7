#pragma once
// A light. Directional: the sun, shining along the transform's forward axis; the renderer lights lit
// materials with the first enabled one of the current world, and it may cast a shadow map. Point: light
// from the object's position fading to nothing at `range` metres; up to eight of them (those nearest
// the camera) light a frame, per pixel (lamps, muzzle flashes, explosions).
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Soft };

template <class E>
struct EnumNames;
template <>
struct EnumNames<LightType> {
  static constexpr std::string_view names[] = {"Directional", "Point"};
};
template <>
struct EnumNames<LightShadows> {
  static constexpr std::string_view names[] = {"None", "Soft"};
};

class Light : public Behaviour {
 public:
  // The directional light the renderer uses, or null (then only the ambient colour lights the scene).
  static Light* Main();

  LightType Type() const { return type; }
  void SetType(LightType value) { type = value; }
  float Range() const { return range; }
  void SetRange(float value) { range = Mathf::Max(value, 0.01f); }
  // Directional lights only: whether the sun casts the shadow map.
  LightShadows Shadows() const { return shadows; }
  void SetShadows(LightShadows value) { shadows = value; }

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
    v("lightType", type);
    v("range", range);
    v("shadows", shadows);
  }

 private:
  LightType type = LightType::Directional;
  float range = 10;
  LightShadows shadows = LightShadows::Soft;
  Color color{1.0f, 0.956f, 0.84f, 1};
  float intensity = 1;
};

}  // namespace engine
