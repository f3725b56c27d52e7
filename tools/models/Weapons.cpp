// Hand-held weapons. Origin at the right hand's grip, barrel along +Z, so a weapon sits in the
// soldier's WeaponSocket or under the first-person camera without offsets. The first-person clips
// move the "Body" node, so whatever places the root keeps its placement.

#include <stdexcept>

#include "tools/models/Keyframes.h"
#include "tools/models/Models.h"
#include "tools/models/Palette.h"

namespace vardosk::models {

namespace {

// Builds a weapon as a glTF model in code and returns it as serialized text or bytes in a string.
// BuildWeapon picks a recipe by name; the recipe registers materials, adds fixed shapes to one
// shared body mesh, hangs moving pieces and empty marker nodes under the Body node, adds the
// animation clips and ends with Finish. The clips find nodes by name through the nodes map, so
// parts must be added before the clips that move them. Finish must come last, because it attaches
// the gathered body mesh and serializes the builder.
struct WeaponParts {
  GltfBuilder b;
  std::map<std::string, int> nodes;
  MeshBuilder body;
  // The root is called Body whatever the weapon, so the same clip code can address it in all
  // recipes. A parent of -1 makes it the root.
  explicit WeaponParts(const std::string& /*name*/) { nodes["Body"] = b.Node("Body", -1); }
  int Material(const MaterialSpec& spec) { return b.Material(spec); }
  // The body mesh is shared, so the material is set before each shape. Pitch is in degrees about
  // X: a positive value lowers the +Z end and swings the bottom of an upright box back towards -Z,
  // which is how the grips get their rake.
  void Box(int material, glm::vec3 centre, glm::vec3 size, float pitch = 0.0f) {
    body.SetMaterial(material);
    body.Box(Rotated(At(centre), pitch, {1, 0, 0}), size);
  }
  // The tube grows from start along +Z, not evenly around it: start z 0.28 with length 0.34 ends
  // at 0.62.
  void Tube(int material, glm::vec3 start, float radius, float length, int sides = 10) {
    body.SetMaterial(material);
    body.Cylinder(At(start), radius, length, sides);
  }
  // A child of Body with its own mesh (magazine, slide, pump), animated by the clips.
  void Part(const std::string& name, glm::vec3 at, const MeshBuilder& mesh) {
    // The position is relative to Body, and the mesh is relative to this new node, so the part
    // follows the weapon's recoil and adds its own motion on top.
    const int node = b.Node(name, nodes["Body"], at);
    nodes[name] = node;
    b.AttachMesh(node, name, mesh);
  }
  // A marker has no mesh. Being a child of Body, it moves with the weapon during the clips.
  void Marker(const std::string& name, glm::vec3 at) { nodes[name] = b.Node(name, nodes["Body"], at); }
  std::string Finish() {
    // Shapes gather in body until this point, so one added after Finish would not reach the model.
    b.AttachMesh(nodes["Body"], "Body", body);
    return b.Serialize();
  }
};

// The clips treat Pistol, Rifle and Smg alike. Shotgun and Sniper get a stronger kick and a
// separate cycling stroke, and Melee gets a slash instead.
enum class Kind { Pistol, Rifle, Smg, Shotgun, Sniper, Melee };

// The first-person clips; `moving` names the part that cycles on a shot (slide, bolt, pump).
void FirstPersonClips(WeaponParts& w, Kind kind, const char* moving, float reload) {
  auto clip = [&](const char* name, bool loop, std::vector<Key> keys) {
    AddClip(w.b, w.nodes, name, loop, keys);
  };
  // Rotation and offset are both written out although they are zero, so resting keys carry the
  // same Body channels as the moved ones.
  const Pose rest = Pose().Rot("Body", 0).Move("Body", 0, 0, 0);
  // The first and last keys match, so the loop joins without a jump.
  clip("Idle", true,
       {{0.0f, rest}, {1.0f, Pose().Rot("Body", -0.6f, 0.3f).Move("Body", 0, 0.004f, 0)}, {2.0f, rest}});
  clip("Draw", false,
       {{0.0f, Pose().Rot("Body", 50, 0, -20).Move("Body", 0, -0.25f, -0.05f)}, {0.45f, rest}});
  // Ends in the lowered pose that Draw starts from, so putting one weapon away and raising the
  // next meet at the same place.
  clip("Hide", false,
       {{0.0f, rest}, {0.35f, Pose().Rot("Body", 50, 0, -20).Move("Body", 0, -0.25f, -0.05f)}});
  // Must return before the clips below, which move a Magazine part that the blades do not have.
  if (kind == Kind::Melee) {
    const std::vector<Key> slash = {
        {0.0f, rest},
        {0.12f, Pose().Rot("Body", -20, 40, -30).Move("Body", 0.12f, 0.08f, -0.05f)},
        {0.25f, Pose().Rot("Body", 25, -50, 20).Move("Body", -0.12f, -0.04f, 0.18f)},
        {0.5f, rest}};
    clip("Attack", false, slash);
    // Attack and Fire share the same keys, so either name plays the slash.
    clip("Fire", false, slash);
    // Nothing to reload: the weapon holds still for half a second, but the clip exists under the
    // same name as on the guns.
    clip("Reload", false, {{0.0f, rest}, {0.5f, rest}});
    return;
  }
  const float kick = kind == Kind::Shotgun || kind == Kind::Sniper ? 2.0f : 1.0f;
  const float fire = kind == Kind::Shotgun ? 0.6f : kind == Kind::Sniper ? 0.9f : 0.12f;
  // A negative turn about X lifts the muzzle. With kick 1 that is 4 degrees up and 0.03 back; with
  // kick 2 it is 8 degrees and 0.06.
  Pose recoil = Pose().Rot("Body", -4 * kick).Move("Body", 0, 0.005f * kick, -0.03f * kick);
  // The moving part slides back 0.04 within the first 0.03 s, together with the kick, and both are
  // home again at the end.
  std::vector<Key> fireKeys = {{0.0f, rest.With(Pose().Move(moving, 0, 0, 0))},
                               {0.03f, recoil.With(Pose().Move(moving, 0, 0, -0.04f))},
                               {fire, rest.With(Pose().Move(moving, 0, 0, 0))}};
  if (kind == Kind::Shotgun || kind == Kind::Sniper) {
    // Pump or bolt cycled after the kick.
    fireKeys.insert(fireKeys.begin() + 2, {fire * 0.45f, rest.With(Pose().Move(moving, 0, 0, -0.1f))});
    // Both inserts go to index 2, so this one, added second, lands before the 0.45 key and the
    // times stay ascending. For the shotgun they read 0, 0.03, 0.15, 0.27, 0.6: the part closes,
    // is drawn back 0.1, then returns.
    fireKeys.insert(fireKeys.begin() + 2, {fire * 0.25f, rest.With(Pose().Move(moving, 0, 0, 0))});
  }
  clip("Fire", false, fireKeys);
  const Pose tilted = Pose().Rot("Body", -10, 10, 30).Move("Body", 0, -0.04f, 0);
  // Key times are fractions of the reload length, so the steps keep their proportions. At 2.2 s
  // the weapon is tilted by 0.44, the magazine is out by 0.77, stays down until 1.32 and is back
  // by 1.65; the bolt is drawn at 1.87. Two equal keys hold the magazine 0.3 below its seat.
  clip("Reload", false,
       {{0.0f, rest.With(Pose().Move("Magazine", 0, 0, 0))},
        {reload * 0.2f, tilted.With(Pose().Move("Magazine", 0, 0, 0))},
        {reload * 0.35f, tilted.With(Pose().Move("Magazine", 0, -0.3f, 0))},
        {reload * 0.6f, tilted.With(Pose().Move("Magazine", 0, -0.3f, 0))},
        {reload * 0.75f, tilted.With(Pose().Move("Magazine", 0, 0, 0))},
        {reload * 0.85f, tilted.With(Pose().Move("Magazine", 0, 0, 0).Move(moving, 0, 0, -0.05f))},
        {reload, rest.With(Pose().Move("Magazine", 0, 0, 0).Move(moving, 0, 0, 0))}});
}

MeshBuilder Piece(int material, glm::vec3 centre, glm::vec3 size, float pitch = 0.0f) {
  MeshBuilder m;
  m.SetMaterial(material);
  m.Box(Rotated(At(centre), pitch, {1, 0, 0}), size);
  return m;
}

std::string Rifle(const std::string& name) {
  WeaponParts w(name);
  const int metal = w.Material(palette::Gunmetal()), wood = w.Material(palette::GunWood());
  const int steel = w.Material(palette::Steel());
  w.Box(metal, {0, 0.03f, 0.08f}, {0.05f, 0.075f, 0.4f});    // receiver
  w.Box(metal, {0, 0.075f, 0.05f}, {0.046f, 0.02f, 0.3f});   // dust cover
  w.Tube(steel, {0, 0.04f, 0.28f}, 0.012f, 0.34f);           // barrel
  w.Tube(metal, {0, 0.07f, 0.3f}, 0.008f, 0.15f, 6);         // gas tube
  w.Box(wood, {0, 0.04f, 0.37f}, {0.056f, 0.055f, 0.18f});   // handguard
  w.Box(metal, {0, 0.08f, 0.56f}, {0.008f, 0.04f, 0.01f});   // front sight
  w.Box(wood, {0, 0.0f, -0.2f}, {0.042f, 0.09f, 0.3f}, -8);  // stock
  w.Box(wood, {0, -0.06f, -0.01f}, {0.035f, 0.11f, 0.045f}, 18);
  w.Tube(metal, {0, 0.04f, 0.62f}, 0.017f, 0.04f, 8);  // muzzle brake
  w.Part("Magazine", {0, -0.02f, 0.13f}, Piece(metal, {0, -0.08f, 0.01f}, {0.03f, 0.18f, 0.07f}, -15));
  w.Part("Bolt", {0.03f, 0.045f, 0.1f}, Piece(steel, {0, 0, 0}, {0.015f, 0.015f, 0.03f}));
  // The front of the muzzle brake: it starts at 0.62, where the barrel ends, and is 0.04 long.
  // Moving either tube means moving this too.
  w.Marker("Muzzle", {0, 0.04f, 0.66f});
  w.Marker("LeftHandGrip", {0, 0.02f, 0.37f});
  w.Marker("Sight", {0, 0.1f, -0.02f});
  FirstPersonClips(w, Kind::Rifle, "Bolt", 2.2f);
  return w.Finish();
}

std::string Smg(const std::string& name) {
  WeaponParts w(name);
  const int metal = w.Material(palette::Gunmetal()), polymer = w.Material(palette::Polymer());
  const int steel = w.Material(palette::Steel());
  w.Box(metal, {0, 0.03f, 0.08f}, {0.045f, 0.07f, 0.28f});
  w.Tube(steel, {0, 0.035f, 0.22f}, 0.011f, 0.1f);
  w.Box(polymer, {0, -0.06f, -0.0f}, {0.034f, 0.1f, 0.045f}, 15);  // grip
  w.Box(polymer, {0, -0.05f, 0.19f}, {0.03f, 0.08f, 0.035f});      // fore grip
  w.Box(metal, {0, 0.035f, -0.14f}, {0.01f, 0.012f, 0.2f});        // wire stock
  // Closes the rear of the wire stock, which runs back to z -0.24.
  w.Box(metal, {0, -0.005f, -0.23f}, {0.04f, 0.07f, 0.012f});
  w.Box(metal, {0, 0.075f, 0.03f}, {0.01f, 0.02f, 0.02f});  // rear sight
  w.Part("Magazine", {0, -0.005f, 0.08f}, Piece(metal, {0, -0.09f, 0}, {0.025f, 0.17f, 0.035f}, -5));
  w.Part("Bolt", {0.025f, 0.04f, 0.1f}, Piece(steel, {0, 0, 0}, {0.012f, 0.012f, 0.025f}));
  w.Marker("Muzzle", {0, 0.035f, 0.33f});
  // The same point as the fore grip's centre, so the two must move together.
  w.Marker("LeftHandGrip", {0, -0.05f, 0.19f});
  w.Marker("Sight", {0, 0.095f, 0.0f});
  FirstPersonClips(w, Kind::Smg, "Bolt", 1.8f);
  return w.Finish();
}

std::string Shotgun(const std::string& name) {
  WeaponParts w(name);
  const int metal = w.Material(palette::Gunmetal()), wood = w.Material(palette::GunWood());
  const int steel = w.Material(palette::Steel());
  w.Box(metal, {0, 0.03f, 0.07f}, {0.05f, 0.07f, 0.26f});
  w.Tube(steel, {0, 0.045f, 0.2f}, 0.014f, 0.55f);
  w.Tube(metal, {0, 0.015f, 0.2f}, 0.012f, 0.45f);  // magazine tube
  w.Box(wood, {0, 0.0f, -0.21f}, {0.045f, 0.1f, 0.32f}, -10);
  w.Box(wood, {0, -0.06f, -0.02f}, {0.036f, 0.1f, 0.045f}, 20);
  w.Box(steel, {0, 0.065f, 0.74f}, {0.008f, 0.01f, 0.01f});  // bead
  w.Part("Pump", {0, 0.015f, 0.38f}, Piece(wood, {0, 0, 0}, {0.045f, 0.045f, 0.16f}));
  // The reload clip moves a part named Magazine, so this small red block takes that name while the
  // magazine tube stays fixed in the body.
  w.Part("Magazine", {0.0f, -0.005f, 0.1f},
         Piece(w.Material(palette::Red()), {0, 0, 0}, {0.02f, 0.02f, 0.06f}));
  w.Marker("Muzzle", {0, 0.045f, 0.76f});
  // Matches the pump's resting position, but hangs from Body and so does not follow the pump
  // stroke.
  w.Marker("LeftHandGrip", {0, 0.015f, 0.38f});
  w.Marker("Sight", {0, 0.09f, -0.02f});
  FirstPersonClips(w, Kind::Shotgun, "Pump", 2.6f);
  return w.Finish();
}

std::string Sniper(const std::string& name) {
  WeaponParts w(name);
  const int metal = w.Material(palette::Gunmetal()), stock = w.Material(palette::Olive());
  const int steel = w.Material(palette::Steel()), glass = w.Material(palette::Glass());
  w.Box(metal, {0, 0.03f, 0.1f}, {0.05f, 0.07f, 0.34f});
  w.Tube(steel, {0, 0.04f, 0.27f}, 0.013f, 0.62f);
  w.Tube(metal, {0, 0.04f, 0.85f}, 0.02f, 0.06f, 8);  // suppressor stub
  w.Box(stock, {0, 0.01f, 0.28f}, {0.06f, 0.06f, 0.2f});
  w.Box(stock, {0, -0.005f, -0.25f}, {0.045f, 0.12f, 0.36f}, -5);
  w.Box(stock, {0, 0.06f, -0.2f}, {0.035f, 0.03f, 0.14f});  // cheek rest
  w.Box(stock, {0, -0.065f, -0.02f}, {0.036f, 0.11f, 0.05f}, 20);
  w.Tube(metal, {0, 0.115f, -0.05f}, 0.022f, 0.3f);  // scope
  w.Tube(metal, {0, 0.115f, 0.2f}, 0.03f, 0.06f);
  // The scope's wide front section ends at z 0.26; starting the glass at 0.261 keeps it just in
  // front of that end face.
  w.Tube(glass, {0, 0.115f, 0.261f}, 0.026f, 0.002f);
  w.Box(metal, {0, 0.085f, 0.02f}, {0.02f, 0.03f, 0.02f});
  w.Box(metal, {0, 0.085f, 0.17f}, {0.02f, 0.03f, 0.02f});
  for (float side : {1.0f, -1.0f})  // folded bipod
    w.Box(metal, {0.022f * side, -0.02f, 0.45f}, {0.008f, 0.008f, 0.2f});
  w.Part("Magazine", {0, -0.01f, 0.12f}, Piece(metal, {0, -0.04f, 0}, {0.035f, 0.08f, 0.09f}));
  w.Part("Bolt", {-0.035f, 0.045f, 0.0f}, Piece(steel, {0, 0, 0}, {0.03f, 0.012f, 0.012f}));
  w.Marker("Muzzle", {0, 0.04f, 0.91f});
  w.Marker("LeftHandGrip", {0, 0.0f, 0.3f});
  // On the scope's axis, 0.01 behind its rear end at z -0.05.
  w.Marker("Sight", {0, 0.115f, -0.06f});
  FirstPersonClips(w, Kind::Sniper, "Bolt", 3.0f);
  return w.Finish();
}

std::string Pistol(const std::string& name, bool heavy) {
  WeaponParts w(name);
  const int frame = w.Material(palette::Polymer());
  const int slideMaterial = w.Material(heavy ? palette::Steel() : palette::Gunmetal());
  // The frame, the slide, its sights and the muzzle all derive from this length, so changing it
  // keeps them in line.
  const float length = heavy ? 0.21f : 0.18f;
  w.Box(frame, {0, 0.015f, 0.05f}, {0.028f, 0.025f, length * 0.8f});
  w.Box(frame, {0, -0.05f, -0.01f}, {0.03f, 0.11f, 0.045f}, 15);
  w.Box(frame, {0, -0.005f, 0.045f}, {0.006f, 0.03f, 0.04f});  // trigger guard
  // Three boxes share one mesh, so the sights travel with the slide when it cycles. Piece makes
  // only a single box.
  MeshBuilder slide;
  slide.SetMaterial(slideMaterial);
  slide.Box(At(0, 0, 0), {0.03f, 0.033f, length});
  slide.Box(At(0, 0.02f, length * 0.45f), {0.006f, 0.008f, 0.008f});
  slide.Box(At(0, 0.02f, -length * 0.45f), {0.016f, 0.008f, 0.008f});
  w.Part("Slide", {0, 0.045f, 0.05f}, slide);
  w.Part("Magazine", {0, -0.01f, -0.01f},
         Piece(frame, {0, -0.085f, -0.008f}, {0.024f, 0.02f, 0.04f}, 15));  // base plate shows
  // The slide's front face: its node is at z 0.05 and half its length lies ahead, giving 0.14 for
  // the light pistol and 0.155 for the heavy one.
  w.Marker("Muzzle", {0, 0.045f, 0.05f + length * 0.5f});
  w.Marker("LeftHandGrip", {0.0f, -0.06f, -0.01f});
  w.Marker("Sight", {0, 0.075f, 0.0f});
  FirstPersonClips(w, Kind::Pistol, "Slide", heavy ? 1.7f : 1.5f);
  return w.Finish();
}

std::string Blade(const std::string& name, bool tanto) {
  WeaponParts w(name);
  const int steel = w.Material(palette::Steel());
  const int handle = w.Material(tanto ? palette::Matte("Wrap", 0.1f, 0.06f, 0.05f) : palette::Polymer());
  const int guard = w.Material(palette::Gunmetal());
  const float length = tanto ? 0.2f : 0.17f;
  // Blade forward along +Z from the guard; the point is a wedge.
  w.Box(steel, {0, 0.01f, 0.02f + length * 0.4f}, {0.004f, tanto ? 0.032f : 0.028f, length * 0.8f});
  w.body.SetMaterial(steel);
  w.body.Wedge(Rotated(At(0, 0.01f, 0.02f + length * 0.9f), tanto ? 0.0f : 10.0f, {1, 0, 0}),
               {0.004f, tanto ? 0.032f : 0.028f, length * 0.2f});
  w.Box(guard, {0, 0.005f, 0.015f}, {0.02f, tanto ? 0.04f : 0.07f, 0.01f});
  w.Box(handle, {0, 0.005f, -0.045f}, {0.022f, 0.03f, 0.11f});
  w.Box(guard, {0, 0.005f, -0.104f}, {0.024f, 0.032f, 0.01f});
  // For a blade this is the tip.
  w.Marker("Muzzle", {0, 0.01f, 0.02f + length});
  w.Marker("LeftHandGrip", {0, 0.005f, -0.06f});
  FirstPersonClips(w, Kind::Melee, "Body", 0.5f);
  return w.Finish();
}

// Writes its own clips instead of calling FirstPersonClips, since it has a Pin to pull, no
// Magazine, and a Throw.
std::string Grenade() {
  WeaponParts w("Grenade");
  const int olive = w.Material(palette::Olive()), metal = w.Material(palette::Gunmetal());
  w.body.SetMaterial(olive);
  w.body.Sphere(At(0, 0.0f, 0.0f), 0.032f, 6, 10);
  w.body.SetMaterial(metal);
  // Cylinders run along +Z, so a turn of -90 about X stands this one upright.
  w.body.Cylinder(Rotated(At(0, 0.028f, 0), -90, {1, 0, 0}), 0.012f, 0.02f, 8);  // fuse, up
  w.Part("Lever", {0.013f, 0.04f, 0}, Piece(metal, {0.0f, -0.02f, 0}, {0.006f, 0.045f, 0.012f}, 0));
  MeshBuilder pin;
  pin.SetMaterial(metal);
  // A turn of 90 about Y lays the cylinder along X, across the fuse.
  pin.Cylinder(Rotated(At(0, 0, 0), 90, {0, 1, 0}), 0.008f, 0.004f, 8);
  w.Part("Pin", {-0.012f, 0.042f, 0}, pin);
  w.Marker("Muzzle", {0, 0.0f, 0.04f});
  w.Marker("LeftHandGrip", {-0.02f, 0.045f, 0});
  auto clip = [&](const char* name, bool loop, std::vector<Key> keys) {
    AddClip(w.b, w.nodes, name, loop, keys);
  };
  const Pose rest = Pose().Rot("Body", 0).Move("Body", 0, 0, 0);
  clip("Idle", true,
       {{0.0f, rest}, {1.0f, Pose().Rot("Body", 0, 4).Move("Body", 0, 0.004f, 0)}, {2.0f, rest}});
  clip("Draw", false, {{0.0f, Pose().Move("Body", 0, -0.25f, 0)}, {0.4f, rest}});
  clip("Hide", false, {{0.0f, rest}, {0.3f, Pose().Move("Body", 0, -0.25f, 0)}});
  // Stops with the pin still pulled out; only the pin moves.
  clip("Fire", false,
       {{0.0f, rest.With(Pose().Move("Pin", 0, 0, 0))},
        {0.3f, rest.With(Pose().Move("Pin", -0.08f, 0.02f, 0))}});
  clip("Reload", false, {{0.0f, rest}, {0.5f, rest}});
  // The pin is out by 0.25 s, and the later keys repeat its offset so it stays out while Body
  // swings back, then forward and down. These poses do not build on rest, so each states both Body
  // and Pin.
  clip("Throw", false,
       {{0.0f, rest.With(Pose().Move("Pin", 0, 0, 0))},
        {0.25f, rest.With(Pose().Move("Pin", -0.08f, 0.02f, 0))},
        {0.5f, Pose().Rot("Body", -60).Move("Body", 0.05f, 0.15f, -0.2f).Move("Pin", -0.08f, 0.02f, 0)},
        {0.7f, Pose().Rot("Body", 40).Move("Body", 0.0f, 0.05f, 0.35f).Move("Pin", -0.08f, 0.02f, 0)},
        {0.9f, Pose().Rot("Body", 60).Move("Body", 0.0f, -0.3f, 0.3f).Move("Pin", -0.08f, 0.02f, 0)}});
  return w.Finish();
}

}  // namespace

// Names must match exactly, including case. The flag passed to Pistol and Blade selects the heavy
// or tanto variant.
std::string BuildWeapon(const std::string& name) {
  if (name == "ARK7") return Rifle(name);
  if (name == "Scorpion") return Smg(name);
  if (name == "Breacher12") return Shotgun(name);
  if (name == "Longbow") return Sniper(name);
  if (name == "P9") return Pistol(name, false);
  if (name == "Falcon45") return Pistol(name, true);
  if (name == "Tanto") return Blade(name, true);
  if (name == "Knife") return Blade(name, false);
  if (name == "Grenade") return Grenade();
  // An unknown name is an error rather than an empty model.
  throw std::invalid_argument("no weapon recipe named " + name);
}

}  // namespace vardosk::models
