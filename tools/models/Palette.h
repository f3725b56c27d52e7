/*
 * Turns a few numbers into the MaterialSpec values that recipes hand to the builder. Matte and
 * Metal fix the finish and leave the colour open, and most named colours are thin calls to one of
 * them. Textured takes a finished spec and lays a texture and tint over it, so a recipe can start
 * from a named colour. The functions share no state and return by value, so a recipe may alter its
 * result freely.
 */
#pragma once
// The shared colours (linear RGB), so every model reads as one set.

#include "tools/models/GltfBuilder.h"

namespace vardosk::models::palette {

inline MaterialSpec Matte(const char* name, float r, float g, float b) {
  return {name, {r, g, b, 1.0f}, 0.0f, 0.85f};
}
inline MaterialSpec Metal(const char* name, float r, float g, float b, float roughness = 0.45f) {
  return {name, {r, g, b, 1.0f}, 0.8f, roughness};
}

// A shipped tileable texture under a tint (the texture's own colour times the tint).
inline MaterialSpec Textured(MaterialSpec m, const char* texture, float r, float g, float b) {
  // m is a copy. Its name and finish survive, but its colour is replaced, not multiplied, so a
  // base of 0, 0, 0 does no harm.
  m.texture = texture;
  m.color = {r, g, b, 1.0f};
  return m;
}

inline MaterialSpec Gunmetal() { return Metal("Gunmetal", 0.06f, 0.065f, 0.07f, 0.5f); }
inline MaterialSpec Steel() { return Metal("Steel", 0.42f, 0.43f, 0.45f, 0.35f); }
inline MaterialSpec Polymer() { return Matte("Polymer", 0.035f, 0.035f, 0.04f); }
inline MaterialSpec GunWood() { return Matte("GunWood", 0.28f, 0.12f, 0.05f); }
inline MaterialSpec Tan() { return Matte("Tan", 0.45f, 0.36f, 0.22f); }
inline MaterialSpec Olive() { return Matte("Olive", 0.16f, 0.2f, 0.09f); }
inline MaterialSpec Skin() { return Matte("Skin", 0.62f, 0.4f, 0.28f); }
inline MaterialSpec Glass() { return {"Glass", {0.1f, 0.25f, 0.3f, 1.0f}, 0.2f, 0.1f, {0.0f, 0.0f, 0.0f}}; }
inline MaterialSpec Crate() { return Matte("CrateWood", 0.42f, 0.28f, 0.14f); }
inline MaterialSpec CrateDark() { return Matte("CrateFrame", 0.25f, 0.16f, 0.07f); }
inline MaterialSpec Concrete() { return Matte("Concrete", 0.48f, 0.47f, 0.44f); }
inline MaterialSpec ConcreteDark() { return Matte("ConcreteDark", 0.32f, 0.31f, 0.3f); }
inline MaterialSpec Rust() { return Matte("Rust", 0.36f, 0.14f, 0.06f); }
inline MaterialSpec Warning() { return Matte("Warning", 0.8f, 0.55f, 0.02f); }
inline MaterialSpec Red() { return Matte("Red", 0.55f, 0.04f, 0.03f); }
inline MaterialSpec White() { return Matte("White", 0.85f, 0.85f, 0.82f); }
inline MaterialSpec LightRed() {
  return {"Light", {1.0f, 0.1f, 0.05f, 1.0f}, 0.0f, 0.5f, {1.0f, 0.08f, 0.03f}};
}

}  // namespace vardosk::models::palette
