/*
 * Abstract, read-only view of a bullet's model, damage, variance, count and decals;
 * DecalProperties is only forward-declared, so using it needs its own header.
 */
#pragma once
#include <string>

namespace Ferrox::Runtime {

class DecalProperties;

class IBullet {
 public:
  virtual ~IBullet() = default;
  virtual const std::string& GetModel() const = 0;
  virtual int GetDamage() const = 0;
  virtual float GetVariance() const = 0;
  virtual int GetNumberBullet() const = 0;
  virtual DecalProperties* GetDecalProperties() const = 0;
};

}  // namespace Ferrox::Runtime
