/*
 * Turns a glTF file, text or binary, into a Model: a tree of detached GameObjects plus the
 * textures, materials, meshes and clips it uses. LoadModel() reads the bytes,
 * LoadModelFromMemory() parses them with tinygltf through the file callbacks near the end, and a
 * Loader then builds the parts in a fixed order, since later steps look up earlier ones by glTF
 * index. Positions, rotations and matrices are mirrored in x on the way. A fault found while
 * building throws BadModel, which ends as a null result and an error text; a missing external
 * image costs just a warning.
 */
#include "engine/render/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/base/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace fs = std::filesystem;

Model::Model(std::unique_ptr<GameObject> root) : Prefab(std::move(root)) {}
Model::~Model() = default;

namespace {

template <class T>
T* Named(const std::vector<std::unique_ptr<T>>& list, std::string_view name) {
  for (const auto& item : list)
    if (item->Name() == name) return item.get();
  return nullptr;
}

}  // namespace

AnimationClip* Model::Clip(std::string_view name) const { return Named(clips, name); }

Asset* Model::SubAsset(std::string_view name) {
  if (Asset* a = Named(clips, name)) return a;
  if (Asset* a = Named(meshes, name)) return a;
  if (Asset* a = Named(materials, name)) return a;
  return Named(textures, name);
}

namespace {

// A fault in the file: caught at the top and reported with the file's name.
struct BadModel {
  std::string what;
};

// BadModel does not derive from std::exception, so LoadModelFromMemory() has a catch of its own
// for it. Code after a Fail() may rely on the check that led to it.
[[noreturn]] void Fail(std::string what) { throw BadModel{std::move(what)}; }

// Highest key time accepted. At 30 samples a second, a rotation with keys at 0 and 600 s becomes
// 600 × 30 + 1 = 18001 samples.
constexpr float kMaxClipSeconds = 600;
// Budget for the whole model, 1048576 samples: 58 channels of 18001 fit, the 59th is refused.
constexpr size_t kMaxRotationSamples = 1u << 20;

// Mirrors x: glTF's right-handed frame to the engine's left-handed one.
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
// A turn about x looks the same in an x mirror, while turns about y and z change direction: 90
// degrees about y becomes -90.
Quaternion Mirror(const Quaternion& q) { return {q.x, -q.y, -q.z, q.w}; }
// Mirrors on both sides, so the result takes mirrored input to mirrored output. Entries with
// exactly one index on x change sign, such as the x translation; m(0, 0) is flipped twice and
// stays.
Matrix4x4 Mirror(const Matrix4x4& m) {
  Matrix4x4 s = Matrix4x4::Scale({-1, 1, 1});
  return s * m * s;
}

// The elements of an accessor as floats (normalised integers scaled to 0..1 or -1..1), `width`
// components each, bounds-checked against its buffer.
std::vector<float> ReadFloats(const tinygltf::Model& gltf, int index, int width, const char* what) {
  if (index < 0 || index >= static_cast<int>(gltf.accessors.size()))
    Fail(std::string(what) + ": no accessor " + std::to_string(index));
  const tinygltf::Accessor& a = gltf.accessors[static_cast<size_t>(index)];
  if (a.sparse.isSparse) Fail(std::string(what) + ": sparse accessors are not supported");
  int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  if (components != width)
    Fail(std::string(what) + ": expected " + std::to_string(width) + " components, found " +
         std::to_string(components));
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (size <= 0) Fail(std::string(what) + ": unknown component type");
  std::vector<float> out(a.count * static_cast<size_t>(width));
  // Leaves before a.count - 1 below, which would wrap round for zero.
  if (a.count == 0) return out;
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf.bufferViews.size()))
    Fail(std::string(what) + ": accessor " + std::to_string(index) + " has no buffer view");
  const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(a.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size()))
    Fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
  const std::vector<unsigned char>& data = gltf.buffers[static_cast<size_t>(view.buffer)].data;
  size_t element = static_cast<size_t>(size) * width;
  // A byteStride of 0 means tightly packed. Three floats have element = 12; a view that
  // interleaves them with other data may have a stride of 32.
  size_t stride = view.byteStride ? view.byteStride : element;
  size_t start = view.byteOffset + a.byteOffset;
  // End of the last element, not of its stride: 10 elements of 12 bytes at stride 32 end at 32 * 9
  // + 12 = 300, so a buffer without trailing padding still passes.
  size_t last = start + stride * (a.count - 1) + element;
  // A stride shorter than an element would make neighbours overlap. The end has to fit both the
  // view and the bytes really loaded.
  if (stride < element || last > view.byteOffset + view.byteLength || last > data.size())
    Fail(std::string(what) + ": accessor " + std::to_string(index) + " reads past the end of its buffer");
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + stride * i;
    for (int c = 0; c < width; ++c) {
      const unsigned char* q = p + static_cast<size_t>(c) * size;
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
          std::memcpy(&v, q, 4);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          v = a.normalized ? *q / 255.0f : *q;
          break;
        case TINYGLTF_COMPONENT_TYPE_BYTE:
          // -128 / 127 is a little below -1, hence the clamp; the signed 16 bit case has the same
          // extra value.
          v = a.normalized ? std::max(static_cast<int8_t>(*q) / 127.0f, -1.0f) : static_cast<int8_t>(*q);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, q, 2);
          v = a.normalized ? u / 65535.0f : u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t u;
          std::memcpy(&u, q, 2);
          v = a.normalized ? std::max(u / 32767.0f, -1.0f) : u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, q, 4);
          v = static_cast<float>(u);
          break;
        }
        default:
          Fail(std::string(what) + ": unsupported component type");
      }
      // Stops NaN and infinity at the source: comparisons with NaN are false, so later range
      // checks could let one through.
      if (!std::isfinite(v)) Fail(std::string(what) + ": a value is not a finite number");
      out[i * width + c] = v;
    }
  }
  return out;
}

