#pragma once
// Assembles one glTF 2.0 binary: materials, a node tree, meshes (skinned or not), one skin and
// animation clips, all in a single buffer. The output depends only on the calls made, so a
// rerun writes the same bytes.

#include <map>
#include <string>
#include <vector>

#include <tiny_gltf.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tools/models/MeshBuilder.h"

namespace vardosk::models {

struct MaterialSpec {
  std::string name;
  glm::vec4 color{1.0f};  // linear base colour
  float metallic = 0.0f;
  float roughness = 0.8f;
  glm::vec3 emission{0.0f};
  std::string texture;  // a shipped tileable texture by name ("Wood"), tinted by `color`
};

// One animated node's keys; times in seconds, rotations as quaternions.
struct Track {
  int node = -1;
  std::vector<float> times;
  std::vector<glm::vec3> translations;  // empty: no translation channel
  std::vector<glm::quat> rotations;     // empty: no rotation channel
  std::vector<glm::vec3> scales;        // empty: no scale channel
};

struct Clip {
  std::string name;
  bool loop = false;
  std::vector<Track> tracks;
};

// Where the tileable PNGs that models embed are read from (the repository's assets/Textures).
const std::string& TextureFolder();
void SetTextureFolder(const std::string& folder);

class GltfBuilder {
 public:
  GltfBuilder();

  int Material(const MaterialSpec& spec);
  // A node under `parent` (-1: a scene root).
  int Node(const std::string& name, int parent, glm::vec3 translation = glm::vec3(0.0f),
           glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3 scale = glm::vec3(1.0f));
  // Puts the builder's parts on `node` as one mesh; `skinned` writes joints and weights.
  void AttachMesh(int node, const std::string& name, const MeshBuilder& mesh, bool skinned = false);
  // One skin over `joints` (node indices, in joint order) for the skinned mesh on `meshNode`.
  // Inverse bind matrices come from the nodes' rest transforms.
  void Skin(const std::string& name, int meshNode, int skeletonRoot, const std::vector<int>& joints);
  void Animation(const Clip& clip);

  glm::mat4 WorldRest(int node) const;
  const tinygltf::Model& Model() const { return model_; }
  // The .glb bytes.
  std::string Serialize();

 private:
  int View(const void* data, size_t bytes, int target);
  int Accessor(int view, int componentType, int type, size_t count, std::vector<double> min = {},
               std::vector<double> max = {});
  template <typename T>
  int Data(const std::vector<T>& values, int componentType, int type, int target, bool bounds = false);

  int TextureIndex(const std::string& name);

  tinygltf::Model model_;
  std::vector<int> parents_;
  std::map<std::string, int> textures_;
};

}  // namespace vardosk::models
