/*
 * Declares read and write access to a weapon's id, display name, group, image and drop settings,
 * leaving storage to the implementing class.
 */
#pragma once
// The identity of a weapon as the weapon components see it.
#include <string>

#include "game/model/DropProperties.h"

namespace engine {
class Sprite;
}

namespace Ferrox::Runtime {

class IWeaponID {
 public:
  virtual ~IWeaponID() = default;
  // Returned by reference, so an implementation needs a string that outlives the call, not a
  // temporary.
  virtual const std::string& GetID() const = 0;
  virtual void SetID(std::string value) = 0;
  virtual const std::string& GetDisplayName() const = 0;
  virtual void SetDisplayName(std::string value) = 0;
  virtual const std::string& GetGroup() const = 0;
  virtual void SetGroup(std::string value) = 0;
  virtual engine::Sprite* GetImage() const = 0;
  virtual void SetImage(engine::Sprite* value) = 0;
  virtual const DropProperties& GetDropProperties() const = 0;
  virtual void SetDropProperties(const DropProperties& value) = 0;
};

}  // namespace Ferrox::Runtime
