#pragma once
// A named axis that an on-screen control writes (a joystick's x, a look pad's drag). Values are
// read as written, without smoothing.
#include <string>

namespace engine {

class VirtualAxis {
 public:
  explicit VirtualAxis(std::string name) : name(std::move(name)) {}

  const std::string& Name() const { return name; }
  void Update(float newValue) { value = newValue; }
  float GetValue() const { return value; }
  float GetValueRaw() const { return value; }
  // Unregisters this axis's name from the cross-platform input manager.
  void Remove();

 private:
  std::string name;
  float value = 0;
};

}  // namespace engine
