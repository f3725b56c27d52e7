/*
 * Connects the render module to the data files: component and asset types are registered under the
 * names files use, and file extensions are mapped to loader functions. Each loader returns a new
 * asset owned by the caller, or null with the reason in `error`. RegisterRenderTypes has to run
 * before files that use these names or extensions are loaded.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Decals.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/LightFlash.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistration.h"

namespace engine {

namespace {

// Trilinear filtering is chosen by folder: any parent directory named exactly "Textures" counts,
// so Textures/Walls/brick.png gets it, while UI/Textures.png does not, because the file name
// itself is not compared.
std::unique_ptr<Asset> LoadTexture(const std::filesystem::path& file, AssetDatabase&, std::string& error) {
  auto texture = std::make_unique<Texture>();
  if (!texture->LoadFile(file, error)) return nullptr;
  // The name drops the extension: brick.png and brick.jpg both become "brick".
  texture->SetName(file.stem().string());
  // Surface textures tile and are seen at a slant: mipmaps. UI images stay as drawn.
  for (const auto& part : file.parent_path())
    if (part == "Textures") texture->SetFilterMode(FilterMode::Trilinear);
  return texture;
}

std::unique_ptr<Asset> LoadFont(const std::filesystem::path& file, AssetDatabase&, std::string& error) {
  auto font = std::make_unique<Font>();
  if (!font->LoadFromFile(file, error)) return nullptr;
  font->SetName(file.stem().string());
  return font;
}

// Unlike the other loaders this one passes on the database root and leaves naming to LoadModel.
std::unique_ptr<Asset> LoadModelAsset(const std::filesystem::path& file, AssetDatabase& db,
                                      std::string& error) {
  return LoadModel(file, db.Root(), error);
}

}  // namespace

// The strings are the names data files refer to, so changing one breaks existing files even if the
// class keeps its name.
void RegisterRenderTypes() {
  RegisterType<Camera>("Camera");
  RegisterType<Light>("Light");
  RegisterType<MeshFilter>("MeshFilter");
  RegisterType<MeshRenderer>("MeshRenderer");
  RegisterType<ParticleSystem>("ParticleSystem");
  RegisterType<TrailRenderer>("TrailRenderer");
  RegisterType<SpriteRenderer>("SpriteRenderer");
  RegisterType<Material>("Material");
  RegisterType<Sprite>("Sprite");
  RegisterType<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  RegisterType<RenderEnvironment>("RenderEnvironment");
  RegisterType<RenderTexture>("RenderTexture");
  RegisterType<LineRenderer>("LineRenderer");
  RegisterType<Decals>("Decals");
  RegisterType<LightFlash>("LightFlash");
  for (const char* ext : {".png", ".jpg", ".jpeg", ".tga", ".bmp"})
    AssetDatabase::RegisterLoader(ext, LoadTexture);
  for (const char* ext : {".ttf", ".ttc"})
    AssetDatabase::RegisterLoader(ext, LoadFont);  // .ttc: its first font
  for (const char* ext : {".glb", ".gltf"}) AssetDatabase::RegisterLoader(ext, LoadModelAsset);
}

}  // namespace engine
