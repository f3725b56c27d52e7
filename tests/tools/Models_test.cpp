// The committed models: each one is what its recipe builds today (so a rerun of the generator
// changes nothing), and each file is a well-formed glTF the game can rely on.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include "tools/models/Models.h"

namespace {

namespace fs = std::filesystem;
using vardosk::models::AllModels;

// The source folder is fixed at compile time, so the tests find the committed files from any
// working directory.
const fs::path kModels = fs::path(VARDOSK_SOURCE_DIR) / "assets" / "Models";

// Binary mode keeps the bytes as they are for the exact comparison with a fresh build. A file that
// cannot be opened gives an empty string, which then fails in the comparison or in the loader.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Warnings count as failures too. EXPECT is used because ASSERT needs a function that returns
// void; after a failed load the caller therefore still receives a model, and its own assertions
// run on that.
tinygltf::Model Load(const std::string& bytes, const std::string& name) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  const bool ok = loader.LoadBinaryFromMemory(&model, &error, &warning,
                                              reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned>(bytes.size()));
  EXPECT_TRUE(ok) << name << ": " << error;
  EXPECT_TRUE(warning.empty()) << name << ": " << warning;
  return model;
}

// Returns the index of the first node with that name, or -1 if there is none.
int NodeNamed(const tinygltf::Model& m, const std::string& name) {
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    if (m.nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// A set makes the comparison independent of the order in which the clips are stored.
std::set<std::string> ClipNames(const tinygltf::Model& m) {
  std::set<std::string> names;
  for (const auto& a : m.animations) names.insert(a.name);
  return names;
}

// Reads accessor `index` as floats (any component count).
std::vector<float> Floats(const tinygltf::Model& m, int index) {
  // Expects float components that lie next to each other in the first buffer, as neither the
  // component type nor a stride is consulted. The result is flat: 24 entries of a three-part type
  // give 72 floats, so callers step by 3 or 4.
  const auto& a = m.accessors[static_cast<size_t>(index)];
  const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  const auto* p = reinterpret_cast<const float*>(m.buffers[0].data.data() + v.byteOffset + a.byteOffset);
  const size_t n = a.count * static_cast<size_t>(tinygltf::GetNumComponentsInType(a.type));
  return {p, p + n};
}

// Widens both index sizes to 32 bits so that callers need only one type. Whatever is not an
// unsigned short is read as 32-bit.
std::vector<uint32_t> Indices(const tinygltf::Model& m, int index) {
  const auto& a = m.accessors[static_cast<size_t>(index)];
  const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  const unsigned char* p = m.buffers[0].data.data() + v.byteOffset + a.byteOffset;
  std::vector<uint32_t> out;
  for (size_t i = 0; i < a.count; ++i) {
    out.push_back(a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                      ? reinterpret_cast<const uint16_t*>(p)[i]
                      : reinterpret_cast<const uint32_t*>(p)[i]);
  }
  return out;
}

TEST(Models, CommittedFilesAreWhatTheGeneratorBuilds) {
  // Collects the expected file names, so that the folder can afterwards be checked in the other
  // direction.
  std::set<std::string> recipes;
  for (const auto& recipe : AllModels()) {
    recipes.insert(recipe.name + ".glb");
    const std::string built = recipe.build();
    // A recipe must give the same bytes twice. If it did not, the comparison with the committed
    // file could fail without any change to the recipe.
    EXPECT_EQ(built, recipe.build()) << recipe.name << " differs between two builds";
    // Comparing inside EXPECT_TRUE keeps the binary contents of both sides out of the failure
    // message.
    EXPECT_TRUE(built == ReadFile(kModels / (recipe.name + ".glb")))
        << recipe.name << ".glb is stale: run model_generator";
  }
  // Catches files left behind when a recipe is renamed or removed; anything else put in this
  // folder fails as well.
  for (const auto& entry : fs::directory_iterator(kModels)) {
    EXPECT_TRUE(recipes.count(entry.path().filename().string())) << entry.path() << " has no recipe";
  }
}

TEST(Models, EveryFileIsWellFormed) {
  for (const auto& recipe : AllModels()) {
    SCOPED_TRACE(recipe.name);
    const auto m = Load(ReadFile(kModels / (recipe.name + ".glb")), recipe.name);
    ASSERT_EQ(m.scenes.size(), 1u);
    // The loader puts the scene's roots under an object named after the file: none repeats it.
    ASSERT_FALSE(m.scenes[0].nodes.empty());
    for (int r : m.scenes[0].nodes) EXPECT_NE(m.nodes[static_cast<size_t>(r)].name, recipe.name);
    ASSERT_FALSE(m.meshes.empty());
    // Textures are embedded (a model loads from any asset folder) and decode.
    for (const auto& image : m.images) {
      EXPECT_TRUE(image.uri.empty()) << image.uri;
      EXPECT_GE(image.bufferView, 0);
      EXPECT_GT(image.width, 0) << image.name;
    }
    for (const auto& mesh : m.meshes) {
      for (const auto& p : mesh.primitives) {
        // tinygltf marks a primitive without a material with -1.
        ASSERT_GE(p.material, 0);
        const auto positions = Floats(m, p.attributes.at("POSITION"));
        const auto normals = Floats(m, p.attributes.at("NORMAL"));
        ASSERT_EQ(positions.size(), normals.size());
        ASSERT_TRUE(p.attributes.count("TEXCOORD_0"));
        // Three floats make one normal. It must have length 1 within a thousandth, as lighting
        // calculations take unit normals for granted.
        for (size_t i = 0; i < normals.size(); i += 3) {
          const float len = std::sqrt(normals[i] * normals[i] + normals[i + 1] * normals[i + 1] +
                                      normals[i + 2] * normals[i + 2]);
          ASSERT_NEAR(len, 1.0f, 1e-3f);
        }
        const auto indices = Indices(m, p.indices);
        // Three indices make a triangle, so a remainder would mean an incomplete one.
        ASSERT_EQ(indices.size() % 3, 0u);
        // Three floats make one position, so a third of the size is the vertex count: 72 floats
        // are 24 vertices, and 23 is the highest valid index.
        for (uint32_t i : indices) ASSERT_LT(i, positions.size() / 3);
        if (p.attributes.count("WEIGHTS_0")) {
          const auto w = Floats(m, p.attributes.at("WEIGHTS_0"));
          // Each vertex has four weights that must add up to 1; any other sum would scale the
          // vertex towards or away from the origin when it is skinned.
          for (size_t i = 0; i < w.size(); i += 4)
            ASSERT_NEAR(w[i] + w[i + 1] + w[i + 2] + w[i + 3], 1.0f, 1e-4f);
        }
      }
    }
    for (const auto& a : m.animations) {
      ASSERT_FALSE(a.channels.empty()) << a.name;
      for (const auto& s : a.samplers) {
        const auto times = Floats(m, s.input);
        // Playback looks up the keys around a moment, which needs times in rising order; equal
        // neighbours pass this check.
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << a.name;
      }
    }
  }
}

TEST(Models, SoldiersHaveTheHumanoidSkeletonAndClips) {
  const std::vector<std::string> bones = {
      "Hips",      "Spine",    "Chest",         "Neck",       "Head",      "LeftShoulder",
      "LeftElbow", "LeftHand", "RightShoulder", "RightElbow", "RightHand", "LeftHip",
      "LeftKnee",  "LeftFoot", "RightHip",      "RightKnee",  "RightFoot"};
  const std::set<std::string> clips = {"Idle", "Walk",   "Run", "Crouch", "CrouchWalk", "Aim",
                                       "Fire", "Reload", "Hit", "Die",    "GetUpBack",  "GetUpFront"};
  // Both soldiers are held to one list of bones and clips, so an animation or a lookup by bone
  // name fits either of them.
  for (const char* name : {"Soldier", "SquadSoldier"}) {
    SCOPED_TRACE(name);
    const auto m = Load(ReadFile(kModels / (std::string(name) + ".glb")), name);
    ASSERT_EQ(m.skins.size(), 1u);
    const auto& skin = m.skins[0];
    std::set<std::string> joints;
    for (int j : skin.joints) joints.insert(m.nodes[static_cast<size_t>(j)].name);
    for (const auto& bone : bones) EXPECT_TRUE(joints.count(bone)) << bone;
    // Each bone was found above, so an equal count rules out extra joints.
    EXPECT_EQ(joints.size(), bones.size());
    // The hierarchy the game walks: Hips a root of the scene, the chains down to hands and feet.
    const auto& roots = m.scenes[0].nodes;
    EXPECT_NE(std::find(roots.begin(), roots.end(), NodeNamed(m, "Hips")), roots.end());
    const std::vector<std::pair<std::string, std::string>> links = {
        {"Hips", "Spine"},         {"Spine", "Chest"},         {"Chest", "Neck"},
        {"Neck", "Head"},          {"Chest", "LeftShoulder"},  {"LeftShoulder", "LeftElbow"},
        {"LeftElbow", "LeftHand"}, {"Chest", "RightShoulder"}, {"RightElbow", "RightHand"},
        {"Hips", "LeftHip"},       {"LeftHip", "LeftKnee"},    {"LeftKnee", "LeftFoot"},
        {"Hips", "RightHip"},      {"RightKnee", "RightFoot"}};
    for (const auto& [parent, child] : links) {
      const auto& children = m.nodes[static_cast<size_t>(NodeNamed(m, parent))].children;
      EXPECT_NE(std::find(children.begin(), children.end(), NodeNamed(m, child)), children.end())
          << parent << " -> " << child;
    }
    // Every skinned vertex is bound to at most 4 joints of this skin.
    const auto& body = m.nodes[static_cast<size_t>(NodeNamed(m, "Body"))];
    ASSERT_EQ(body.skin, 0);
    for (const auto& p : m.meshes[static_cast<size_t>(body.mesh)].primitives) {
      ASSERT_TRUE(p.attributes.count("JOINTS_0"));
      const auto& a = m.accessors[static_cast<size_t>(p.attributes.at("JOINTS_0"))];
      EXPECT_EQ(a.type, TINYGLTF_TYPE_VEC4);
      const auto& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
      const auto* j = reinterpret_cast<const uint16_t*>(m.buffers[0].data.data() + v.byteOffset);
      // The values index the skin's joint list, not the model's nodes, so the limit is the number
      // of joints. Each vertex brings four of them.
      for (size_t i = 0; i < a.count * 4; ++i) ASSERT_LT(j[i], skin.joints.size());
    }
    // One primitive (one draw) per texture: plain parts keep their colours in the vertices.
    std::set<int> textures;
    for (const auto& p : m.meshes[static_cast<size_t>(body.mesh)].primitives)
      textures.insert(
          m.materials[static_cast<size_t>(p.material)].pbrMetallicRoughness.baseColorTexture.index);
    // Equal counts mean that no two primitives share a texture. Parts without one all report the
    // index -1, so they too have to be merged into a single primitive.
    EXPECT_EQ(m.meshes[static_cast<size_t>(body.mesh)].primitives.size(), textures.size());
    EXPECT_EQ(ClipNames(m), clips);
  }
}

TEST(Models, WeaponsHaveTheirMarkersAndClips) {
  // The clips every weapon needs. The table below lists only what a weapon has on top of these.
  const std::set<std::string> firstPerson = {"Idle", "Fire", "Reload", "Draw", "Hide"};
  struct Case {
    const char* name;
    std::set<std::string> extraClips;
  };
  const std::vector<Case> cases = {
      {"ARK7", {}},     {"Breacher12", {}},    {"Falcon45", {}},      {"Longbow", {}},       {"P9", {}},
      {"Scorpion", {}}, {"Tanto", {"Attack"}}, {"Knife", {"Attack"}}, {"Grenade", {"Throw"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = Load(ReadFile(kModels / (std::string(c.name) + ".glb")), c.name);
    const int muzzle = NodeNamed(m, "Muzzle");
    // Stops the test here if the marker is missing, because its index is used to reach the node
    // further down.
    ASSERT_GE(muzzle, 0);
    EXPECT_GE(NodeNamed(m, "LeftHandGrip"), 0);
    // The muzzle leads: a weapon faces +Z from its grip.
    EXPECT_GT(m.nodes[static_cast<size_t>(muzzle)].translation.at(2), 0.0);
    // Copied for each weapon so that one's extra clip does not reach the next: Knife expects six
    // names, P9 only the common five.
    auto expected = firstPerson;
    expected.insert(c.extraClips.begin(), c.extraClips.end());
    EXPECT_EQ(ClipNames(m), expected);
  }
}

TEST(Models, PropsStandOnTheGround) {
  for (const char* name : {"Crate", "Barrel", "Wall", "Container", "Fence", "Ladder", "Door", "Sandbags",
                           "Hut", "Tank", "Pipe", "Crane", "AmmoBox", "Medkit", "GrenadePickup", "Bomb"}) {
    SCOPED_TRACE(name);
    const auto m = Load(ReadFile(kModels / (std::string(name) + ".glb")), name);
    // Starts far above any prop, so the first primitive replaces it; a model with no primitives
    // would keep it and fail.
    double minY = 1e9;
    for (const auto& mesh : m.meshes) {
      for (const auto& p : mesh.primitives) {
        // Takes the lowest y from the bounds stored with the positions, without going through the
        // vertices. Node transforms are not applied, so the geometry itself has to start at the
        // ground.
        minY = std::min(minY, m.accessors[static_cast<size_t>(p.attributes.at("POSITION"))].minValues.at(1));
      }
    }
    // The tolerance works both ways: a prop that floats or sinks by more than 0.02 fails.
    EXPECT_NEAR(minY, 0.0, 0.02) << "origin at the bottom";
  }
}

}  // namespace
