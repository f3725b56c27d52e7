#pragma once
// The identity of one weapon: its id, display texts, group, picture and drop settings. Inventories key
// weapons by it; equality is by id.
#include <cstddef>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Asset.h"
#include "game/model/IWeaponID.h"

namespace Ferrox::Runtime {

class WeaponID : public engine::DataAsset, public IWeaponID {
 public:
  const std::string& GetID() const override { return id; }
  void SetID(std::string value) override { id = std::move(value); }
  const std::string& GetDisplayName() const override { return displayName; }
  void SetDisplayName(std::string value) override { displayName = std::move(value); }
  const std::string& GetGroup() const override { return group; }
  void SetGroup(std::string value) override { group = std::move(value); }
  engine::Sprite* GetImage() const override { return image; }
  void SetImage(engine::Sprite* value) override { image = value; }
  const DropProperties& GetDropProperties() const override { return dropProperties; }
  void SetDropProperties(const DropProperties& value) override { dropProperties = value; }
  const std::string& GetDescription() const { return description; }
  void SetDescription(std::string value) { description = std::move(value); }

  // Picked up during the level; run time only, never saved.
  bool IsPicked() const { return isPicked; }
  void SetIsPicked(bool value) { isPicked = value; }

  std::string LocalizedDisplayName() const;
  std::string LocalizedDescription() const;

  // 32 upper-case hexadecimal digits of a new random GUID.
  static std::string GenerateID();

  bool Equals(const WeaponID* other) const { return other && other->id == id; }
  bool operator==(const WeaponID& other) const { return Equals(&other); }
  std::size_t GetHashCode() const;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("displayName", displayName);
    v("description", description);
    v("group", group);
    v("image", image);
    v("dropProperties", dropProperties);
  }

 private:
  std::string id;
  std::string displayName;
  std::string description;
  std::string group;
  engine::Sprite* image = nullptr;
  DropProperties dropProperties;
  bool isPicked = false;
};

// a == b of two possibly absent identities: both none, the same asset, or equal ids.
bool SameWeapon(const WeaponID* a, const WeaponID* b);

}  // namespace Ferrox::Runtime
