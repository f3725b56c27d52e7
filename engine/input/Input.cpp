#include "engine/input/Input.h"

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace Input {

namespace {
InputSystem* S() { return InputSystem::Current(); }
bool MouseKey(int button, KeyCode& key) {
  if (button < 0 || button >= kMouseButtonCount) return false;
  key = MouseButtonKey(button);
  return true;
}
}  // namespace

bool GetKey(KeyCode key) { return S() && S()->GetKey(key); }
bool GetKeyDown(KeyCode key) { return S() && S()->GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { return S() && S()->GetKeyUp(key); }
bool GetMouseButton(int button) {
  KeyCode k;
  return MouseKey(button, k) && GetKey(k);
}
bool GetMouseButtonDown(int button) {
  KeyCode k;
  return MouseKey(button, k) && GetKeyDown(k);
}
bool GetMouseButtonUp(int button) {
  KeyCode k;
  return MouseKey(button, k) && GetKeyUp(k);
}
Vector2 MousePosition() { return S() ? S()->MousePosition() : Vector2{}; }
Vector2 MouseScrollDelta() { return S() ? S()->MouseScrollDelta() : Vector2{}; }
int TouchCount() { return S() ? S()->TouchCount() : 0; }
Touch GetTouch(int index) { return S() ? S()->GetTouch(index) : Touch{}; }
float GetAxis(std::string_view name) { return S() ? S()->GetAxis(name) : 0.0f; }
float GetAxisRaw(std::string_view name) { return S() ? S()->GetAxisRaw(name) : 0.0f; }
bool HasAxis(std::string_view name) { return S() && S()->HasAxis(name); }
bool GetButton(std::string_view name) { return S() && S()->GetButton(name); }
bool GetButtonDown(std::string_view name) { return S() && S()->GetButtonDown(name); }
bool GetButtonUp(std::string_view name) { return S() && S()->GetButtonUp(name); }
bool AnyKey() { return S() && S()->AnyKey(); }
bool AnyKeyDown() { return S() && S()->AnyKeyDown(); }
std::string_view InputString() { return S() ? std::string_view(S()->InputString()) : std::string_view(); }
bool MousePointerOnly() { return S() && S()->MousePointerOnly(); }
void SetMousePointerOnly(bool on) {
  if (auto* s = S()) s->SetMousePointerOnly(on);
}

void Inject(InputEvent event) {
  if (auto* s = S()) {
    s->Inject(std::move(event));
    return;
  }
  static bool warned = false;
  if (!warned) Log::Warning("Input::Inject: no input system; event dropped");
  warned = true;
}

}  // namespace Input

}  // namespace engine
