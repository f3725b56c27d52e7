// Pickups: small, bright enough to spot on the ground. Origin at the bottom centre.

#include <stdexcept>

#include "tools/models/GltfBuilder.h"
#include "tools/models/Models.h"
#include "tools/models/Palette.h"

namespace vardosk::models {

namespace {

std::string AmmoBox(GltfBuilder& b, MeshBuilder& m) {
  const int olive = b.Material(palette::Olive()), band = b.Material(palette::Warning());
  const int metal = b.Material(palette::Gunmetal());
  m.SetMaterial(olive);
  // Boxes are centred on their transform, so a height of 0.18 is placed at 0.09 to rest on the
  // ground.
  m.Box(At(0, 0.09f, 0), {0.32f, 0.18f, 0.16f});
  m.SetMaterial(metal);
  m.Box(At(0, 0.19f, 0), {0.33f, 0.02f, 0.17f});  // lid
  m.Box(At(0, 0.215f, 0), {0.1f, 0.02f, 0.03f});  // handle
  m.SetMaterial(band);
  // The body's front face lies at z = 0.08. A 0.002 strip centred at 0.081 has its outer face at
  // 0.082, clear of the body, so the two don't flicker.
  m.Box(At(0, 0.09f, 0.081f), {0.2f, 0.04f, 0.002f});
  return "AmmoBox";
}

std::string Medkit(GltfBuilder& b, MeshBuilder& m) {
  const int white = b.Material(palette::White()), red = b.Material(palette::Red());
  m.SetMaterial(white);
  m.Box(At(0, 0.1f, 0), {0.3f, 0.2f, 0.12f});
  m.SetMaterial(red);
  // Two crossed bars on the front and on the back. Their outer faces overlap in one plane, which
  // doesn't show because they share a colour.
  for (float z : {0.061f, -0.061f}) {
    m.Box(At(0, 0.1f, z), {0.12f, 0.04f, 0.002f});
    m.Box(At(0, 0.1f, z), {0.04f, 0.12f, 0.002f});
  }
  m.Box(At(0, 0.21f, 0), {0.12f, 0.02f, 0.03f});
  return "Medkit";
}

std::string GrenadePickup(GltfBuilder& b, MeshBuilder& m) {
  const int wood = b.Material(palette::Crate()), olive = b.Material(palette::Olive());
  const int metal = b.Material(palette::Gunmetal());
  m.SetMaterial(wood);
  m.Box(At(0, 0.05f, 0), {0.3f, 0.1f, 0.2f});
  for (float x : {-0.07f, 0.07f}) {
    // Switching material inside the loop costs no extra primitives, as MeshBuilder returns to the
    // existing part for each index.
    m.SetMaterial(olive);
    m.Sphere(At(x, 0.13f, 0), 0.035f, 6, 10);
    m.SetMaterial(metal);
    // Cylinders run along local +Z; turning by -90 degrees about X points this one up, from 0.16
    // to 0.185. It starts inside the sphere, whose top is at 0.165.
    m.Cylinder(Rotated(At(x, 0.16f, 0), -90, {1, 0, 0}), 0.012f, 0.025f, 8);
  }
  return "GrenadePickup";
}

std::string Bomb(GltfBuilder& b, MeshBuilder& m) {
  const int red = b.Material(palette::Red()), black = b.Material(palette::Polymer());
  const int light = b.Material(palette::LightRed()), tape = b.Material(palette::Tan());
  m.SetMaterial(red);
  for (int i = 0; i < 3; ++i) {
    // Gives x = -0.05, 0 and 0.05; with a radius of 0.024 that leaves 2 mm between neighbours.
    const float x = -0.05f + 0.05f * static_cast<float>(i);
    m.Cylinder(At(x, 0.025f, -0.12f), 0.024f, 0.24f, 10);
  }
  m.SetMaterial(tape);
  for (float z : {-0.07f, 0.07f}) m.Box(At(0, 0.027f, z), {0.16f, 0.056f, 0.03f});
  m.SetMaterial(black);
  m.Box(At(0, 0.075f, 0), {0.11f, 0.04f, 0.08f});  // timer
  m.SetMaterial(light);
  m.Box(At(0.03f, 0.097f, 0.02f), {0.015f, 0.006f, 0.015f});
  return "Bomb";
}

}  // namespace

// Starts with a fresh builder per call, so nothing carries over between items. An unknown name
// throws before any node or mesh is made.
std::string BuildItem(const std::string& name) {
  GltfBuilder b;
  const int root = -1;  // a scene root: under the model's root object
  MeshBuilder m;
  if (name == "AmmoBox")
    AmmoBox(b, m);
  else if (name == "Medkit")
    Medkit(b, m);
  else if (name == "GrenadePickup")
    GrenadePickup(b, m);
  else if (name == "Bomb")
    Bomb(b, m);
  else
    throw std::invalid_argument("no item recipe named " + name);
  b.AttachMesh(b.Node("Mesh", root), name, m);
  return b.Serialize();
}

}  // namespace vardosk::models
