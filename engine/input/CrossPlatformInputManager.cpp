#include "engine/input/CrossPlatformInputManager.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

struct Registry {
#ifdef __ANDROID__
  ActiveInputMethod method = ActiveInputMethod::Touch;
#else
  ActiveInputMethod method = ActiveInputMethod::Hardware;
#endif
  std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> axes;
  std::map<std::string, std::shared_ptr<VirtualButton>, std::less<>> buttons;
  Vector3 mouse;
};

Registry& R() {
  static Registry registry;
  return registry;
}

template <class Map>
auto* Find(Map& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

bool Virtual() { return R().method == ActiveInputMethod::Touch; }
bool Combined() { return R().method == ActiveInputMethod::Combined; }

}  // namespace

void CrossPlatformInputManager::SwitchActiveInputMethod(ActiveInputMethod method) { R().method = method; }
ActiveInputMethod CrossPlatformInputManager::ActiveMethod() { return R().method; }

bool CrossPlatformInputManager::AxisExists(std::string_view name) { return Find(R().axes, name) != nullptr; }
bool CrossPlatformInputManager::ButtonExists(std::string_view name) {
  return Find(R().buttons, name) != nullptr;
}

bool CrossPlatformInputManager::RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis) {
  if (!axis) return Log::Error("RegisterVirtualAxis: no axis"), false;
  if (AxisExists(axis->Name())) {
    Log::Error("A virtual axis named '{}' is already registered", axis->Name());
    return false;
  }
  std::string name = axis->Name();
  R().axes.emplace(std::move(name), std::move(axis));
  return true;
}

bool CrossPlatformInputManager::RegisterVirtualButton(std::shared_ptr<VirtualButton> button) {
  if (!button) return Log::Error("RegisterVirtualButton: no button"), false;
  if (ButtonExists(button->Name())) {
    Log::Error("A virtual button named '{}' is already registered", button->Name());
    return false;
  }
  std::string name = button->Name();
  R().buttons.emplace(std::move(name), std::move(button));
  return true;
}

void CrossPlatformInputManager::UnRegisterVirtualAxis(std::string_view name) {
  if (auto it = R().axes.find(name); it != R().axes.end()) R().axes.erase(it);
}
void CrossPlatformInputManager::UnRegisterVirtualButton(std::string_view name) {
  if (auto it = R().buttons.find(name); it != R().buttons.end()) R().buttons.erase(it);
}

VirtualAxis* CrossPlatformInputManager::VirtualAxisReference(std::string_view name) {
  return Find(R().axes, name);
}
VirtualButton* CrossPlatformInputManager::VirtualButtonReference(std::string_view name) {
  return Find(R().buttons, name);
}

float CrossPlatformInputManager::GetAxis(std::string_view name, bool raw) {
  auto* a = Virtual() || Combined() ? Find(R().axes, name) : nullptr;
  float control = a ? (raw ? a->GetValueRaw() : a->GetValue()) : 0;
  if (a && Virtual()) return control;
  // Only names the devices know are asked, so a touch-only name logs no unknown-axis error.
  if (a && !Input::HasAxis(name)) return control;
  float device = raw ? Input::GetAxisRaw(name) : Input::GetAxis(name);
  return std::fabs(control) > std::fabs(device) ? control : device;
}

bool CrossPlatformInputManager::GetButton(std::string_view name) {
  auto* b = Virtual() || Combined() ? Find(R().buttons, name) : nullptr;
  if (b && Virtual()) return b->GetButton();
  if (b && b->GetButton()) return true;
  if (b && !Input::HasAxis(name)) return false;
  return Input::GetButton(name);
}
bool CrossPlatformInputManager::GetButtonDown(std::string_view name) {
  auto* b = Virtual() || Combined() ? Find(R().buttons, name) : nullptr;
  if (b && Virtual()) return b->GetButtonDown();
  if (!b) return Input::GetButtonDown(name);
  bool device = Input::HasAxis(name);
  // A press while the other source already holds the button is no new press.
  return (b->GetButtonDown() && !(device && Input::GetButton(name) && !Input::GetButtonDown(name))) ||
         (device && Input::GetButtonDown(name) && !(b->GetButton() && !b->GetButtonDown()));
}
bool CrossPlatformInputManager::GetButtonUp(std::string_view name) {
  auto* b = Virtual() || Combined() ? Find(R().buttons, name) : nullptr;
  if (b && Virtual()) return b->GetButtonUp();
  if (!b) return Input::GetButtonUp(name);
  bool device = Input::HasAxis(name);
  // Up only when neither source still holds it.
  return (b->GetButtonUp() && !(device && Input::GetButton(name))) ||
         (device && Input::GetButtonUp(name) && !b->GetButton());
}

namespace {
VirtualButton& ButtonFor(std::string_view name) {
  if (auto* b = Find(R().buttons, name)) return *b;
  auto b = std::make_shared<VirtualButton>(std::string(name));
  auto* raw = b.get();
  R().buttons.emplace(std::string(name), std::move(b));
  return *raw;
}
VirtualAxis& AxisFor(std::string_view name) {
  if (auto* a = Find(R().axes, name)) return *a;
  auto a = std::make_shared<VirtualAxis>(std::string(name));
  auto* raw = a.get();
  R().axes.emplace(std::string(name), std::move(a));
  return *raw;
}
}  // namespace

void CrossPlatformInputManager::SetButtonDown(std::string_view name) { ButtonFor(name).Pressed(); }
void CrossPlatformInputManager::SetButtonUp(std::string_view name) { ButtonFor(name).Released(); }
void CrossPlatformInputManager::SetAxis(std::string_view name, float value) { AxisFor(name).Update(value); }

Vector3 CrossPlatformInputManager::MousePosition() {
  if (Virtual()) return R().mouse;
  Vector2 m = Input::MousePosition();
  return {m.x, m.y, 0};
}
void CrossPlatformInputManager::SetVirtualMousePositionX(float x) { R().mouse.x = x; }
void CrossPlatformInputManager::SetVirtualMousePositionY(float y) { R().mouse.y = y; }
void CrossPlatformInputManager::SetVirtualMousePositionZ(float z) { R().mouse.z = z; }

}  // namespace engine
