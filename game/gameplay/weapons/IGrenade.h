/*
 * Lets callers set off an explosion without knowing the concrete type.
 */
#pragma once
namespace Ferrox::Runtime {

class IGrenade {
 public:
  virtual ~IGrenade() = default;
  virtual void Explosion() = 0;
};

}  // namespace Ferrox::Runtime
