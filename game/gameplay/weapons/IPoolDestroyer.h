#pragma once
// A component that returns its object to the game-object pool after a delay.
#include "engine/scene/Routine.h"

namespace Ferrox::Runtime {

class IPoolDestroyer {
 public:
  virtual ~IPoolDestroyer() = default;
  virtual engine::RoutineHandle StartDelay(float delay) = 0;
};

}  // namespace Ferrox::Runtime
