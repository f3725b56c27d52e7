#pragma once
// Small glTF files written with tinygltf for the model loader's tests: a two-bone bar ("Hips" and
// "Spine", a red skinned mesh 2 m tall along +y) with a "Walk" clip, and a green crate offset along
// glTF's +x.
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace rendertest {

struct GltfBuilder {
  tinygltf::Model model;

  GltfBuilder() {
    model.asset.version = "2.0";
    model.buffers.emplace_back();
  }

  // Appends floats (or other 4-byte values) as a new accessor; returns its index.
  template <class T>
  int Accessor(const std::vector<T>& values, int type, int componentType, int count) {
    auto& data = model.buffers[0].data;
    while (data.size() % 4) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = values.size() * sizeof(T);
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    data.insert(data.end(), bytes, bytes + view.byteLength);
    model.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    a.type = type;
    a.componentType = componentType;
    a.count = static_cast<size_t>(count);
    if (type == TINYGLTF_TYPE_VEC3 && componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
      // Positions need bounds in a valid file.
      std::vector<double> lo(3, 1e9), hi(3, -1e9);
      for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) {
          float v;
          std::memcpy(&v, &values[static_cast<size_t>(i * 3 + c)], 4);
          lo[c] = std::min(lo[c], static_cast<double>(v));
          hi[c] = std::max(hi[c], static_cast<double>(v));
        }
      a.minValues = lo;
      a.maxValues = hi;
    }
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size()) - 1;
  }

  int Floats(const std::vector<float>& v, int type, int width) {
    return Accessor(v, type, TINYGLTF_COMPONENT_TYPE_FLOAT, static_cast<int>(v.size()) / width);
  }

  int Material(const char* name, std::vector<double> color, std::vector<double> emission = {0, 0, 0}) {
    tinygltf::Material m;
    m.name = name;
    m.pbrMetallicRoughness.baseColorFactor = color;
    m.emissiveFactor = emission;
    model.materials.push_back(m);
    return static_cast<int>(model.materials.size()) - 1;
  }

  int Node(const char* name, std::vector<double> translation = {}, std::vector<int> children = {}) {
    tinygltf::Node n;
    n.name = name;
    n.translation = translation;
    n.children = children;
    model.nodes.push_back(n);
    return static_cast<int>(model.nodes.size()) - 1;
  }

  bool Write(const std::filesystem::path& file, bool binary = true) {
    std::filesystem::create_directories(file.parent_path());
    tinygltf::TinyGLTF writer;
    return writer.WriteGltfSceneToFile(&model, file.string(), true, true, !binary, binary);
  }
};

// The two-bone bar and the crate in one file.
inline GltfBuilder SkinnedBar() {
  GltfBuilder b;
  // Bar: x in ±0.1, z in ±0.1 would need a box; a flat double-row strip facing glTF +z suffices, three
  // rows at y = 0, 1, 2. Counter-clockwise seen from +z, as glTF wants front faces.
  std::vector<float> positions = {-0.2f, 0, 0, 0.2f, 0, 0, -0.2f, 1, 0, 0.2f, 1, 0, -0.2f, 2, 0, 0.2f, 2, 0};
  std::vector<float> normals(18, 0);
  for (int i = 0; i < 6; ++i) normals[static_cast<size_t>(i * 3 + 2)] = 1;
  std::vector<uint16_t> indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
  std::vector<uint8_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::vector<float> weights = {1,    0,    0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0,
                                0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1,    0,    0, 0};
  int pos = b.Floats(positions, TINYGLTF_TYPE_VEC3, 3);
  int nrm = b.Floats(normals, TINYGLTF_TYPE_VEC3, 3);
  int idx = b.Accessor(indices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, 12);
  int jnt = b.Accessor(joints, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 6);
  int wgt = b.Floats(weights, TINYGLTF_TYPE_VEC4, 4);
  int red = b.Material("Red", {1, 0, 0, 1}, {0.1, 0, 0});
  tinygltf::Primitive p;
  p.attributes = {{"POSITION", pos}, {"NORMAL", nrm}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wgt}};
  p.indices = idx;
  p.material = red;
  p.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh bar;
  bar.name = "Bar";
  bar.primitives.push_back(p);
  b.model.meshes.push_back(bar);

  // Crate: one triangle is enough to check placement and winding.
  std::vector<float> tri = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> triNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  tinygltf::Primitive cp;
  cp.attributes = {{"POSITION", b.Floats(tri, TINYGLTF_TYPE_VEC3, 3)},
                   {"NORMAL", b.Floats(triNormals, TINYGLTF_TYPE_VEC3, 3)}};
  cp.material = b.Material("Green", {0, 1, 0, 1});
  cp.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh crate;
  crate.name = "CrateMesh";
  crate.primitives.push_back(cp);
  b.model.meshes.push_back(crate);

  int spine = b.Node("Spine", {0, 1, 0});
  int hips = b.Node("Hips", {0, 0, 0}, {spine});
  int body = b.Node("Body");
  b.model.nodes[static_cast<size_t>(body)].mesh = 0;
  b.model.nodes[static_cast<size_t>(body)].skin = 0;
  int crateNode = b.Node("Crate", {3, 0, 1});
  b.model.nodes[static_cast<size_t>(crateNode)].mesh = 1;
  // A quarter turn about glTF's +y: (0, sin 45°, 0, cos 45°).
  b.model.nodes[static_cast<size_t>(crateNode)].rotation = {0, 0.70710678, 0, 0.70710678};

  tinygltf::Skin skin;
  skin.joints = {hips, spine};
  // Inverse bind: hips at the origin, spine at y = 1.
  std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
  skin.inverseBindMatrices = b.Accessor(ibm, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, 2);
  skin.skeleton = hips;
  b.model.skins.push_back(skin);

  // Walk: the spine turns a quarter about glTF's +z over one second; the hips rise 0.5 m.
  tinygltf::Animation walk;
  walk.name = "Walk";
  int times = b.Floats({0, 1}, TINYGLTF_TYPE_SCALAR, 1);
  int turn = b.Floats({0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f}, TINYGLTF_TYPE_VEC4, 4);
  int rise = b.Floats({0, 0, 0, 0, 0.5f, 0}, TINYGLTF_TYPE_VEC3, 3);
  walk.samplers.push_back({});
  walk.samplers[0].input = times;
  walk.samplers[0].output = turn;
  walk.samplers[0].interpolation = "LINEAR";
  walk.samplers.push_back({});
  walk.samplers[1].input = times;
  walk.samplers[1].output = rise;
  walk.samplers[1].interpolation = "LINEAR";
  walk.channels.push_back({});
  walk.channels[0].sampler = 0;
  walk.channels[0].target_node = spine;
  walk.channels[0].target_path = "rotation";
  walk.channels.push_back({});
  walk.channels[1].sampler = 1;
  walk.channels[1].target_node = hips;
  walk.channels[1].target_path = "translation";
  b.model.animations.push_back(walk);

  tinygltf::Scene scene;
  scene.nodes = {body, hips, crateNode};
  b.model.scenes.push_back(scene);
  b.model.defaultScene = 0;
  return b;
}

}  // namespace rendertest