// Goes through ReadFloats() to share its bounds checks. The component types are limited to
// unsigned ones first, so no negative number reaches the cast back to uint32_t.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& gltf, int index) {
  if (index < 0 || index >= static_cast<int>(gltf.accessors.size())) Fail("indices: no accessor");
  const tinygltf::Accessor& a = gltf.accessors[static_cast<size_t>(index)];
  if (a.type != TINYGLTF_TYPE_SCALAR) Fail("indices: not scalars");
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
      a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
    Fail("indices: not unsigned integers");
  std::vector<float> values = ReadFloats(gltf, index, 1, "indices");
  // Integers above 2^24 do not survive a float; meshes that large have no place here anyway.
  std::vector<uint32_t> out(values.size());
  for (size_t i = 0; i < values.size(); ++i) out[i] = static_cast<uint32_t>(values[i]);
  return out;
}

// Working state for one load. The vectors run parallel to the glTF arrays, so a glTF index finds
// its engine object directly. Their pointers are borrowed: `model` owns the textures, materials
// and meshes, and the tree under construction owns the GameObjects.
struct Loader {
  const tinygltf::Model& gltf;
  Model& model;
  std::string name;
  std::string label;                        // the file, in warnings
  const std::string& warn;                  // what the glTF reader warned about
  std::vector<bool> imageMissing;           // by image: an external file that could not be read or decoded
  std::vector<Texture*> imageTextures;      // by image
  std::vector<Material*> materialsByIndex;  // by material
  std::vector<std::vector<Mesh*>> meshPrimitives;  // by mesh, per primitive
  std::vector<std::vector<const Material*>> primitiveMaterials;
  // Stays null for a node outside the chosen scene, which is how the later steps recognise one.
  std::vector<GameObject*> nodeObjects;  // by node
  // For example "Hips/Spine"; the root's own name is left out.
  std::vector<std::string> nodePaths;    // from the model root
  size_t rotationSamples = 0;            // Euler keys made so far, over every clip

  static bool External(const tinygltf::Image& image) {
    return image.bufferView < 0 && !image.uri.empty() && image.uri.rfind("data:", 0) != 0;
  }

  // An image file beside the model that is gone or broken costs its texture, not the model: the
  // materials using it are drawn in their colour. Bytes inside the model that do not decode are a
  // damaged model.
  void MissingImage(size_t i, const std::string& why) {
    const tinygltf::Image& image = gltf.images[i];
    imageMissing[i] = true;
    std::string reason = why;
    if (reason.empty()) {
      // Without a reason from the decoder, looks for the line of the reader's warnings that holds
      // the image's URI and quotes that line alone.
      std::string_view all(warn);
      size_t at = all.find(image.uri);
      if (at != std::string_view::npos) {
        size_t start = all.rfind('\n', at);
        start = start == std::string_view::npos ? 0 : start + 1;
        size_t end = all.find('\n', at);
        reason = std::string(all.substr(start, end == std::string_view::npos ? end : end - start));
      }
    }
    Log::Warning("{}: image '{}' cannot be used ({}); materials using it are drawn untextured", label,
                 image.uri, reason.empty() ? "not found" : reason);
  }

  // Both lists get an entry per image whatever happens, so that image indices stay valid; an image
  // that fails leaves a null texture.
  void Images() {
    imageTextures.assign(gltf.images.size(), nullptr);
    imageMissing.assign(gltf.images.size(), false);
    for (size_t i = 0; i < gltf.images.size(); ++i) {
      const tinygltf::Image& image = gltf.images[i];
      if (image.image.empty()) {
        // An embedded image without bytes passes here with a null texture and no missing mark;
        // TextureOf() then fails the load if a material uses it.
        if (External(image)) MissingImage(i, "");
        continue;
      }
      auto texture = std::make_unique<Texture>();
      std::string error;
      if (!texture->LoadImage(image.image.data(), image.image.size(), error)) {
        if (!External(image)) Fail("image " + std::to_string(i) + ": " + error);
        MissingImage(i, error);
        continue;
      }
      texture->SetName(image.name.empty() ? "Image" + std::to_string(i) : image.name);
      texture->SetFilterMode(FilterMode::Trilinear);
      imageTextures[i] = texture.get();
      model.textures.push_back(std::move(texture));
    }
  }

