#pragma once
// What the ragdoll needs of whatever moves a character.
#include "engine/base/Vector3.h"

namespace Ferrox::Runtime {

class IController {
 public:
  virtual ~IController() = default;
  virtual engine::Vector3 GetVelocity() const = 0;  // m/s
  virtual void ControllerEnabled(bool enabled) = 0;
};

}  // namespace Ferrox::Runtime
