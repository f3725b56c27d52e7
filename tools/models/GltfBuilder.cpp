/*
 * Collects a glTF model in memory and writes it out as one binary. Vertex arrays, indices,
 * animation keys, bind matrices and PNG bytes all pass through View, which appends them to buffer
 * 0; Data then describes typed arrays with an accessor and hands back its index. Indices are
 * positions in vectors that only grow, so one that has been handed out stays valid. Nodes have to
 * exist before a child, mesh, skin or clip refers to them, and Serialize comes last because it
 * captures only what has been added so far.
 */
#include "tools/models/GltfBuilder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vardosk::models {

namespace {
// A function-local static is built on first use, so a caller running during static initialisation
// still gets a constructed string.
std::string& TextureFolderSetting() {
  static std::string folder = std::string(VARDOSK_SOURCE_DIR) + "/assets/Textures";
  return folder;
}
}  // namespace

const std::string& TextureFolder() { return TextureFolderSetting(); }
// The folder is shared by every builder in the process. TextureIndex reads it on each cache miss,
// so a change affects later loads but not textures a builder already holds.
void SetTextureFolder(const std::string& folder) { TextureFolderSetting() = folder; }

namespace {
constexpr int kArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;
constexpr int kElementBuffer = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;

std::vector<double> Doubles(const float* p, int n) { return std::vector<double>(p, p + n); }
}  // namespace

// Buffer 0 and scene 0 must exist from the start, because View and Node index them without
// checking.
GltfBuilder::GltfBuilder() {
  model_.asset.version = "2.0";
  model_.asset.generator = "Vardosk model generator";
  model_.buffers.emplace_back();
  model_.scenes.emplace_back();
  model_.scenes[0].name = "Scene";
  model_.defaultScene = 0;
}

// Each call appends a new material, even for an equal spec. MeshBuilder groups shapes by this
// index, so asking twice for the same look would split a mesh into two primitives; keep the index
// and reuse it.
int GltfBuilder::Material(const MaterialSpec& spec) {
  tinygltf::Material m;
  m.name = spec.name;
  m.pbrMetallicRoughness.baseColorFactor = {spec.color.r, spec.color.g, spec.color.b, spec.color.a};
  m.pbrMetallicRoughness.metallicFactor = spec.metallic;
  m.pbrMetallicRoughness.roughnessFactor = spec.roughness;
  if (spec.emission != glm::vec3(0.0f))
    m.emissiveFactor = {spec.emission.r, spec.emission.g, spec.emission.b};
  // glTF's default alpha mode is opaque and ignores alpha, so a translucent colour needs blending
  // switched on.
  if (spec.color.a < 1.0f) m.alphaMode = "BLEND";
  if (!spec.texture.empty()) m.pbrMetallicRoughness.baseColorTexture.index = TextureIndex(spec.texture);
  model_.materials.push_back(m);
  return static_cast<int>(model_.materials.size()) - 1;
}