  // Null means draw without a texture: either none was named or its external image is missing.
  // Other broken references fail the load.
  Texture* TextureOf(int textureIndex) {
    if (textureIndex < 0) return nullptr;
    if (textureIndex >= static_cast<int>(gltf.textures.size()))
      Fail("no texture " + std::to_string(textureIndex));
    const tinygltf::Texture& t = gltf.textures[static_cast<size_t>(textureIndex)];
    // Has to come before the next check, which treats the null texture of a missing image as a
    // damaged file.
    if (t.source >= 0 && t.source < static_cast<int>(imageTextures.size()) && imageMissing[t.source])
      return nullptr;
    if (t.source < 0 || t.source >= static_cast<int>(imageTextures.size()) || !imageTextures[t.source])
      Fail("texture " + std::to_string(textureIndex) + " has no image");
    Texture* texture = imageTextures[static_cast<size_t>(t.source)];
    if (t.sampler >= 0 && t.sampler < static_cast<int>(gltf.samplers.size())) {
      const tinygltf::Sampler& s = gltf.samplers[static_cast<size_t>(t.sampler)];
      if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) texture->SetWrapMode(TextureWrapMode::Clamp);
      if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) texture->SetFilterMode(FilterMode::Point);
    }
    return texture;
  }

  void Materials() {
    for (size_t i = 0; i < gltf.materials.size(); ++i) {
      const tinygltf::Material& m = gltf.materials[i];
      auto material = std::make_unique<Material>();
      material->SetName(m.name.empty() ? "Material" + std::to_string(i) : m.name);
      const auto& f = m.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        material->SetColor({static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                            static_cast<float>(f[3])});
      material->SetMainTexture(TextureOf(m.pbrMetallicRoughness.baseColorTexture.index));
      if (m.emissiveFactor.size() == 3)
        material->SetEmission({static_cast<float>(m.emissiveFactor[0]),
                               static_cast<float>(m.emissiveFactor[1]),
                               static_cast<float>(m.emissiveFactor[2]), 1});
      material->SetTransparent(m.alphaMode == "BLEND");
      material->SetDoubleSided(m.doubleSided);
      if (m.extensions.count("KHR_materials_unlit")) material->SetLit(false);
      materialsByIndex.push_back(material.get());
      model.materials.push_back(std::move(material));
    }
  }

  // Builds one engine mesh from one glTF primitive. Positions come first because their count is
  // the yardstick for the other attributes, then triangles, then normals, which may have to be
  // calculated from both.
  std::unique_ptr<Mesh> Primitive(const tinygltf::Primitive& p, const std::string& meshName) {
    // -1 is tinygltf's initial value for the mode and is read as triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
      Fail("mesh '" + meshName + "': only triangle lists are supported");
    auto attribute = [&](const char* key) {
      auto it = p.attributes.find(key);
      return it == p.attributes.end() ? -1 : it->second;
    };
    int position = attribute("POSITION");
    if (position < 0) Fail("mesh '" + meshName + "': a primitive has no positions");
    std::vector<float> pos = ReadFloats(gltf, position, 3, "positions");
    size_t count = pos.size() / 3;
    auto sameCount = [&](const std::vector<float>& values, int width, const char* what) {
      if (values.size() != count * static_cast<size_t>(width))
        Fail("mesh '" + meshName + "': " + what + " count differs from the vertex count");
    };
    auto mesh = std::make_unique<Mesh>();
    std::vector<Vector3> vertices(count);
    for (size_t i = 0; i < count; ++i)
      vertices[i] = Mirror(Vector3{pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
    mesh->SetVertices(std::move(vertices));
    std::vector<int> triangles;
    if (p.indices >= 0) {
      std::vector<uint32_t> indices = ReadIndices(gltf, p.indices);
      triangles.reserve(indices.size());
      for (uint32_t i : indices) {
        // Checked here although SetTriangles() checks too: that one logs and returns false, while
        // this one stops the load and names the mesh.
        if (i >= count) Fail("mesh '" + meshName + "': an index is out of range");
        triangles.push_back(static_cast<int>(i));
      }
    } else {
      for (size_t i = 0; i < count; ++i) triangles.push_back(static_cast<int>(i));
    }
    if (triangles.size() % 3 != 0) Fail("mesh '" + meshName + "': the index count is not a multiple of 3");
    // Mirroring turns the winding around: swap two corners of each triangle.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
    mesh->SetTriangles(std::move(triangles));
    if (int normal = attribute("NORMAL"); normal >= 0) {
      std::vector<float> n = ReadFloats(gltf, normal, 3, "normals");
      sameCount(n, 3, "normal");
      std::vector<Vector3> normals(count);
      for (size_t i = 0; i < count; ++i) normals[i] = Mirror(Vector3{n[i * 3], n[i * 3 + 1], n[i * 3 + 2]});
      mesh->SetNormals(std::move(normals));
    } else {
      // Needs the vertices and the already swapped triangles in place, otherwise the normals would
      // point inward.
      mesh->RecalculateNormals();
    }
    if (int tangent = attribute("TANGENT"); tangent >= 0) {
      std::vector<float> t = ReadFloats(gltf, tangent, 4, "tangents");
      sameCount(t, 4, "tangent");
      std::vector<Vector4> tangents(count);
      // The mirror flips handedness too.
      for (size_t i = 0; i < count; ++i) tangents[i] = {-t[i * 4], t[i * 4 + 1], t[i * 4 + 2], -t[i * 4 + 3]};
      mesh->SetTangents(std::move(tangents));
    }
    if (int uv = attribute("TEXCOORD_0"); uv >= 0) {
      std::vector<float> t = ReadFloats(gltf, uv, 2, "texture coordinates");
      sameCount(t, 2, "texture coordinate");
      std::vector<Vector2> uvs(count);
      // glTF's V runs down the image; the engine's textures start at the bottom row.
      for (size_t i = 0; i < count; ++i) uvs[i] = {t[i * 2], 1.0f - t[i * 2 + 1]};
      mesh->SetUv(std::move(uvs));
    }
    if (int color = attribute("COLOR_0"); color >= 0) {
      // at() throws for an index past the end, since ReadFloats() has not checked it yet;
      // LoadModelFromMemory() turns that into an error text.
      const tinygltf::Accessor& a = gltf.accessors.at(static_cast<size_t>(color));
      // Types other than VEC3 are read as four wide, and ReadFloats() refuses those that are not.
      // Three-component colours get an alpha of 1.
      int width = a.type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
      std::vector<float> c = ReadFloats(gltf, color, width, "colours");
      sameCount(c, width, "colour");
      std::vector<Color> colors(count);
      for (size_t i = 0; i < count; ++i)
        colors[i] = {c[i * width], c[i * width + 1], c[i * width + 2], width == 4 ? c[i * width + 3] : 1.0f};
      mesh->SetColors(std::move(colors));
    }
    int joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
    if (joints >= 0 && weights >= 0) {
      std::vector<float> j = ReadFloats(gltf, joints, 4, "joints");
      std::vector<float> w = ReadFloats(gltf, weights, 4, "weights");
      sameCount(j, 4, "joint");
      sameCount(w, 4, "weight");
      std::vector<BoneWeight> bw(count);
      for (size_t i = 0; i < count; ++i) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
          bw[i].boneIndex[k] = static_cast<int>(j[i * 4 + k]);
          bw[i].weight[k] = std::max(w[i * 4 + k], 0.0f);
          sum += bw[i].weight[k];
        }
        if (sum <= 0) {
          // No usable weight: the vertex follows its first joint fully, because a default
          // BoneWeight starts with a weight of 1.
          bw[i] = BoneWeight{};
          bw[i].boneIndex[0] = static_cast<int>(j[i * 4]);
        } else {
          // Makes the weights add up to 1: 0.5 and 0.25 sum to 0.75 and become 0.667 and 0.333.
          for (float& x : bw[i].weight) x /= sum;
        }
      }
      mesh->SetBoneWeights(std::move(bw));
    }
    return mesh;
  }

  // Splits a glTF mesh into one engine mesh per primitive, since each primitive may name its own
  // material. A mesh "Body" with three primitives gives "Body", "Body_1" and "Body_2".
  void Meshes() {
    meshPrimitives.resize(gltf.meshes.size());
    primitiveMaterials.resize(gltf.meshes.size());
    for (size_t i = 0; i < gltf.meshes.size(); ++i) {
      const tinygltf::Mesh& m = gltf.meshes[i];
      std::string meshName = m.name.empty() ? "Mesh" + std::to_string(i) : m.name;
      for (size_t k = 0; k < m.primitives.size(); ++k) {
        auto mesh = Primitive(m.primitives[k], meshName);
        mesh->SetName(k == 0 ? meshName : meshName + "_" + std::to_string(k));
        int materialIndex = m.primitives[k].material;
        const Material* material = nullptr;
        if (materialIndex >= 0) {
          if (materialIndex >= static_cast<int>(materialsByIndex.size()))
            Fail("mesh '" + meshName + "': no material " + std::to_string(materialIndex));
          material = materialsByIndex[static_cast<size_t>(materialIndex)];
        }
        meshPrimitives[i].push_back(mesh.get());
        primitiveMaterials[i].push_back(material);
        model.meshes.push_back(std::move(mesh));
      }
    }
  }

  // A 16-number matrix takes precedence over the separate parts and is split into position,
  // rotation and scale, because those are what the Transform is given.
  void Pose(const tinygltf::Node& n, Transform& t) {
    if (n.matrix.size() == 16) {
      Matrix4x4 m;
      for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
      m = Mirror(m);
      Vector3 x = Vector3{m.m[0], m.m[1], m.m[2]}, y = Vector3{m.m[4], m.m[5], m.m[6]},
              z = Vector3{m.m[8], m.m[9], m.m[10]};
      // The first three columns are the images of the axes, so their lengths are the scale: a y
      // column of (0, 2, 0) means a y scale of 2.
      Vector3 scale{x.Magnitude(), y.Magnitude(), z.Magnitude()};
      // A mirrored basis (negative determinant) keeps its mirror in the x scale.
      if (Vector3::Dot(Vector3::Cross(x, y), z) < 0) scale.x = -scale.x;
      t.SetLocalPosition({m.m[12], m.m[13], m.m[14]});
      // Built from z and y alone, so the sign kept in the x scale cannot disturb it. A flattened
      // axis would mean dividing by zero, so the rotation is then left as it was.
      if (scale.y > 0 && scale.z > 0) t.SetLocalRotation(Quaternion::LookRotation(z / scale.z, y / scale.y));
      t.SetLocalScale(scale);
      return;
    }
    if (n.translation.size() == 3)
      t.SetLocalPosition(
          Mirror(Vector3{static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                         static_cast<float>(n.translation[2])}));
    if (n.rotation.size() == 4) {
      Quaternion q{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                   static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])};
      t.SetLocalRotation(Mirror(q).Normalized());
    }
    // Scale needs no mirroring: flipping x before and after leaves a scale along the axes
    // unchanged.
    if (n.scale.size() == 3)
      t.SetLocalScale(
          {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])});
  }

  // Creates the object for a node and, by recursion, its subtree; the caller attaches the result
  // to its parent. Node paths are joined on the way down, for the animation tracks.
  std::unique_ptr<GameObject> Node(int index, const std::string& parentPath, int depth) {
    if (index < 0 || index >= static_cast<int>(gltf.nodes.size())) Fail("no node " + std::to_string(index));
    // Catches loops as well as shared children, because the object is entered in nodeObjects
    // before the children are visited.
    if (nodeObjects[static_cast<size_t>(index)])
      Fail("node " + std::to_string(index) + " appears twice in the tree");
    // Caps the recursion, which uses stack for each level.
    if (depth > 256) Fail("the node tree is too deep");
    const tinygltf::Node& n = gltf.nodes[static_cast<size_t>(index)];
    std::string label = n.name.empty() ? "Node" + std::to_string(index) : n.name;
    auto object = GameObject::CreateDetached(label);
    nodeObjects[static_cast<size_t>(index)] = object.get();
    std::string path = parentPath.empty() ? label : parentPath + "/" + label;
    nodePaths[static_cast<size_t>(index)] = path;
    Pose(n, object->transform());
    for (int child : n.children) object->transform().AddChild(Node(child, path, depth + 1));
    return object;
  }

  // Renderers once every node exists (skins point at bones anywhere in the tree).
  void Renderers() {
    for (size_t i = 0; i < gltf.nodes.size(); ++i) {
      const tinygltf::Node& n = gltf.nodes[i];
      GameObject* object = nodeObjects[i];
      if (!object || n.mesh < 0) continue;
      if (n.mesh >= static_cast<int>(meshPrimitives.size()))
        Fail("node '" + object->Name() + "': no mesh " + std::to_string(n.mesh));
      const tinygltf::Skin* skin = nullptr;
      if (n.skin >= 0) {
        if (n.skin >= static_cast<int>(gltf.skins.size())) Fail("node '" + object->Name() + "': no skin");
        skin = &gltf.skins[static_cast<size_t>(n.skin)];
      }
      const auto& primitives = meshPrimitives[static_cast<size_t>(n.mesh)];
      for (size_t k = 0; k < primitives.size(); ++k) {
        GameObject* holder = object;
        if (k > 0) {
          // Further primitives (other materials) hang under the node as children of their own.
          auto child = GameObject::CreateDetached(object->Name() + "_" + std::to_string(k));
          holder = child.get();
          object->transform().AddChild(std::move(child));
        }
        Mesh* mesh = primitives[k];
        auto* material = const_cast<Material*>(primitiveMaterials[static_cast<size_t>(n.mesh)][k]);
        // A skin alone is not enough: without a bone weight for each vertex the mesh is drawn by a
        // plain MeshRenderer.
        if (skin && mesh->Skinned()) {
          // Must run before the bones are collected: it checks that the joint indices lead to an
          // object, and the loop below uses them unchecked.
          Skin(*skin, *mesh);
          auto* r = holder->AddComponent<SkinnedMeshRenderer>();
          r->SetSharedMesh(mesh);
          std::vector<Ref<Transform>> bones;
          for (int j : skin->joints) bones.emplace_back(&nodeObjects[static_cast<size_t>(j)]->transform());
          r->SetBones(std::move(bones));
          // The skin's skeleton node if it names one, otherwise its first joint.
          int root =
              skin->skeleton >= 0 ? skin->skeleton : (skin->joints.empty() ? -1 : skin->joints.front());
          if (root >= 0 && nodeObjects[static_cast<size_t>(root)])
            r->SetRootBone(&nodeObjects[static_cast<size_t>(root)]->transform());
          if (material) r->SetSharedMaterial(material);
        } else {
          holder->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
          auto* r = holder->AddComponent<MeshRenderer>();
          if (material) r->SetSharedMaterial(material);
        }
      }
    }
  }

  // Checks a skin against the tree and the mesh, then stores its bind matrices on the mesh in
  // joint order, the same order as the bones list.
  void Skin(const tinygltf::Skin& skin, Mesh& mesh) {
    if (skin.joints.empty()) Fail("a skin has no joints");
    for (int j : skin.joints)
      if (j < 0 || j >= static_cast<int>(nodeObjects.size()) || !nodeObjects[static_cast<size_t>(j)])
        Fail("a skin's joint is not a node of the scene");
    if (skin.skeleton >= static_cast<int>(nodeObjects.size()) ||
        (skin.skeleton >= 0 && !nodeObjects[static_cast<size_t>(skin.skeleton)]))
      Fail("a skin's skeleton is not a node of the scene");
    // Slots with weight 0 may hold any joint number; just the ones that pull on the vertex are
    // checked.
    for (const BoneWeight& w : mesh.BoneWeights())
      for (int k = 0; k < 4; ++k)
        if (w.weight[k] > 0 && (w.boneIndex[k] < 0 || w.boneIndex[k] >= static_cast<int>(skin.joints.size())))
          Fail("mesh '" + mesh.Name() + "': a vertex names a joint the skin does not have");
    std::vector<Matrix4x4> bind(skin.joints.size(), Matrix4x4::identity);
    if (skin.inverseBindMatrices >= 0) {
      std::vector<float> m = ReadFloats(gltf, skin.inverseBindMatrices, 16, "inverse bind matrices");
      if (m.size() != skin.joints.size() * 16) Fail("a skin has a bind matrix count unlike its joint count");
      for (size_t j = 0; j < skin.joints.size(); ++j) {
        Matrix4x4 b;
        std::copy_n(m.data() + j * 16, 16, b.m);
        bind[j] = Mirror(b);
      }
    }
    mesh.SetBindposes(std::move(bind));
  }

  // Exact, case-sensitive names: "Walk" loops, "walk" or "WalkFast" does not.
  static bool LoopsByDefault(const std::string& clip) {
    // Clips that are states rather than moments, unless the file says otherwise.
    for (const char* name : {"Idle", "Walk", "Run", "Crouch", "CrouchWalk", "Aim"})
      if (clip == name) return true;
    return false;
  }

  // Makes one clip per glTF animation. Channels that move the same node share a track, which
  // carries the node's path. Translation and scale keys are taken over one by one, while rotations
  // are resampled as Euler angles.
  void Animations() {
    for (size_t a = 0; a < gltf.animations.size(); ++a) {
      const tinygltf::Animation& anim = gltf.animations[a];
      auto clip = std::make_unique<AnimationClip>();
      clip->SetName(anim.name.empty() ? "Animation" + std::to_string(a) : anim.name);
      clip->loop = LoopsByDefault(clip->Name());
      // A boolean `loop` in the animation's extras overrules the guess from the name.
      if (anim.extras.IsObject() && anim.extras.Has("loop") && anim.extras.Get("loop").IsBool())
        clip->loop = anim.extras.Get("loop").Get<bool>();
      std::map<int, size_t> trackOf;  // node → track
      float length = 0;
      for (const tinygltf::AnimationChannel& ch : anim.channels) {
        if (ch.target_node < 0 || ch.target_node >= static_cast<int>(nodeObjects.size()) ||
            !nodeObjects[static_cast<size_t>(ch.target_node)])
          Fail("animation '" + clip->Name() + "': a channel targets no node of the scene");
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size()))
          Fail("animation '" + clip->Name() + "': a channel has no sampler");
        const tinygltf::AnimationSampler& s = anim.samplers[static_cast<size_t>(ch.sampler)];
        if (ch.target_path == "weights") continue;  // morph targets: not supported, ignored
        // Stores the track's position in the vector, not its address, because emplace_back may
        // move the tracks. For a node seen before, try_emplace changes nothing and returns the old
        // entry.
        auto [it, fresh] = trackOf.try_emplace(ch.target_node, clip->tracks.size());
        if (fresh) {
          clip->tracks.emplace_back();
          clip->tracks.back().path = nodePaths[static_cast<size_t>(ch.target_node)];
        }
        TransformTrack& track = clip->tracks[it->second];
        std::vector<float> times = ReadFloats(gltf, s.input, 1, "animation times");
        if (times.empty()) continue;
        // Rotations are resampled per second of clip below: a time no clip has would ask for
        // billions of keys.
        for (float t : times)
          if (!std::isfinite(t) || t < 0 || t > kMaxClipSeconds)
            Fail("animation '" + clip->Name() + "': a key time is outside 0 to " +
                 std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
        for (size_t i = 1; i < times.size(); ++i)
          if (times[i] < times[i - 1]) Fail("animation '" + clip->Name() + "': key times go backwards");
        length = std::max(length, times.back());
        bool cubic = s.interpolation == "CUBICSPLINE";
        bool step = s.interpolation == "STEP";
        int width = ch.target_path == "rotation" ? 4 : 3;
        std::vector<float> values = ReadFloats(gltf, s.output, width, "animation values");
        size_t perKey = cubic ? 3 : 1;
        // A cubic key holds in-tangent, value and out-tangent: five rotation keys need 5 × 4 × 3 =
        // 60 floats, where the other modes need 20.
        if (values.size() != times.size() * width * perKey)
          Fail("animation '" + clip->Name() + "': value count does not match its key times");
        // Skips the in-tangent of a cubic key. For translation key 2, component c is then at (2 *
        // 3 + 1) * 3 + c = 21 + c.
        auto value = [&](size_t key, int c) { return values[(key * perKey + (cubic ? 1 : 0)) * width + c]; };
        if (ch.target_path == "translation" || ch.target_path == "scale") {
          bool translation = ch.target_path == "translation";
          AnimationCurve* curves[3] = {translation ? &track.positionX : &track.scaleX,
                                       translation ? &track.positionY : &track.scaleY,
                                       translation ? &track.positionZ : &track.scaleZ};
          for (int c = 0; c < 3; ++c) {
            float sign = translation && c == 0 ? -1.0f : 1.0f;
            std::vector<Keyframe> keys(times.size());
            for (size_t k = 0; k < times.size(); ++k) {
              keys[k].time = times[k];
              keys[k].value = sign * value(k, c);
            }
            SetTangents(keys, step, cubic ? &values : nullptr, width, c, sign);
            *curves[c] = AnimationCurve(std::move(keys));
          }
        } else if (ch.target_path == "rotation") {
          // Euler curves, sampled finely enough that their interpolation follows the quaternion path.
          std::vector<float> at;
          // A gap of 0.5 s gets ceil(0.5 * 30) = 15 samples, spaced evenly from its first key. Its
          // end key is not among them: that comes as the start of the next gap, or from the line
          // after the loop. Stepped keys need one sample per gap.
          for (size_t k = 0; k + 1 < times.size(); ++k) {
            float span = times[k + 1] - times[k];
            int steps = step ? 1 : std::max(1, static_cast<int>(std::ceil(span * 30.0f)));
            for (int i = 0; i < steps; ++i) at.push_back(times[k] + span * static_cast<float>(i) / steps);
          }
          at.push_back(times.back());
          rotationSamples += at.size();
          // Channels may share one long sampler: the whole model's resampled keys are bounded too.
          if (rotationSamples > kMaxRotationSamples)
            Fail("animation '" + clip->Name() + "': rotations too long to resample");
          std::vector<Keyframe> kx(at.size()), ky(at.size()), kz(at.size());
          Vector3 previous;
          for (size_t i = 0; i < at.size(); ++i) {
            Quaternion q = SampleRotation(times, values, width, perKey, cubic, step, at[i]);
            // Euler angles jump at the ends of their range, and a curve through the jump would
            // sweep the long way round. After 170, an angle of -170 differs by -340; Unwrap()
            // makes that 20, so 190 is stored.
            Vector3 e = Mirror(q).Normalized().EulerAngles();
            if (i > 0)
              for (int c = 0; c < 3; ++c) e[c] = previous[c] + Unwrap(e[c] - previous[c]);
            previous = e;
            kx[i] = {at[i], e.x, 0, 0};
            ky[i] = {at[i], e.y, 0, 0};
            kz[i] = {at[i], e.z, 0, 0};
          }
          // No spline tangents here: cubic rotations are already baked into the samples, so
          // straight segments between them will do.
          for (auto* keys : {&kx, &ky, &kz}) SetTangents(*keys, step, nullptr, 0, 0, 1);
          track.rotationX = AnimationCurve(std::move(kx));
          track.rotationY = AnimationCurve(std::move(ky));
          track.rotationZ = AnimationCurve(std::move(kz));
        }
      }
      // Keeps the length above zero for a clip with no keys or a single key at time 0.
      clip->length = std::max(length, 1e-3f);
      model.clips.push_back(std::move(clip));
    }
  }

  // Brings a difference in degrees into -180 to 180 by whole turns, the shortest way round.
  static float Unwrap(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
  }

  // Works in the file's own frame; the caller mirrors the result. Times before the first key or
  // after the last give that end key.
  static Quaternion SampleRotation(const std::vector<float>& times, const std::vector<float>& values,
                                   int width, size_t perKey, bool cubic, bool step, float t) {
    auto key = [&](size_t k) {
      size_t b = (k * perKey + (cubic ? 1 : 0)) * width;
      return Quaternion{values[b], values[b + 1], values[b + 2], values[b + 3]};
    };
    if (t <= times.front() || times.size() == 1) return key(0).Normalized();
    if (t >= times.back()) return key(times.size() - 1).Normalized();
    // Last key at or before t. With times 0, 1, 2 and t = 1, upper_bound finds index 2, so k = 1.
    // The two returns above leave t strictly between the ends, so k + 1 exists.
    size_t k = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    float span = times[k + 1] - times[k];
    float u = span > 0 ? (t - times[k]) / span : 0;
    if (step) return key(k).Normalized();
    if (cubic) {
      // Hermite per component, then normalised, as the format defines it.
      auto part = [&](size_t kk, int which, int c) { return values[(kk * 3 + which) * width + c]; };
      float u2 = u * u, u3 = u2 * u;
      // Weights for the two values and two tangents. Halfway, at u = 0.5, they are 0.5, 0.125, 0.5
      // and -0.125. The tangents are per second, so they are also multiplied by the span.
      float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      float q[4];
      for (int c = 0; c < 4; ++c)
        q[c] = h00 * part(k, 1, c) + h10 * span * part(k, 2, c) + h01 * part(k + 1, 1, c) +
               h11 * span * part(k + 1, 0, c);
      return Quaternion{q[0], q[1], q[2], q[3]}.Normalized();
    }
    return Quaternion::Slerp(key(k).Normalized(), key(k + 1).Normalized(), u);
  }

  // Linear (or stepped) segments; cubic splines keep the file's tangents.
  static void SetTangents(std::vector<Keyframe>& keys, bool step, const std::vector<float>* cubic, int width,
                          int c, float sign) {
    for (size_t k = 0; k < keys.size(); ++k) {
      if (step) {
        keys[k].inTangent = keys[k].outTangent = INFINITY;
        continue;
      }
      if (cubic) {
        // A key's floats run in-tangent, value, out-tangent, hence the offsets 0 and 2; `sign`
        // mirrors the slopes like the values.
        keys[k].inTangent = sign * (*cubic)[(k * 3 + 0) * width + c];
        keys[k].outTangent = sign * (*cubic)[(k * 3 + 2) * width + c];
        continue;
      }
      // Slopes to the neighbours, left at 0 when two keys share a time, which would divide by
      // zero. Keys (0, 0), (1, 2), (2, 2) give the middle one 2 in and 0 out.
      float in = 0, out = 0;
      if (k > 0 && keys[k].time > keys[k - 1].time)
        in = (keys[k].value - keys[k - 1].value) / (keys[k].time - keys[k - 1].time);
      if (k + 1 < keys.size() && keys[k + 1].time > keys[k].time)
        out = (keys[k + 1].value - keys[k].value) / (keys[k + 1].time - keys[k].time);
      // An end key has a neighbour on one side, so it uses that slope for both; a single key gets
      // 0.
      keys[k].inTangent = k > 0 ? in : out;
      keys[k].outTangent = k + 1 < keys.size() ? out : in;
    }
  }

  // The order matters: materials look up textures, meshes look up materials, and renderers and
  // clips need the finished node tree. The root is an extra object named after the model, above
  // the scene's own roots.
  std::unique_ptr<GameObject> Build() {
    Images();
    Materials();
    Meshes();
    auto root = GameObject::CreateDetached(name);
    nodeObjects.assign(gltf.nodes.size(), nullptr);
    nodePaths.assign(gltf.nodes.size(), {});
    std::vector<int> roots;
    if (!gltf.scenes.empty()) {
      // Scene 0 stands in for a default scene that is unset or out of range.
      int scene = gltf.defaultScene >= 0 && gltf.defaultScene < static_cast<int>(gltf.scenes.size())
                      ? gltf.defaultScene
                      : 0;
      roots = gltf.scenes[static_cast<size_t>(scene)].nodes;
    } else {
      // No scene: every node that is nobody's child.
      std::vector<bool> child(gltf.nodes.size());
      for (const auto& n : gltf.nodes)
        for (int c : n.children)
          if (c >= 0 && c < static_cast<int>(child.size())) child[static_cast<size_t>(c)] = true;
      for (size_t i = 0; i < child.size(); ++i)
        if (!child[i]) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots) root->transform().AddChild(Node(r, "", 0));
    Renderers();
    Animations();
    return root;
  }
};

