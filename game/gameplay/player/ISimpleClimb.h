/*
 * Tells whether a climb is in progress without exposing the climbing code.
 */
#pragma once

namespace Ferrox::Runtime {

class ISimpleClimb {
 public:
  virtual ~ISimpleClimb() = default;
  virtual bool IsClimbing() const = 0;
};

}  // namespace Ferrox::Runtime
