#pragma once
// Static access to the current input system, as game scripts read input. With no input system
// every query reads "nothing pressed".
#include <string_view>

#include "engine/base/Vector2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

namespace Input {

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
// 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 MousePosition();
Vector2 MouseScrollDelta();
int TouchCount();
Touch GetTouch(int index);
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);
// Whether the settings table has an axis or button of that name.
bool HasAxis(std::string_view name);
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
bool AnyKey();
bool AnyKeyDown();
std::string_view InputString();
// The mouse only points (no look, no fire); see InputSystem::SetMousePointerOnly. Off without an
// input system.
bool MousePointerOnly();
void SetMousePointerOnly(bool on);

// Queues an event for the next input phase (headless runs and tests).
void Inject(InputEvent event);

}  // namespace Input

}  // namespace engine
