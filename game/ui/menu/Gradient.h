/*
 * Holds the settings of a mesh effect that tints vertices, and makes them available to the engine.
 * Fields passes the axis, blend mode, offset and colour keys to a visitor, and ModifyMesh reads
 * the same four values when it rewrites the vertex colours. The setters only store their value;
 * the mesh changes the next time ModifyMesh runs.
 */
#pragma once
// A colour gradient across a UI graphic, blended into its corner colours.
#include <string_view>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/ui/BaseMeshEffect.h"

namespace Talvor::UI::Menus {

class Gradient : public engine::BaseMeshEffect {
 public:
  enum class TypeGradient { Horizontal = 0, Vertical = 1 };
  enum class Blend { Override = 0, Add = 1, Multiply = 2 };

  Gradient();

  TypeGradient GradientType() const { return _gradientType; }
  void SetGradientType(TypeGradient value) { _gradientType = value; }
  Blend BlendMode() const { return _blendMode; }
  void SetBlendMode(Blend value) { _blendMode = value; }
  float Offset() const { return _offset; }
  void SetOffset(float value) { _offset = value; }
  const engine::Gradient& EffectGradient() const { return _effectGradient; }
  void SetEffectGradient(const engine::Gradient& value) { _effectGradient = value; }

  void ModifyMesh(std::vector<engine::UIVertex>& stream) override;
  engine::Color BlendColor(const engine::Color& colorA, const engine::Color& colorB) const;

  template <class V>
  void Fields(V& v) {
    v("_gradientType", _gradientType);
    v("_blendMode", _blendMode);
    v("_offset", _offset);
    v("_effectGradient", _effectGradient);
  }

 private:
  TypeGradient _gradientType = TypeGradient::Horizontal;
  Blend _blendMode = Blend::Multiply;
  // Subtracted from the 0 to 1 position, so a positive value moves the colours towards higher
  // coordinates.
  float _offset = 0;
  engine::Gradient _effectGradient;
};

}  // namespace Talvor::UI::Menus

template <>
struct engine::EnumNames<Talvor::UI::Menus::Gradient::TypeGradient> {
  // Listed in the order of the enumerator values, 0 first; a new enumerator needs its name at the
  // same position.
  static constexpr std::string_view names[] = {"Horizontal", "Vertical"};
};
template <>
struct engine::EnumNames<Talvor::UI::Menus::Gradient::Blend> {
  static constexpr std::string_view names[] = {"Override", "Add", "Multiply"};
};
