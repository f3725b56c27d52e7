#pragma once
// A hit-scan bullet: pellets per shot, their random deviation and the impact decal table. The firearm
// deals the weapon's effective damage; this damage is a label of the asset.
#include <cstddef>
#include <cstdlib>
#include <string>

#include "engine/scene/Asset.h"
#include "game/gameplay/weapons/DecalProperties.h"
#include "game/gameplay/weapons/IBullet.h"

namespace Ferrox::Runtime {

class RayBullet : public engine::DataAsset, public IBullet {
 public:
  const std::string& GetModel() const override { return model; }
  void SetModel(std::string value) { model = std::move(value); }
  int GetDamage() const override { return damage; }
  void SetDamage(int value) { damage = std::abs(value); }
  float GetVariance() const override { return variance; }
  void SetVariance(float value) { variance = value; }
  int GetNumberBullet() const override { return numberbullet; }
  void SetNumberBullet(int value) { numberbullet = value; }
  DecalProperties* GetDecalProperties() const override { return decalProperties; }
  void SetDecalProperties(DecalProperties* value) { decalProperties = value; }

  // Same damage and model; the hash covers just those, so equal bullets hash alike.
  bool Equals(const RayBullet& o) const { return damage == o.damage && model == o.model; }
  bool operator==(const RayBullet& o) const { return Equals(o); }
  std::size_t GetHashCode() const { return std::hash<std::string>{}(model)*31 + std::hash<int>{}(damage); }

  template <class V>
  void Fields(V& v) {
    v("model", model);
    v("damage", damage);
    v("variance", variance);
    v("numberbullet", numberbullet);
    v("decalProperties", decalProperties);
  }

 private:
  std::string model;
  int damage = 0;
  float variance = 0;    // degrees, half-width of a pellet's deviation
  int numberbullet = 1;  // pellets per shot
  DecalProperties* decalProperties = nullptr;
};

}  // namespace Ferrox::Runtime