struct FileAccess {
  fs::path allowedRoot;
};

bool FileExists(const std::string& path, void*) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string ExpandPath(const std::string& path, void*) { return path; }

bool ReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  const auto* access = static_cast<const FileAccess*>(user);
  std::error_code ec;
  // Resolves ".." and links in both paths before comparing. With the root /assets,
  // /assets/a/../../x becomes /x; seen from the root that is ../x, and the leading ".." gets it
  // refused.
  fs::path full = fs::weakly_canonical(path, ec);
  fs::path root = fs::weakly_canonical(access->allowedRoot, ec);
  auto rel = full.lexically_relative(root);
  // Files a model names must stay inside the assets: no "../" out of them, no absolute paths elsewhere.
  if (ec || rel.empty() || *rel.begin() == "..") {
    if (err) *err += "'" + path + "' lies outside the assets folder\n";
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    if (err) *err += "cannot read '" + path + "'\n";
    return false;
  }
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are read only\n";
  return false;
}

// Images stay encoded until the model is built: the engine's own decoder reads them there.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
  // image.image holds encoded file bytes here, not pixels, which is what Images() passes to
  // LoadImage(); -1 marks the size as unknown.
  image->image.assign(bytes, bytes + size);
  image->width = image->height = -1;
  return true;
}

}  // namespace

