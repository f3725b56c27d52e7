// Level props, origin at the bottom centre, sizes in metres as the arenas lay them out. UVs are
// in metres, so a level may put a tiling texture on any of them.

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/models/GltfBuilder.h"
#include "tools/models/Models.h"
#include "tools/models/Palette.h"

namespace vardosk::models {

namespace {

// Scratch state for one prop: b collects materials and nodes, m the geometry. A recipe registers
// its materials in b, adds shapes to m under the material indices it got back, and ends with
// Finish. The chosen material stays set in m, so a shape added directly through m needs
// SetMaterial first unless it shares the previous one.
struct Prop {
  GltfBuilder b;
  MeshBuilder m;
  int root = -1;  // scene roots go under the model's root object
  explicit Prop(const std::string& /*name*/) {}
  void Box(int material, glm::vec3 centre, glm::vec3 size) {
    m.SetMaterial(material);
    m.Box(At(centre), size);
  }
  // A horizontal or vertical bar between two points (a box of thickness `t`).
  void Bar(int material, glm::vec3 from, glm::vec3 to, float t) {
    // Builds a frame whose local Z runs along the bar, so the box can be {t, t, len} centred on
    // the midpoint. The two points must differ: a zero length would divide by zero and fill the
    // frame with NaN.
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    const glm::vec3 z = d / len;
    // The helper axis must not be parallel to the bar, or the cross product has no length to
    // normalize. A vertical bar has z.y = 1 and so takes X; flatter bars take Y.
    const glm::vec3 up = std::abs(z.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 x = glm::normalize(glm::cross(up, z));
    const glm::vec3 y = glm::cross(z, x);
    glm::mat4 frame(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4((from + to) * 0.5f, 1));
    m.SetMaterial(material);
    m.Box(frame, {t, t, len});
  }
  // Call this last and once: it hangs everything gathered in m under one node and serializes, so
  // shapes added afterwards are not in the returned bytes.
  std::string Finish(const std::string& name) {
    b.AttachMesh(b.Node("Mesh", root), name, m);
    return b.Serialize();
  }
};

std::string Crate() {
  Prop p("Crate");
  const int wood = p.b.Material(palette::Textured(palette::Crate(), "Plank", 0.95f, 0.9f, 0.85f));
  const int frame = p.b.Material(palette::Textured(palette::CrateDark(), "Wood", 0.6f, 0.55f, 0.5f));
  p.Box(wood, {0, 0.5f, 0}, {0.96f, 0.96f, 0.96f});
  // Each of the four sign pairs places one upright, one beam along Z and one along X, which gives
  // the 12 edges. The beams reach 0.47 + 0.04 = 0.51 from the centre, while the planks stop at
  // 0.48, so the frame stands 3 cm proud.
  for (float a : {-0.47f, 0.47f})
    for (float c : {-0.47f, 0.47f}) {
      p.Box(frame, {a, 0.5f, c}, {0.08f, 1.0f, 0.08f});
      p.Box(frame, {a, 0.5f + c, 0}, {0.08f, 0.08f, 1.0f});
      p.Box(frame, {0, 0.5f + a, c}, {1.0f, 0.08f, 0.08f});
    }
  // The brace spans z 0.46 to 0.51: its back is sunk in the planks and its front is level with the
  // frame.
  p.Bar(frame, {-0.45f, 0.05f, 0.485f}, {0.45f, 0.95f, 0.485f}, 0.05f);  // diagonal brace
  p.Bar(frame, {-0.45f, 0.05f, -0.485f}, {0.45f, 0.95f, -0.485f}, 0.05f);
  return p.Finish("Crate");
}

std::string Barrel() {
  Prop p("Barrel");
  // Textured overwrites the colour, so the zeros given to Matte never show; only the name and
  // finish are kept from it.
  const int paint =
      p.b.Material(palette::Textured(palette::Matte("BarrelPaint", 0, 0, 0), "Metal", 0.1f, 0.28f, 0.65f));
  const int ring = p.b.Material(palette::Gunmetal());
  p.m.SetMaterial(paint);
  // Cylinders start at their frame's origin and run along local Z. Turning -90 degrees about X
  // sends +Z to +Y, so this one stands on the ground and rises to 0.88.
  p.m.Cylinder(Rotated(At(0, 0, 0), -90, {1, 0, 0}), 0.29f, 0.88f, 14);
  p.m.SetMaterial(ring);
  // The hoops are 1 cm wider in radius than the body, so their surfaces don't coincide. The top
  // one ends at 0.86 + 0.03 = 0.89, just over the body.
  for (float y : {0.02f, 0.3f, 0.58f, 0.86f})
    p.m.Cylinder(Rotated(At(0, y, 0), -90, {1, 0, 0}), 0.3f, 0.03f, 14);
  p.m.Cylinder(Rotated(At(0.15f, 0.88f, 0), -90, {1, 0, 0}), 0.03f, 0.015f, 8);  // bung
  return p.Finish("Barrel");
}

std::string Wall() {
  Prop p("Wall");
  const int concrete = p.b.Material(palette::Textured(palette::Concrete(), "Concrete", 0.85f, 0.84f, 0.8f));
  const int dark = p.b.Material(palette::Textured(palette::ConcreteDark(), "Concrete", 0.6f, 0.58f, 0.56f));
  p.Box(concrete, {0, 1.25f, 0}, {4.0f, 2.5f, 0.3f});
  // The cap sits on the wall, from 2.50 to 2.58, and overhangs each end by 2 cm, so walls set 4 m
  // apart have caps that overlap by 4 cm.
  p.Box(dark, {0, 2.54f, 0}, {4.04f, 0.08f, 0.36f});
  p.Box(dark, {0, 0.1f, 0}, {4.04f, 0.2f, 0.34f});
  // The strips are 0.31 deep against the wall's 0.3, so they show 5 mm on both faces, and they
  // split the wall into panels of 1, 2 and 1 m.
  for (float x : {-1.0f, 1.0f}) p.Box(dark, {x, 1.25f, 0}, {0.04f, 2.4f, 0.31f});  // panel joints
  return p.Finish("Wall");
}

std::string Container() {
  Prop p("Container");
  const int paint =
      p.b.Material(palette::Textured(palette::Matte("ContainerPaint", 0, 0, 0), "Metal", 0.8f, 0.17f, 0.08f));
  const int frame = p.b.Material(palette::Matte("ContainerFrame", 0.3f, 0.06f, 0.03f));
  const int metal = p.b.Material(palette::Steel());
  const glm::vec3 size(2.44f, 2.59f, 6.06f);
  // The shell is 2 cm smaller on each side than the nominal size, which leaves the frame and ribs
  // standing out from it.
  p.Box(paint, {0, size.y * 0.5f, 0}, size - glm::vec3(0.04f, 0.0f, 0.04f));
  for (int i = 0; i < 22; ++i) {  // corrugation ribs on both long sides
    // The rib centres run from -2.85 to -2.85 + 21 * 0.27 = 2.82. With their half width of 0.06
    // they stay inside the corner posts, which begin at 2.93 from the middle; a change of count or
    // pitch must keep that.
    const float z = -2.85f + 0.27f * static_cast<float>(i);
    for (float side : {1.0f, -1.0f}) p.Box(paint, {side * 1.225f, 1.295f, z}, {0.04f, 2.35f, 0.12f});
  }
  for (float x : {-1.18f, 1.18f})
    for (float z : {-2.99f, 2.99f}) p.Box(frame, {x, 1.295f, z}, {0.12f, 2.59f, 0.12f});
  for (float y : {0.06f, 2.53f})
    for (float z : {-2.99f, 2.99f}) p.Box(frame, {0, y, z}, {2.44f, 0.12f, 0.12f});
  // Only the +Z end gets bars and a centre seam, so that is the end with the doors.
  for (float x : {-0.4f, 0.4f}) p.Bar(metal, {x, 0.2f, 3.04f}, {x, 2.4f, 3.04f}, 0.04f);  // door bars
  p.Box(frame, {0, 1.295f, 3.035f}, {0.03f, 2.4f, 0.02f});
  return p.Finish("Container");
}

std::string Fence() {
  Prop p("Fence");
  const int metal = p.b.Material(palette::Steel()), mesh = p.b.Material(palette::Gunmetal());
  for (float x : {-1.5f, 1.5f}) {
    p.m.SetMaterial(metal);
    p.m.Cylinder(Rotated(At(x, 0, 0), -90, {1, 0, 0}), 0.04f, 2.0f, 8);
  }
  for (float y : {0.1f, 1.0f, 1.95f}) p.Bar(metal, {-1.5f, y, 0}, {1.5f, y, 0}, 0.03f);
  // Starts at 1 and stops at 19 because 0 and 20 would fall on the posts at -1.5 and 1.5.
  for (int i = 1; i < 20; ++i) {
    const float x = -1.5f + 0.15f * static_cast<float>(i);
    // Each wire is exactly vertical, so it relies on the X helper axis in Bar.
    p.Bar(mesh, {x, 0.1f, 0}, {x, 1.95f, 0}, 0.01f);
  }
  return p.Finish("Fence");
}

std::string Ladder() {
  Prop p("Ladder");
  const int metal = p.b.Material(palette::Warning());
  for (float x : {-0.22f, 0.22f}) p.Box(metal, {x, 1.5f, 0}, {0.05f, 3.0f, 0.05f});
  for (int i = 0; i < 10; ++i) {
    const float y = 0.25f + 0.3f * static_cast<float>(i);
    p.m.SetMaterial(metal);
    // A turn of 90 degrees about Y sends local Z to +X, so the rung starts on one rail's centre
    // line and, at 0.44 long, ends on the other's.
    p.m.Cylinder(Rotated(At(-0.22f, y, 0), 90, {0, 1, 0}), 0.016f, 0.44f, 6);
  }
  return p.Finish("Ladder");
}

std::string Door() {
  // Frame as the prop; the leaf on its own node hinged at its left edge, so gameplay can swing
  // "Leaf" about Y.
  Prop p("Door");
  const int frame = p.b.Material(palette::ConcreteDark());
  const int leafPaint = p.b.Material(palette::Matte("DoorPaint", 0.16f, 0.22f, 0.2f));
  const int metal = p.b.Material(palette::Steel());
  p.Box(frame, {-0.56f, 1.1f, 0}, {0.1f, 2.2f, 0.2f});
  p.Box(frame, {0.56f, 1.1f, 0}, {0.1f, 2.2f, 0.2f});
  p.Box(frame, {0, 2.15f, 0}, {1.22f, 0.1f, 0.2f});
  // The leaf needs its own MeshBuilder because it hangs on its own node; geometry put in p.m would
  // stay with the frame. Material indices come from the shared p.b and work in both meshes.
  MeshBuilder leaf;
  leaf.SetMaterial(leafPaint);
  // Modelled from x = 0 to 1, not about its middle, so the node's origin is the hinge line. With
  // the node at -0.5 the leaf closes over -0.5 to 0.5, leaving 1 cm to each jamb, and its top at
  // 2.09 clears the lintel at 2.10.
  leaf.Box(At(0.5f, 1.05f, 0), {1.0f, 2.08f, 0.05f});
  leaf.SetMaterial(metal);
  leaf.Box(At(0.88f, 1.0f, 0.04f), {0.12f, 0.03f, 0.03f});
  leaf.Box(At(0.88f, 1.0f, -0.04f), {0.12f, 0.03f, 0.03f});
  leaf.SetMaterial(leafPaint);
  leaf.Box(At(0.5f, 1.5f, 0.03f), {0.7f, 0.6f, 0.01f});
  leaf.Box(At(0.5f, 0.55f, 0.03f), {0.7f, 0.7f, 0.01f});
  const int hinge = p.b.Node("Leaf", p.root, {-0.5f, 0.0f, 0.0f});
  // Must come before Finish, which serializes the builder.
  p.b.AttachMesh(hinge, "Leaf", leaf);
  return p.Finish("Door");
}

std::string Sandbags() {
  Prop p("Sandbags");
  const int bag =
      p.b.Material(palette::Textured(palette::Matte("Burlap", 0, 0, 0), "Sand", 0.6f, 0.56f, 0.5f));
  const int bagDark =
      p.b.Material(palette::Textured(palette::Matte("BurlapDark", 0, 0, 0), "Sand", 0.48f, 0.45f, 0.4f));
  for (int row = 0; row < 3; ++row) {
    // Odd rows hold one bag fewer and shift by half a bag, so bags cover the joints below: row 0
    // lies at -0.75, -0.25, 0.25 and 0.75, row 1 at -0.5, 0 and 0.5.
    const float offset = row % 2 == 0 ? 0.0f : 0.25f;
    const int count = row % 2 == 0 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
      const float x = -0.75f + offset + 0.5f * static_cast<float>(i);
      p.m.SetMaterial((row + i) % 2 == 0 ? bag : bagDark);
      // A unit sphere squashed to half sizes 0.25, 0.1 and 0.17. Neighbours in a row just touch,
      // and the 0.18 row pitch is less than the 0.2 bag height, so rows sink 2 cm into each other.
      glm::mat4 m = glm::scale(At(x, 0.1f + 0.18f * static_cast<float>(row), 0), {0.25f, 0.1f, 0.17f});
      p.m.Sphere(m, 1.0f, 4, 8);
    }
  }
  return p.Finish("Sandbags");
}

std::string Hut() {
  Prop p("Hut");
  const int wall =
      p.b.Material(palette::Textured(palette::Matte("HutWall", 0, 0, 0), "Concrete", 0.95f, 0.88f, 0.72f));
  const int roof = p.b.Material(palette::Textured(palette::Rust(), "Rust", 0.9f, 0.85f, 0.8f));
  const int trim = p.b.Material(palette::CrateDark());
  const float w = 4.0f, d = 4.0f, h = 2.6f, t = 0.15f;
  p.Box(wall, {0, h * 0.5f, -d * 0.5f}, {w, h, t});        // back
  p.Box(wall, {-w * 0.5f, h * 0.5f, 0}, {t, h, d});        // right side
  // Four pieces leave the window open: this one ends at z = 0.2, the sill tops out at 0.9, the
  // piece above starts at 2.0 and the corner strip starts at 1.9, giving a hole 1.7 wide and 1.1
  // high.
  p.Box(wall, {w * 0.5f, h * 0.5f, -0.9f}, {t, h, 2.2f});  // left side, window gap towards front
  p.Box(wall, {w * 0.5f, 0.45f, 1.1f}, {t, 0.9f, 1.8f});
  p.Box(wall, {w * 0.5f, 2.3f, 1.1f}, {t, 0.6f, 1.8f});
  p.Box(wall, {w * 0.5f, h * 0.5f, 1.95f}, {t, h, 0.1f});
  p.Box(wall, {-1.25f, h * 0.5f, d * 0.5f}, {1.5f, h, t});  // front, door gap in the middle
  p.Box(wall, {1.25f, h * 0.5f, d * 0.5f}, {1.5f, h, t});
  // Fills in above the door gap from 2.1 up to the wall top, so the doorway is 1 m wide and 2.1 m
  // high.
  p.Box(wall, {0, 2.35f, d * 0.5f}, {1.0f, 0.5f, t});
  p.Box(trim, {0, 2.1f, d * 0.5f + 0.02f}, {1.1f, 0.06f, 0.1f});
  p.m.SetMaterial(roof);
  // A positive turn about X lowers the +Z side, so the roof slopes down to the front. The ribs
  // below use the same 6 degrees and length; change them together or the ribs leave the sheet.
  p.m.Box(Rotated(At(0, h + 0.12f, 0), 6, {1, 0, 0}), {w + 0.5f, 0.08f, d + 0.6f});
  for (int i = 0; i < 9; ++i) {
    const float x = -2.2f + 0.55f * static_cast<float>(i);
    p.m.Box(Rotated(At(x, h + 0.17f, 0), 6, {1, 0, 0}), {0.05f, 0.04f, d + 0.6f});
  }
  p.Box(trim, {0, 0.05f, 0}, {w - 0.2f, 0.1f, d - 0.2f});  // floor
  return p.Finish("Hut");
}

std::string Tank() {
  // A storage tank (refinery and harbour), with a ring walk and a ladder up its side.
  Prop p("Tank");
  const int paint =
      p.b.Material(palette::Textured(palette::Matte("TankPaint", 0, 0, 0), "Metal", 1.0f, 1.0f, 0.95f));
  const int metal = p.b.Material(palette::Gunmetal()), band = p.b.Material(palette::Warning());
  const float r = 2.5f, h = 5.0f;
  p.m.SetMaterial(paint);
  p.m.Cylinder(Rotated(At(0, 0, 0), -90, {1, 0, 0}), r, h, 24);
  p.m.Frustum(Rotated(At(0, h, 0), -90, {1, 0, 0}), r, 0.3f, 0.6f, 24);
  p.m.SetMaterial(band);
  // The extra centimetre of radius keeps the band's surface off the paint, where two equal
  // surfaces would flicker.
  p.m.Cylinder(Rotated(At(0, 1.0f, 0), -90, {1, 0, 0}), r + 0.01f, 0.3f, 24);
  p.m.SetMaterial(metal);
  p.m.Cylinder(Rotated(At(0, 0, 0), -90, {1, 0, 0}), r + 0.05f, 0.15f, 24);  // footing
  for (int i = 0; i < 16; ++i) {                                             // railing posts
    const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
    const glm::vec3 base(std::cos(a) * (r - 0.1f), h + 0.1f, std::sin(a) * (r - 0.1f));
    // The rail runs to the next post's top. At i = 15 this angle is a full turn, which brings the
    // last rail back to the first post and closes the ring.
    const float b = 6.2831853f * static_cast<float>(i + 1) / 16.0f;
    const glm::vec3 next(std::cos(b) * (r - 0.1f), h + 1.1f, std::sin(b) * (r - 0.1f));
    p.Bar(metal, base, base + glm::vec3(0, 1.0f, 0), 0.05f);
    p.Bar(metal, base + glm::vec3(0, 1.0f, 0), next, 0.04f);  // hand rail
  }
  for (float x : {-0.25f, 0.25f}) p.Box(metal, {x, (h + 1.0f) * 0.5f, r + 0.15f}, {0.05f, h + 1.0f, 0.05f});
  // The rungs climb from 0.3 to 0.3 + 18 * 0.3 = 5.7, inside the 6 m rails; one more would sit on
  // the rail tops.
  for (int i = 0; i < 19; ++i)
    p.Box(metal, {0, 0.3f + 0.3f * static_cast<float>(i), r + 0.15f}, {0.5f, 0.03f, 0.03f});
  return p.Finish("Tank");
}

std::string Pipe() {
  Prop p("Pipe");
  const int pipe =
      p.b.Material(palette::Textured(palette::Matte("PipePaint", 0, 0, 0), "Metal", 0.95f, 0.72f, 0.18f));
  const int metal = p.b.Material(palette::Gunmetal());
  const float y = 0.8f;
  p.m.SetMaterial(pipe);
  p.m.Cylinder(At(0, y, -2.0f), 0.25f, 4.0f, 14);
  p.m.SetMaterial(metal);
  // These z values are where each flange starts, not its middle: -0.04 with a width of 0.08
  // centres the second one on the origin. No turn is needed, as the pipe already runs along Z.
  for (float z : {-2.0f, -0.04f, 1.96f}) p.m.Cylinder(At(0, y, z), 0.31f, 0.08f, 14);
  for (float z : {-1.4f, 1.4f}) {
    p.Box(metal, {0, (y - 0.25f) * 0.5f, z}, {0.12f, y - 0.25f, 0.12f});
    // The saddle is centred on the pipe's underside at 0.55, so it reaches 3 cm into the pipe and
    // hides the contact line.
    p.Box(metal, {0, y - 0.25f, z}, {0.6f, 0.06f, 0.12f});
    p.Box(metal, {0, 0.03f, z}, {0.5f, 0.06f, 0.3f});
  }
  return p.Finish("Pipe");
}

std::string Crane() {
  // A harbour crane: lattice tower, cab, jib over +Z, counter-jib with its weight, hook on a cable.
  Prop p("Crane");
  const int yellow = p.b.Material(palette::Warning()), metal = p.b.Material(palette::Gunmetal());
  const int concrete = p.b.Material(palette::ConcreteDark()), glass = p.b.Material(palette::Glass());
  const float h = 14.0f, s = 0.9f;
  p.Box(concrete, {0, 0.4f, 0}, {3.0f, 0.8f, 3.0f});
  for (float x : {-s, s})
    for (float z : {-s, s}) p.Box(yellow, {x, 0.8f + h * 0.5f, z}, {0.15f, h, 0.15f});
  for (int i = 0; i < 10; ++i) {  // lattice braces on every face
    // Ten steps of 1.4 fill the 14 m tower exactly; a new height needs a new step or count. In
    // each step the four braces go round the tower the same way, each starting below the corner
    // where another ends.
    const float y0 = 0.8f + 1.4f * static_cast<float>(i), y1 = y0 + 1.4f;
    p.Bar(yellow, {-s, y0, s}, {s, y1, s}, 0.07f);
    p.Bar(yellow, {s, y0, -s}, {-s, y1, -s}, 0.07f);
    p.Bar(yellow, {s, y0, s}, {s, y1, -s}, 0.07f);
    p.Bar(yellow, {-s, y0, -s}, {-s, y1, s}, 0.07f);
  }
  // Everything from here up is placed relative to the tower top at 14.8, so changing h moves the
  // whole head together.
  const float top = 0.8f + h;
  p.Box(yellow, {0, top + 0.2f, 0}, {2.2f, 0.4f, 2.2f});
  p.Box(yellow, {0, top + 1.1f, 0.6f}, {1.6f, 1.4f, 1.6f});  // cab
  p.Box(glass, {0, top + 1.2f, 1.41f}, {1.4f, 0.8f, 0.02f});
  p.Box(yellow, {0, top + 0.7f, 9.0f}, {0.9f, 0.6f, 16.0f});        // jib
  p.Box(yellow, {0, top + 0.7f, -4.0f}, {0.9f, 0.6f, 6.0f});        // counter-jib
  p.Box(concrete, {0, top + 0.2f, -6.0f}, {1.6f, 1.4f, 1.8f});      // counterweight
  // Both rods start at the mast's tip, top + 4.0, and end on the upper faces of the jibs, at top +
  // 0.7 + 0.3 = top + 1.0, just short of the jib ends.
  p.Bar(yellow, {0, top + 4.0f, 0}, {0, top + 1.0f, 16.5f}, 0.1f);  // tie rods from the apex
  p.Bar(yellow, {0, top + 4.0f, 0}, {0, top + 1.0f, -6.5f}, 0.1f);
  p.Box(yellow, {0, top + 2.4f, 0}, {0.3f, 3.2f, 0.3f});
  p.Box(metal, {0, top + 0.3f, 12.0f}, {0.7f, 0.3f, 0.9f});    // trolley
  // The cable spans top - 7.2 to top + 0.2, so it enters both the trolley and the hook block by 5
  // cm. Trolley, cable, block and hook share z = 12 and must move together.
  p.Box(metal, {0, top - 3.5f, 12.0f}, {0.04f, 7.4f, 0.04f});  // cable
  p.Box(metal, {0, top - 7.3f, 12.0f}, {0.4f, 0.3f, 0.3f});    // hook block
  p.Box(yellow, {0, top - 7.6f, 12.0f}, {0.12f, 0.3f, 0.12f});
  return p.Finish("Crane");
}

}  // namespace

// The names must match the prop list in AllModels exactly. A mismatch surfaces only when that
// recipe runs, and the exception then ends WriteAll with the earlier files already written.
std::string BuildProp(const std::string& name) {
  if (name == "Crate") return Crate();
  if (name == "Barrel") return Barrel();
  if (name == "Wall") return Wall();
  if (name == "Container") return Container();
  if (name == "Fence") return Fence();
  if (name == "Ladder") return Ladder();
  if (name == "Door") return Door();
  if (name == "Sandbags") return Sandbags();
  if (name == "Hut") return Hut();
  if (name == "Tank") return Tank();
  if (name == "Pipe") return Pipe();
  if (name == "Crane") return Crane();
  throw std::invalid_argument("no prop recipe named " + name);
}

}  // namespace vardosk::models
