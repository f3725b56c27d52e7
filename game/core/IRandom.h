/*
 * Lets callers draw float and int values without depending on a particular generator.
 */
#pragma once

namespace OVFramework::Framework {

class IRandom {
 public:
  virtual ~IRandom() = default;
  virtual float Value() = 0;
  virtual float Range(float min, float max) = 0;
  virtual int Range(int min, int max) = 0;
};

}  // namespace OVFramework::Framework