// Textures are the shipped PNGs, embedded: a model then loads from any asset folder on its own.
// They tile, so the sampler repeats.
int GltfBuilder::TextureIndex(const std::string& name) {
  // Two materials that name the same texture share one entry, so the PNG bytes enter the buffer
  // once per builder.
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  // One sampler serves all the textures, which is why each of them can refer to sampler 0 below.
  if (model_.samplers.empty()) {
    tinygltf::Sampler sampler;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    sampler.wrapS = sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
    model_.samplers.push_back(sampler);
  }
  const auto path = std::filesystem::path(TextureFolder()) / (name + ".png");
  std::ifstream in(path, std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that fails to open also reads as an empty string, so this one test covers both a
  // missing and an empty PNG.
  if (png.empty()) throw std::runtime_error("cannot read the texture " + path.string());
  tinygltf::Image image;
  image.name = name;
  image.mimeType = "image/png";
  // The target is -1 because glTF defines targets for vertex and index data only, and an image is
  // neither.
  image.bufferView = View(png.data(), png.size(), -1);
  model_.images.push_back(image);
  tinygltf::Texture texture;
  texture.name = name;
  texture.sampler = 0;
  texture.source = static_cast<int>(model_.images.size()) - 1;
  model_.textures.push_back(texture);
  const int index = static_cast<int>(model_.textures.size()) - 1;
  textures_[name] = index;
  return index;
}

// Transform parts equal to the identity are left out, so readers of a node must treat an empty
// vector as the default, as WorldRest does. The parent has to be added first, which gives it a
// smaller index than its child and keeps the tree free of cycles.
int GltfBuilder::Node(const std::string& name, int parent, glm::vec3 t, glm::quat r, glm::vec3 s) {
  tinygltf::Node n;
  n.name = name;
  if (t != glm::vec3(0.0f)) n.translation = {t.x, t.y, t.z};
  // glm's constructor takes w first, while glTF stores x, y, z, w.
  if (r != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) n.rotation = {r.x, r.y, r.z, r.w};
  if (s != glm::vec3(1.0f)) n.scale = {s.x, s.y, s.z};
  const int index = static_cast<int>(model_.nodes.size());
  model_.nodes.push_back(n);
  // Kept in step with model_.nodes, one entry per node. glTF records only child lists, and
  // WorldRest needs to climb the other way.
  parents_.push_back(parent);
  if (parent < 0) {
    model_.scenes[0].nodes.push_back(index);
  } else {
    model_.nodes[static_cast<size_t>(parent)].children.push_back(index);
  }
  return index;
}

// Climbs from the node to its scene root, multiplying each ancestor on the left: a hand under an
// arm under a body gives body * arm * hand. A negative index gives the identity.
glm::mat4 GltfBuilder::WorldRest(int node) const {
  glm::mat4 world(1.0f);
  for (int n = node; n >= 0; n = parents_[static_cast<size_t>(n)]) {
    const auto& gn = model_.nodes[static_cast<size_t>(n)];
    // Built as translation * rotation * scale, the order glTF prescribes, so scale acts on a point
    // first.
    glm::mat4 local(1.0f);
    if (!gn.translation.empty())
      local = glm::translate(local, glm::vec3(gn.translation[0], gn.translation[1], gn.translation[2]));
    if (!gn.rotation.empty())
      local *=
          glm::mat4_cast(glm::quat(static_cast<float>(gn.rotation[3]), static_cast<float>(gn.rotation[0]),
                                   static_cast<float>(gn.rotation[1]), static_cast<float>(gn.rotation[2])));
    if (!gn.scale.empty()) local = glm::scale(local, glm::vec3(gn.scale[0], gn.scale[1], gn.scale[2]));
    world = local * world;
  }
  return world;
}

// Pads with zeros up to a multiple of four before appending, since glTF wants accessor data
// aligned to its component size. With 10 bytes present, two zeros are added and the view starts at
// 12; the padding belongs to no view.
int GltfBuilder::View(const void* data, size_t bytes, int target) {
  auto& buffer = model_.buffers[0].data;
  while (buffer.size() % 4 != 0) buffer.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* p = static_cast<const unsigned char*>(data);
  // The insert may reallocate the buffer, so `data` must not point into it.
  buffer.insert(buffer.end(), p, p + bytes);
  model_.bufferViews.push_back(view);
  return static_cast<int>(model_.bufferViews.size()) - 1;
}

// The accessor's own byte offset stays at zero because each view holds exactly one tightly packed
// array.
int GltfBuilder::Accessor(int view, int componentType, int type, size_t count, std::vector<double> min,
                          std::vector<double> max) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  a.minValues = std::move(min);
  a.maxValues = std::move(max);
  model_.accessors.push_back(a);
  return static_cast<int>(model_.accessors.size()) - 1;
}

// Returns the accessor index, not the view index. T's memory layout must match `componentType` and
// `type`, as the bytes are copied unconverted and nothing here compares them.
template <typename T>
int GltfBuilder::Data(const std::vector<T>& values, int componentType, int type, int target, bool bounds) {
  const int view = View(values.data(), values.size() * sizeof(T), target);
  std::vector<double> min, max;
  // Bounds are written where glTF requires them: positions and animation times.
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, glm::vec3>) {
    if (bounds && !values.empty()) {
      // Bounds are taken per component: (1, 5, 0) and (3, 2, -1) give a minimum of (1, 2, -1) and
      // a maximum of (3, 5, 0), which need not be actual vertices.
      T lo = values[0], hi = values[0];
      for (const auto& v : values) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
      if constexpr (std::is_same_v<T, float>) {
        min = {static_cast<double>(lo)};
        max = {static_cast<double>(hi)};
      } else {
        min = Doubles(glm::value_ptr(lo), 3);
        max = Doubles(glm::value_ptr(hi), 3);
      }
    }
  }
  return Accessor(view, componentType, type, values.size(), std::move(min), std::move(max));
}

