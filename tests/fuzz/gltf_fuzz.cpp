// glTF models (binary or JSON). A model that loads has meshes the renderer can draw as they are
// (whole triangles, indices and bone indices in range, one attribute per vertex), instantiates into a
// scene and goes away without leaving objects behind.
#include <tiny_gltf.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/MeshFilter.h"
#include "engine/render/Model.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "tests/engine/render/GltfFixture.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

engine::World* world = nullptr;  // lives until the process ends

// Drawn as it is: whole triangles, indices in range, one attribute per vertex.
void CheckMesh(const engine::Mesh& mesh) {
  const auto vertices = static_cast<std::size_t>(mesh.VertexCount());
  FUZZ_REQUIRE(mesh.Triangles().size() % 3 == 0);
  for (int index : mesh.Triangles()) FUZZ_REQUIRE(index >= 0 && static_cast<std::size_t>(index) < vertices);
  for (std::size_t size : {mesh.Normals().size(), mesh.Uv().size(), mesh.Tangents().size(),
                           mesh.Colors().size(), mesh.BoneWeights().size()})
    FUZZ_REQUIRE(size == 0 || size == vertices);
}

// Skinned as it is: every weighted joint has a bone and a bind pose (a mesh drawn unskinned may name any).
void CheckSkin(const engine::SkinnedMeshRenderer& skinned) {
  const engine::Mesh* mesh = skinned.SharedMesh();
  FUZZ_REQUIRE(mesh != nullptr);
  CheckMesh(*mesh);
  for (const auto& weight : mesh->BoneWeights())
    for (int i = 0; i < 4; ++i)
      if (weight.weight[i] > 0)
        FUZZ_REQUIRE(weight.boneIndex[i] >= 0 &&
                     static_cast<std::size_t>(weight.boneIndex[i]) < mesh->Bindposes().size() &&
                     static_cast<std::size_t>(weight.boneIndex[i]) < skinned.Bones().size());
}

std::size_t ObjectCount() {
  std::size_t count = 0;
  for (auto* root : world->ActiveScene().GetRootGameObjects())
    count += root->GetComponentsInChildren<engine::Transform>(true).size();
  return count;
}

}  // namespace

static void Setup() {
  engine::RegisterRenderTypes();
  world = new engine::World(engine::WorldOptions{});
  world->MakeCurrent();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  // External buffers may only come from the scratch folder, which holds nothing.
  auto model = engine::LoadModelFromMemory(bytes, "Fuzzed", vardosk::fuzz::ScratchFolder(),
                                           vardosk::fuzz::ScratchFolder(), error);
  if (!model) {
    FUZZ_REQUIRE(!error.empty());
    return 0;
  }
  for (const auto& mesh : model->meshes) CheckMesh(*mesh);
  std::size_t before = ObjectCount();
  engine::GameObject* copy = engine::Instantiate(model->Root());
  FUZZ_REQUIRE(copy != nullptr);
  for (auto* skinned : copy->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
    CheckSkin(*skinned);
    std::vector<engine::Matrix4x4> joints;
    skinned->JointMatrices(joints);
    (void)skinned->WorldBounds();
  }
  for (auto* filter : copy->GetComponentsInChildren<engine::MeshFilter>(true))
    if (filter->SharedMesh()) CheckMesh(*filter->SharedMesh());
  world->DestroyImmediate(copy);
  FUZZ_REQUIRE(ObjectCount() == before);
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  auto write = [&](const std::string& name, rendertest::GltfBuilder builder, bool binary) {
    auto file = vardosk::fuzz::ScratchFolder() / name;
    if (!builder.Write(file, binary)) std::exit(1);
    seeds.AddFile(name, file);
  };
  write("skinned-bar.glb", rendertest::SkinnedBar(), true);
  write("skinned-bar.gltf", rendertest::SkinnedBar(), false);
  seeds.AddFile("AmmoBox.glb", VARDOSK_SOURCE_DIR "/assets/Models/AmmoBox.glb");
}
