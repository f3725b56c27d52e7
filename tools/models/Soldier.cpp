// The humanoid soldier: a skinned low-poly body on a 17-bone skeleton (bones only translated at
// rest, so a bone's axes are the model's) and its clips. Enemy and squad differ in colours only.

#include <array>
#include <map>

#include "tools/models/Keyframes.h"
#include "tools/models/Models.h"
#include "tools/models/Palette.h"

namespace vardosk::models {

namespace {

// One row of the skeleton. A null parent marks the root; a parent must stand in an earlier row,
// because BuildSoldier looks up its node while walking the table once. A row's position is also
// the bone's joint number in the skin.
struct BoneSpec {
  const char* name;
  const char* parent;
  glm::vec3 offset;  // from the parent, metres
};

// Feet at y = 0, facing +Z; the soldier's left is +X.
constexpr std::array<BoneSpec, 17> kBones = {{
    {"Hips", nullptr, {0.0f, 0.95f, 0.0f}},
    {"Spine", "Hips", {0.0f, 0.1f, 0.0f}},
    {"Chest", "Spine", {0.0f, 0.2f, 0.0f}},
    {"Neck", "Chest", {0.0f, 0.25f, 0.0f}},
    {"Head", "Neck", {0.0f, 0.08f, 0.0f}},
    {"LeftShoulder", "Chest", {0.25f, 0.21f, 0.0f}},
    {"LeftElbow", "LeftShoulder", {0.0f, -0.28f, 0.0f}},
    {"LeftHand", "LeftElbow", {0.0f, -0.25f, 0.0f}},
    {"RightShoulder", "Chest", {-0.25f, 0.21f, 0.0f}},
    {"RightElbow", "RightShoulder", {0.0f, -0.28f, 0.0f}},
    {"RightHand", "RightElbow", {0.0f, -0.25f, 0.0f}},
    {"LeftHip", "Hips", {0.1f, -0.04f, 0.0f}},
    {"LeftKnee", "LeftHip", {0.0f, -0.43f, 0.0f}},
    {"LeftFoot", "LeftKnee", {0.0f, -0.40f, 0.0f}},
    {"RightHip", "Hips", {-0.1f, -0.04f, 0.0f}},
    {"RightKnee", "RightHip", {0.0f, -0.43f, 0.0f}},
    {"RightFoot", "RightKnee", {0.0f, -0.40f, 0.0f}},
}};

// Gives a bone's position in kBones, not its node number. An unknown name gives -1, the same value
// bind uses for no parent, so a misspelt parent would pass without an error.
int JointIndex(const char* name) {
  for (size_t i = 0; i < kBones.size(); ++i) {
    if (std::string(kBones[i].name) == name) return static_cast<int>(i);
  }
  return -1;
}

struct Colours {
  MaterialSpec uniform, trousers, vest, helmet, boots, gloves;
};

// The enemy wears camouflage; the squad plain tan, so a friend reads at a glance.
Colours EnemyColours() {
  return {palette::Textured(palette::Matte("Uniform", 0, 0, 0), "Camo", 0.55f, 0.58f, 0.5f),
          palette::Textured(palette::Matte("Trousers", 0, 0, 0), "Camo", 0.45f, 0.48f, 0.4f),
          palette::Matte("Vest", 0.07f, 0.08f, 0.05f),
          palette::Matte("Helmet", 0.12f, 0.15f, 0.08f),
          palette::Matte("Boots", 0.03f, 0.03f, 0.03f),
          palette::Matte("Gloves", 0.05f, 0.05f, 0.045f)};
}

Colours SquadColours() {
  return {palette::Matte("Uniform", 0.42f, 0.35f, 0.22f), palette::Matte("Trousers", 0.33f, 0.27f, 0.17f),
          palette::Matte("Vest", 0.09f, 0.13f, 0.2f),     palette::Matte("Helmet", 0.36f, 0.3f, 0.19f),
          palette::Matte("Boots", 0.12f, 0.08f, 0.05f),   palette::Matte("Gloves", 0.2f, 0.15f, 0.1f)};
}

// Every plain part shares one white material and keeps its colour in the vertices, and every part in a
// texture shares one material per texture: the body draws in one call per texture, not one per colour.
void BuildBody(MeshBuilder& m, const Colours& c, GltfBuilder& b) {
  const MaterialSpec uniform = c.uniform, trousers = c.trousers, vest = c.vest, helmet = c.helmet;
  const MaterialSpec boots = c.boots, gloves = c.gloves, skin = palette::Skin(), visor = palette::Polymer();
  std::map<std::string, int> shared;  // by texture ("" for plain)
  // Looks up by texture alone, so the first part with a given texture sets the finish for the
  // rest. That loses nothing while all the body's looks are Matte; a Metal part without a texture
  // would come out matte. The enemy ends up with two materials, Camo and Gear, the squad with Gear
  // alone.
  auto materialFor = [&](const MaterialSpec& look) {
    auto found = shared.find(look.texture);
    if (found != shared.end()) return found->second;
    MaterialSpec white = look;
    white.name = look.texture.empty() ? "Gear" : look.texture;
    // glTF multiplies the material colour by the vertex colour, so white lets the vertex colour
    // through unchanged.
    white.color = glm::vec4(1.0f);
    return shared[look.texture] = b.Material(white);
  };
  // Sets the joint for the boxes that follow, until the next bind, so call it before them. share
  // is the part given to the parent to soften the joint. below is passed as true for torso and
  // neck parts, which rise from their joint, and left false for limbs, which hang from theirs.
  auto bind = [&](const char* joint, const char* parent = nullptr, float share = 0.0f, bool below = false) {
    m.SetSkin({JointIndex(joint), parent ? JointIndex(parent) : -1, share, below});
  };
  auto box = [&](const MaterialSpec& look, glm::vec3 centre, glm::vec3 size) {
    m.SetMaterial(materialFor(look));
    m.SetColor(look.color);
    m.Box(At(centre), size);
  };

  // Box centres are in model space, not relative to the bone, so they must agree with the summed
  // offsets in kBones. The left elbow, for example, lies at 0.95 + 0.1 + 0.2 + 0.21 - 0.28 = 1.18,
  // and the forearm box reaches from there down to the hand at 0.93.
  bind("Hips");
  box(trousers, {0.0f, 0.93f, 0.0f}, {0.34f, 0.17f, 0.21f});
  box(vest, {0.0f, 0.99f, 0.0f}, {0.36f, 0.05f, 0.23f});  // belt
  bind("Spine", "Hips", 0.35f, true);
  box(uniform, {0.0f, 1.13f, 0.0f}, {0.31f, 0.18f, 0.19f});
  bind("Chest", "Spine", 0.25f, true);
  box(uniform, {0.0f, 1.36f, 0.0f}, {0.38f, 0.26f, 0.21f});
  box(vest, {0.0f, 1.33f, 0.0f}, {0.4f, 0.3f, 0.25f});
  for (float x : {-0.12f, 0.0f, 0.12f}) box(vest, {x, 1.25f, 0.14f}, {0.09f, 0.1f, 0.05f});  // pouches
  box(vest, {0.0f, 1.36f, -0.15f}, {0.26f, 0.22f, 0.06f});                                   // back plate
  bind("Neck", "Chest", 0.3f, true);
  box(skin, {0.0f, 1.535f, 0.0f}, {0.1f, 0.09f, 0.1f});
  bind("Head");
  box(skin, {0.0f, 1.69f, 0.01f}, {0.2f, 0.23f, 0.22f});
  box(visor, {0.0f, 1.71f, 0.12f}, {0.17f, 0.04f, 0.01f});
  box(helmet, {0.0f, 1.8f, -0.005f}, {0.25f, 0.12f, 0.27f});
  box(helmet, {0.0f, 1.745f, -0.005f}, {0.27f, 0.03f, 0.29f});
  // The two sides are mirror images: side flips x and picks the bone names, with +1 for the left
  // because the soldier's left is +X.
  for (float side : {1.0f, -1.0f}) {
    const char* shoulder = side > 0 ? "LeftShoulder" : "RightShoulder";
    const char* elbow = side > 0 ? "LeftElbow" : "RightElbow";
    const char* hand = side > 0 ? "LeftHand" : "RightHand";
    const char* hip = side > 0 ? "LeftHip" : "RightHip";
    const char* knee = side > 0 ? "LeftKnee" : "RightKnee";
    const char* foot = side > 0 ? "LeftFoot" : "RightFoot";
    const float ax = 0.25f * side, lx = 0.1f * side;
    bind(shoulder, "Chest", 0.2f);
    box(uniform, {ax, 1.32f, 0.0f}, {0.11f, 0.3f, 0.11f});
    box(vest, {ax, 1.45f, 0.0f}, {0.13f, 0.08f, 0.13f});
    bind(elbow, shoulder, 0.35f);
    box(uniform, {ax, 1.055f, 0.0f}, {0.095f, 0.25f, 0.095f});
    bind(hand, elbow, 0.2f);
    box(gloves, {ax, 0.875f, 0.0f}, {0.08f, 0.11f, 0.065f});
    bind(hip, "Hips", 0.3f);
    box(trousers, {lx, 0.7f, 0.0f}, {0.15f, 0.42f, 0.16f});
    bind(knee, hip, 0.35f);
    box(trousers, {lx, 0.28f, 0.0f}, {0.125f, 0.4f, 0.13f});
    box(vest, {lx, 0.46f, 0.07f}, {0.11f, 0.1f, 0.03f});  // knee pad
    bind(foot, knee, 0.1f);
    box(boots, {lx, 0.06f, 0.04f}, {0.12f, 0.12f, 0.27f});
  }
}

// Arm poses shared by the clips (Euler degrees, X then Y then Z). The right wrist turns so the
// weapon in the socket points straight ahead (aim, hold) or ahead and 20 degrees down (low ready).
Pose LowReady() {
  return Pose()
      .Rot("RightShoulder", -30, 20)
      .Rot("RightElbow", -60)
      .Rot("RightHand", 20, 0, -20)
      .Rot("LeftShoulder", -45, -30)
      .Rot("LeftElbow", -50);
}
Pose Hold() {
  return Pose()
      .Rot("RightShoulder", -45, 20)
      .Rot("RightElbow", -60)
      .Rot("RightHand", 10, 0, -15)
      .Rot("LeftShoulder", -70, -25)
      .Rot("LeftElbow", -20);
}
// The right arm's X angles sum to -75 - 25 + 10 = -90, so the barrel is level, and the wrist's -15
// cancels the shoulder's 15.
Pose AimArms() {
  return Pose()
      .Rot("RightShoulder", -75, 15)
      .Rot("RightElbow", -25)
      .Rot("RightHand", 10, 0, -15)
      .Rot("LeftShoulder", -85, -25)
      .Rot("LeftElbow", -5);
}
// Names the hips, spine, chest, head and leg bones even though they are at zero, so poses built on
// it state them explicitly. The arms are absent and come from an arm pose laid over it.
Pose Standing() {
  return Pose()
      .Rot("Hips", 0)
      .Move("Hips", 0, 0, 0)
      .Rot("Spine", 0)
      .Rot("Chest", 0)
      .Rot("Head", 0)
      .Rot("LeftHip", 0)
      .Rot("RightHip", 0)
      .Rot("LeftKnee", 0)
      .Rot("RightKnee", 0)
      .Rot("LeftFoot", 0)
      .Rot("RightFoot", 0);
}
// Hip, knee and foot angles that keep the foot flat.
Pose Leg(const char* side, float hip, float knee) {
  const std::string s = side;
  return Pose().Rot(s + "Hip", hip).Rot(s + "Knee", knee).Rot(s + "Foot", -(hip + knee) * 0.8f);
}
Pose Crouched() {
  return Standing()
      .With(Leg("Left", -60, 110))
      .With(Leg("Right", -55, 105))
      .Move("Hips", 0, -0.36f, -0.05f)
      .Rot("Spine", 15)
      .Rot("Chest", 5)
      .Rot("Head", -15);
}
Pose LyingBack() {
  return Standing()
      .Rot("Hips", -90)
      .Move("Hips", 0, -0.81f, -0.45f)
      .Rot("Head", -10, 20)
      .Rot("LeftShoulder", -150, 0, -20)
      .Rot("LeftElbow", -30)
      .Rot("RightShoulder", -120, 0, 30)
      .Rot("RightElbow", -50)
      .With(Leg("Left", -10, 15))
      .With(Leg("Right", 5, 5));
}
Pose LyingFront() {
  return Standing()
      .Rot("Hips", 90)
      .Move("Hips", 0, -0.81f, 0.45f)
      .Rot("Head", -30)
      .Rot("LeftShoulder", -100, -20)
      .Rot("LeftElbow", -60)
      .Rot("RightShoulder", -100, 20)
      .Rot("RightElbow", -60)
      .With(Leg("Left", 0, 10))
      .With(Leg("Right", 0, 10));
}

void AddClips(GltfBuilder& b, const std::map<std::string, int>& nodes) {
  const Pose stand = Standing();
  auto clip = [&](const char* name, bool loop, std::vector<Key> keys) {
    AddClip(b, nodes, name, loop, keys);
  };

  // Looping clips end on the pose they started with, so the wrap to the first key shows no jump.
  const Pose idle = stand.With(LowReady());
  clip("Idle", true,
       {{0.0f, idle},
        {1.0f, idle.With(Pose().Rot("Chest", -2).Rot("Head", 3, 6).Move("Hips", 0, -0.005f, 0))},
        {2.0f, idle}});

  // Makes one full stride from five keys: legs apart, right foot passing, legs apart the other
  // way, left foot passing, then the first key again. swing is the forward hip angle, lift the
  // knee bend of the passing leg, and bob lowers the hips while the legs are apart and reach less
  // far down.
  auto cycle = [&](float period, float swing, float lift, float bob, float lean, const Pose& arms) {
    const Pose base = stand.With(arms).Rot("Spine", lean).Rot("Chest", 0, 0, 0);
    auto at = [&](float f, float leftHip, float leftKnee, float rightHip, float rightKnee, float drop) {
      // The chest twists with the legs: for Walk the hips differ by -25 - 20 = -45 at the start,
      // so it turns -6.75 degrees, and +6.75 half a stride later.
      return Key{period * f, base.With(Leg("Left", leftHip, leftKnee))
                                 .With(Leg("Right", rightHip, rightKnee))
                                 .Move("Hips", 0, -drop, 0)
                                 .Rot("Chest", 0, (leftHip - rightHip) * 0.15f, 0)};
    };
    return std::vector<Key>{at(0.0f, -swing, 5, swing * 0.8f, 10, bob), at(0.25f, 0, 5, 0, lift, 0),
                            at(0.5f, swing * 0.8f, 10, -swing, 5, bob), at(0.75f, 0, lift, 0, 5, 0),
                            at(1.0f, -swing, 5, swing * 0.8f, 10, bob)};
  };
  clip("Walk", true, cycle(1.0f, 25, 40, 0.03f, 4, Hold()));
  clip("Run", true, cycle(0.66f, 40, 80, 0.05f, 14, Hold()));

  const Pose crouch = Crouched().With(Hold());
  clip("Crouch", true, {{0.0f, crouch}, {1.0f, crouch.With(Pose().Rot("Chest", 3))}, {2.0f, crouch}});
  // l and r shift each hip from the crouch, and the knee gives back half. With l = -20 the left
  // hip goes to -80 and the knee to 120. The callers pass opposite values so the legs alternate.
  auto crouchStep = [&](float t, float l, float r) {
    return Key{t,
               crouch.With(Leg("Left", -60 + l, 110 - l * 0.5f)).With(Leg("Right", -55 + r, 105 - r * 0.5f))};
  };
  clip("CrouchWalk", true,
       {crouchStep(0.0f, -20, 20), crouchStep(0.3f, 0, 0), crouchStep(0.6f, 20, -20), crouchStep(0.9f, 0, 0),
        crouchStep(1.2f, -20, 20)});

  const Pose aim = stand.With(AimArms()).With(Leg("Left", -10, 10)).With(Leg("Right", 8, 8));
  clip("Aim", true, {{0.0f, aim}, {1.0f, aim.With(Pose().Rot("Chest", -1, 1))}, {2.0f, aim}});
  // Starts and ends on the aim pose, so it can join Aim at either end. The kick at 0.05 s tips the
  // chest by 5 degrees and each shoulder by 7, from -75 to -82 and -85 to -92, then settles three
  // times more slowly.
  clip(
      "Fire", false,
      {{0.0f, aim},
       {0.05f, aim.With(Pose().Rot("Chest", -5).Rot("RightShoulder", -82, 15).Rot("LeftShoulder", -92, -25))},
       {0.2f, aim}});

  const Pose hold = stand.With(Hold());
  // The reload poses change only the left arm and the head; the right arm keeps its hold, so the
  // weapon stays put in the hand.
  const Pose magOut = hold.With(Pose().Rot("LeftShoulder", -30, -10).Rot("LeftElbow", -70).Rot("Head", 20));
  const Pose magDown =
      hold.With(Pose().Rot("LeftShoulder", -5, -10, 10).Rot("LeftElbow", -20).Rot("Head", 25));
  clip("Reload", false,
       {{0.0f, hold},
        {0.4f, magOut},
        {0.8f, magDown},
        {1.3f, magOut},
        {1.6f, magOut.With(Pose().Rot("Head", 10))},
        {2.0f, hold}});

  const Pose flinch = hold.With(
      Pose().Rot("Spine", -10).Rot("Chest", -12, 10).Rot("Head", -20, -10).Move("Hips", 0, 0, -0.05f));
  clip("Hit", false, {{0.0f, hold}, {0.1f, flinch}, {0.4f, hold}});

  // Dying goes through this half collapse, hips 0.2 down and knees bent, so the body folds before
  // it tips over.
  const Pose buckle = stand.With(Hold())
                          .With(Leg("Left", -25, 45))
                          .With(Leg("Right", -20, 40))
                          .Rot("Spine", -20)
                          .Rot("Head", -25)
                          .Move("Hips", 0, -0.2f, -0.1f);
  const Pose fallen = LyingBack();
  clip("Die", false,
       {{0.0f, hold},
        {0.3f, buckle},
        {0.7f, fallen.With(Pose().Rot("Hips", -70).Move("Hips", 0, -0.6f, -0.4f))},
        {0.9f, fallen},
        {1.2f, fallen}});

  const Pose sitting = Standing()
                           .Move("Hips", 0, -0.78f, -0.3f)
                           .Rot("Spine", 25)
                           .With(Leg("Left", -80, 60))
                           .With(Leg("Right", -90, 20))
                           .Rot("LeftShoulder", 20, 0, 10)
                           .Rot("RightShoulder", 25, 0, -10);
  const Pose crouchLow = Crouched().With(LowReady());
  // Begins on the pose Die ends with and finishes on the first pose of Idle, so the clips can
  // follow one another without a jump. Keep fallen shared between the two.
  clip("GetUpBack", false,
       {{0.0f, fallen}, {0.6f, sitting}, {1.2f, crouchLow}, {2.0f, stand.With(LowReady())}});

  const Pose lyingFront = LyingFront();
  // The hips tip forward by 70 and the thighs turn back by 70, so the thighs stand upright with
  // the knees near the ground; the arms, at 70 - 75 = -5, hang almost straight down.
  const Pose allFours = Standing()
                            .Rot("Hips", 70)
                            .Move("Hips", 0, -0.45f, 0.2f)
                            .With(Leg("Left", -70, 95))
                            .With(Leg("Right", -70, 95))
                            .Rot("LeftShoulder", -75)
                            .Rot("RightShoulder", -75)
                            .Rot("Head", -40);
  clip("GetUpFront", false,
       {{0.0f, lyingFront}, {0.7f, allFours}, {1.3f, crouchLow}, {2.0f, stand.With(LowReady())}});
}

}  // namespace

// Order matters: bones are created first, because the socket, the skin and the clips all look them
// up in nodes. The squad flag changes only the colours, so both soldiers have the same skeleton
// and clips.
std::string BuildSoldier(bool squad) {
  GltfBuilder b;
  // The scene's roots go straight under the model's root object (named after the file).
  const int root = -1;
  std::map<std::string, int> nodes;
  std::vector<int> joints;
  for (const auto& bone : kBones) {
    const int parent = bone.parent ? nodes.at(bone.parent) : root;
    nodes[bone.name] = b.Node(bone.name, parent, bone.offset);
    // Filled in kBones order, so joints[i] is the node of the bone JointIndex numbers as i. The
    // body's skin weights depend on this match; reordering joints alone would bind parts to the
    // wrong bones.
    joints.push_back(nodes[bone.name]);
  }
  // Where a held weapon goes: its +Z runs along the hand's -Y (out of the fist).
  b.Node("WeaponSocket", nodes.at("RightHand"), {0.0f, -0.06f, 0.0f}, Euler({90.0f, 0.0f, 0.0f}));
  const int body = b.Node("Body", root);
  MeshBuilder mesh;
  BuildBody(mesh, squad ? SquadColours() : EnemyColours(), b);
  b.AttachMesh(body, "Body", mesh, true);
  b.Skin("Skeleton", body, nodes.at("Hips"), joints);
  AddClips(b, nodes);
  return b.Serialize();
}

}  // namespace vardosk::models
