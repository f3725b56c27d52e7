/*
 * Keeps the surface settings as plain values; the setters store what they get, with no range check
 * and no notice to colliders. To blend two surfaces, a caller picks one mode with Stronger and
 * hands it with both values to Combine.
 */
#pragma once
// Friction and bounce of a surface, shared by colliders (compared by identity). Loaded from
// ".asset" files: {"type": "PhysicMaterial", "dynamicFriction": 0.4, "bounciness": 0.2}.
#include <string_view>

#include "engine/scene/Asset.h"
#include "engine/scene/FieldJson.h"

namespace engine {

// The order carries meaning: Stronger compares the enumerators by value, and EnumNames lists its
// strings in the same order, so a change here has to be repeated there.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumNames<PhysicMaterialCombine> {
  static constexpr std::string_view names[] = {"Average", "Minimum", "Multiply", "Maximum"};
};

class PhysicMaterial : public DataAsset {
 public:
  float DynamicFriction() const { return dynamicFriction; }
  void SetDynamicFriction(float value) { dynamicFriction = value; }
  float StaticFriction() const { return staticFriction; }
  void SetStaticFriction(float value) { staticFriction = value; }
  float Bounciness() const { return bounciness; }
  void SetBounciness(float value) { bounciness = value; }
  PhysicMaterialCombine FrictionCombine() const { return frictionCombine; }
  void SetFrictionCombine(PhysicMaterialCombine value) { frictionCombine = value; }
  PhysicMaterialCombine BounceCombine() const { return bounceCombine; }
  void SetBounceCombine(PhysicMaterialCombine value) { bounceCombine = value; }

  // Of two combine modes the later one in the enumeration wins (Maximum over Multiply, ...).
  static float Combine(float a, float b, PhysicMaterialCombine mode);
  // Average (0) against Multiply (2) gives Multiply, whichever argument comes first.
  static PhysicMaterialCombine Stronger(PhysicMaterialCombine a, PhysicMaterialCombine b) {
    return a > b ? a : b;
  }

  // These strings are the keys of the asset file, so renaming one stops existing files from
  // matching it.
  template <class V>
  void Fields(V& v) {
    v("dynamicFriction", dynamicFriction);
    v("staticFriction", staticFriction);
    v("bounciness", bounciness);
    v("frictionCombine", frictionCombine);
    v("bounceCombine", bounceCombine);
  }

 private:
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace engine
