#pragma once
// Impact decals and sounds by surface: a row matches a collider by its physic material (by identity)
// or, on terrain, by the dominant surface under the point.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Asset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Ferrox::Runtime {

class DecalProperty {
 public:
  DecalProperty() = default;
  DecalProperty(engine::PhysicMaterial* physicMaterial, std::string texture,
                std::vector<engine::Ref<engine::GameObject>> decals, std::vector<engine::AudioClip*> sounds)
      : physicMaterial(physicMaterial),
        texture(std::move(texture)),
        decals(std::move(decals)),
        sounds(std::move(sounds)) {}
  static const DecalProperty Empty;

  engine::PhysicMaterial* GetPhysicMaterial() const { return physicMaterial; }
  void SetPhysicMaterial(engine::PhysicMaterial* value) { physicMaterial = value; }
  // A terrain surface name; empty for none.
  const std::string& GetTexture() const { return texture; }
  void SetTexture(std::string value) { texture = std::move(value); }
  const std::vector<engine::Ref<engine::GameObject>>& GetDecals() const { return decals; }
  void SetDecalsRange(std::vector<engine::Ref<engine::GameObject>> value) { decals = std::move(value); }
  int GetDecalsCount() const { return static_cast<int>(decals.size()); }
  const std::vector<engine::AudioClip*>& GetSounds() const { return sounds; }
  void SetSoundsRange(std::vector<engine::AudioClip*> value) { sounds = std::move(value); }
  int GetSoundsCount() const { return static_cast<int>(sounds.size()); }
  // A uniformly drawn element; null for an empty list.
  engine::GameObject* GetRandomDecal() const;
  engine::AudioClip* GetRandomSound() const;

  // The same material and surface; the hash uses only those two, so it agrees with equality.
  bool operator==(const DecalProperty& o) const {
    return physicMaterial == o.physicMaterial && texture == o.texture;
  }
  std::size_t GetHashCode() const;

  template <class V>
  void Fields(V& v) {
    v("physicMaterial", physicMaterial);
    v("texture", texture);
    v("decals", decals);
    v("sounds", sounds);
  }

 private:
  engine::PhysicMaterial* physicMaterial = nullptr;
  std::string texture;
  std::vector<engine::Ref<engine::GameObject>> decals;  // templates
  std::vector<engine::AudioClip*> sounds;
};

class DecalProperties : public engine::DataAsset {
 public:
  const std::vector<DecalProperty>& GetProperties() const { return properties; }
  void SetProperties(std::vector<DecalProperty> value) { properties = std::move(value); }
  const DecalProperty& GetProperty(int index) const { return properties.at(static_cast<std::size_t>(index)); }
  void SetProperty(int index, const DecalProperty& value) {
    properties.at(static_cast<std::size_t>(index)) = value;
  }
  int GetLength() const { return static_cast<int>(properties.size()); }

  template <class V>
  void Fields(V& v) {
    v("properties", properties);
  }

 private:
  std::vector<DecalProperty> properties;
};

}  // namespace Ferrox::Runtime