// Each material part becomes one primitive, its vertex structs split into one array per attribute.
// The geometry is copied here, so shapes added to `mesh` afterwards do not appear.
void GltfBuilder::AttachMesh(int node, const std::string& name, const MeshBuilder& mesh, bool skinned) {
  tinygltf::Mesh m;
  m.name = name;
  for (const auto& part : mesh.Parts()) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights, colors;
    bool coloured = false;
    for (const auto& v : part.vertices) {
      colors.push_back(v.color);
      // One vertex that isn't white makes the whole part carry colours. White leaves the material
      // colour unchanged, so an all-white part can omit the attribute.
      coloured = coloured || v.color != glm::vec4(1.0f);
      positions.push_back(v.position);
      normals.push_back(v.normal);
      uvs.push_back(v.uv);
      joints.push_back(v.joints);
      weights.push_back(v.weights);
    }
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.material = part.material;
    p.attributes["POSITION"] =
        Data(positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, kArrayBuffer, true);
    p.attributes["NORMAL"] = Data(normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, kArrayBuffer);
    p.attributes["TEXCOORD_0"] = Data(uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, kArrayBuffer);
    if (coloured)
      p.attributes["COLOR_0"] = Data(colors, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, kArrayBuffer);
    if (skinned) {
      p.attributes["JOINTS_0"] =
          Data(joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, kArrayBuffer);
      p.attributes["WEIGHTS_0"] =
          Data(weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, kArrayBuffer);
    }
    // With 65535 vertices the highest index is 65534, which fits 16 bits and stays clear of 65535,
    // the primitive restart value glTF forbids. One vertex more needs 32-bit indices.
    if (part.vertices.size() <= 65535) {
      std::vector<uint16_t> indices(part.indices.begin(), part.indices.end());
      p.indices = Data(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, kElementBuffer);
    } else {
      p.indices =
          Data(part.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, kElementBuffer);
    }
    m.primitives.push_back(p);
  }
  model_.meshes.push_back(m);
  model_.nodes[static_cast<size_t>(node)].mesh = static_cast<int>(model_.meshes.size()) - 1;
}

// The joint numbers stored in the vertices are positions in `joints`, not node indices, so this
// list must follow the numbering given to MeshBuilder::SetSkin.
void GltfBuilder::Skin(const std::string& name, int meshNode, int skeletonRoot,
                       const std::vector<int>& joints) {
  std::vector<glm::mat4> inverseBind;
  // The inverse carries a vertex from model space into the joint's rest space. For an unrotated
  // joint resting at height 1.2, a vertex at 1.5 becomes 0.3 above it, and then follows the joint
  // as it moves.
  for (int j : joints) inverseBind.push_back(glm::inverse(WorldRest(j)));
  tinygltf::Skin skin;
  skin.name = name;
  skin.skeleton = skeletonRoot;
  skin.joints = joints;
  skin.inverseBindMatrices = Data(inverseBind, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, -1);
  model_.skins.push_back(skin);
  model_.nodes[static_cast<size_t>(meshNode)].skin = static_cast<int>(model_.skins.size()) - 1;
}

void GltfBuilder::Animation(const Clip& clip) {
  tinygltf::Animation a;
  a.name = clip.name;
  // Core glTF has no loop flag, so it travels as an extra that the player has to look for; its
  // absence means no looping.
  if (clip.loop) {
    tinygltf::Value::Object extras;
    extras["loop"] = tinygltf::Value(true);
    a.extras = tinygltf::Value(extras);
  }
  for (const auto& track : clip.tracks) {
    // Written once per track and shared by its channels, so they all run on the same key times.
    const int input = Data(track.times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, -1, true);
    auto channel = [&](const std::string& path, int output) {
      tinygltf::AnimationSampler sampler;
      sampler.input = input;
      sampler.output = output;
      sampler.interpolation = "LINEAR";
      a.samplers.push_back(sampler);
      tinygltf::AnimationChannel c;
      // Sampler indices count within this animation, not across the model.
      c.sampler = static_cast<int>(a.samplers.size()) - 1;
      c.target_node = track.node;
      c.target_path = path;
      a.channels.push_back(c);
    };
    // Linear interpolation needs exactly one value per time, so three times with two rotations
    // throw.
    auto check = [&](size_t n) {
      if (n != track.times.size())
        throw std::logic_error(clip.name + ": a track's keys and times differ in count");
    };
    if (!track.translations.empty()) {
      check(track.translations.size());
      channel("translation", Data(track.translations, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, -1));
    }
    if (!track.rotations.empty()) {
      check(track.rotations.size());
      std::vector<glm::vec4> xyzw;
      // Copied by component so the stored order doesn't depend on how glm lays out a quaternion in
      // memory.
      for (const auto& q : track.rotations) xyzw.emplace_back(q.x, q.y, q.z, q.w);
      channel("rotation", Data(xyzw, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, -1));
    }
    if (!track.scales.empty()) {
      check(track.scales.size());
      channel("scale", Data(track.scales, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, -1));
    }
  }
  model_.animations.push_back(a);
}

// Pads the buffer in place, which is why it isn't const. A second call finds the length already a
// multiple of four and adds nothing.
std::string GltfBuilder::Serialize() {
  model_.buffers[0].name = "";
  while (model_.buffers[0].data.size() % 4 != 0) model_.buffers[0].data.push_back(0);
  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(nullptr, nullptr);  // images are already in the buffer
  std::ostringstream out;
  // The last two arguments turn pretty printing off and select the binary container.
  if (!writer.WriteGltfSceneToStream(&model_, out, false, true))
    throw std::runtime_error("glTF serialisation failed");
  return out.str();
}

}  // namespace vardosk::models