// Returns null and sets `error` on failure. `name` becomes the name of the model and its root,
// `baseDir` is where relative URIs start, and `label` is used in warnings, falling back to `name`.
std::unique_ptr<Model> LoadModelFromMemory(const std::vector<uint8_t>& bytes, const std::string& name,
                                           const fs::path& baseDir, const fs::path& allowedRoot,
                                           std::string& error, const std::string& label) {
  tinygltf::TinyGLTF reader;
  // The reader is given a pointer to this, so it has to last through the parse.
  FileAccess access{allowedRoot};
  reader.SetFsCallbacks({&FileExists, &ExpandPath, &ReadFile, &WriteFile, &access});
  reader.SetImageLoader(&KeepImageBytes, nullptr);
  tinygltf::Model gltf;
  std::string err, warn;
  // Binary glTF starts with these four characters; the size test keeps memcmp inside short input.
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  bool ok = false;
  try {
    ok = binary ? reader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(),
                                              static_cast<unsigned>(bytes.size()), baseDir.string())
                : reader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<unsigned>(bytes.size()), baseDir.string());
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    error = name + ": not a readable glTF file: " + (err.empty() ? "unknown error" : err);
    return nullptr;
  }
  // A temporary owner: the Loader needs a Model to put assets in before the tree exists, yet Model
  // takes its root when constructed. Once Build() succeeds, a second Model gets the real root and
  // the lists move over; pointers to the assets stay valid because just the unique_ptrs move.
  auto model = std::make_unique<Model>(GameObject::CreateDetached(name));
  try {
    Loader loader{gltf, *model, name, label.empty() ? name : label, warn, {}, {}, {}, {}, {}, {}, {}};
    auto root = loader.Build();
    auto result = std::make_unique<Model>(std::move(root));
    result->meshes = std::move(model->meshes);
    result->materials = std::move(model->materials);
    result->textures = std::move(model->textures);
    result->clips = std::move(model->clips);
    result->SetName(name);
    return result;
  } catch (const BadModel& bad) {
    error = name + ": " + bad.what;
  } catch (const std::exception& e) {
    error = name + ": " + e.what();
  }
  return nullptr;
}

// The file's stem names the model, and its folder is the base for the URIs inside.
std::unique_ptr<Model> LoadModel(const fs::path& file, const fs::path& allowedRoot, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the file";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto model =
      LoadModelFromMemory(bytes, file.stem().string(), file.parent_path(), allowedRoot, error, file.string());
  // Errors from the loader start with the stem; this puts the full path there, so "robot: no node
  // 9" becomes "models/robot.glb: no node 9".
  if (!model && error.rfind(file.stem().string() + ":", 0) == 0)
    error = file.string() + error.substr(file.stem().string().size());
  return model;
}

}  // namespace engine
