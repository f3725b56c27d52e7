#pragma once
// A model read from a glTF 2.0 file (".glb" or ".gltf"): an object tree kept as a prefab template
// ("@Models/Crate" instantiates it), plus the meshes, materials, textures and animation clips its
// objects use. Parts are named assets: "@Models/Soldier#Walk" is the clip Walk, and a mesh or a
// material may be named the same way.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Asset.h"

namespace engine {

class Model : public Prefab {
 public:
  explicit Model(std::unique_ptr<GameObject> root);
  ~Model() override;

  // Clips first, then meshes, materials and textures, by name.
  Asset* SubAsset(std::string_view name) override;
  AnimationClip* Clip(std::string_view name) const;

  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<std::unique_ptr<AnimationClip>> clips;
};

// Reads a glTF 2.0 file into a model. glTF's right-handed space becomes the engine's left-handed one by
// mirroring x (positions, normals, tangents, node poses, bind poses; triangles rewound), V flips to
// the engine's bottom-up textures. Null with `error` naming the file and the fault; never throws on bad
// input. External files (".gltf" buffers and images) must lie under `allowedRoot`.
std::unique_ptr<Model> LoadModel(const std::filesystem::path& file, const std::filesystem::path& allowedRoot,
                                 std::string& error);
// The same from bytes already in memory (`name` is used in errors and as the root object's name;
// `label`, when given, names the source in warnings). An external image that is missing or does not
// decode leaves its materials untextured with one warning; the model still loads.
std::unique_ptr<Model> LoadModelFromMemory(const std::vector<uint8_t>& bytes, const std::string& name,
                                           const std::filesystem::path& baseDir,
                                           const std::filesystem::path& allowedRoot, std::string& error,
                                           const std::string& label = {});

}  // namespace engine
