#pragma once
// A table of rows (footsteps, climb steps, weapon tables) read by index.
#include <vector>

namespace Ferrox::Runtime {

template <class T>
class IProperties {
 public:
  virtual ~IProperties() = default;
  virtual int GetLength() const = 0;
  virtual T GetProperty(int index) const = 0;  // a copy; Empty out of range
  virtual void SetProperty(int index, const T& property) = 0;
  virtual const std::vector<T>& GetProperties() const = 0;
  virtual void SetProperties(std::vector<T> properties) = 0;
};

}  // namespace Ferrox::Runtime
