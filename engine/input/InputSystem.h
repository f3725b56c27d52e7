#pragma once
// Device state of one world: keys, mouse, touches, gamepad and the named axes. Events queue up
// (injected by tests or translated from SDL) and are applied in order at the frame's input phase,
// which latches the edges for the whole frame: every physics step and Update of that frame see
// the same GetKeyDown. Each key, button and finger changes state at most once per frame; a second
// change (a press and release between two polls) is carried to the next frame, so no edge is lost,
// GetKeyDown implies GetKey and GetKeyUp implies !GetKey. Main thread only.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class World;

inline constexpr int kGamepadAxisCount = 6;  // left x, left y, right x, right y, left trigger, right trigger

class InputSystem {
 public:
  // Reads Settings/Input.json under the world's assets folder when it exists, else the defaults.
  explicit InputSystem(World& world);
  InputSystem(World& world, std::vector<InputAxis> axes);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The system created last and still alive; the Input facade reads it.
  static InputSystem* Current();

  // Queues an event for the next input phase.
  void Inject(InputEvent event);
  // Applies the queued events and advances the axes; the world calls it at its input phase.
  void Latch();

  void SetAxes(std::vector<InputAxis> axes);
  const std::vector<InputAxis>& Axes() const { return axes; }
  bool HasAxis(std::string_view name) const { return byName.find(name) != byName.end(); }

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool AnyKey() const;
  bool AnyKeyDown() const;

  Vector2 MousePosition() const;
  Vector2 MouseDelta() const { return mouseDelta; }
  Vector2 MouseScrollDelta() const { return scroll; }
  // While locked (here, or by the current backend's cursor lock) the position reads the screen's
  // centre; deltas still arrive.
  void SetCursorLocked(bool locked) { cursorLocked = locked; }
  bool CursorLocked() const { return cursorLocked; }
  // While on, the mouse only points: its movement and buttons feed no named axis or button (the
  // UI still sees it through the keys and the position), so it can work on-screen controls
  // without also turning the view or firing.
  void SetMousePointerOnly(bool on) { mousePointerOnly = on; }
  bool MousePointerOnly() const { return mousePointerOnly; }
  void SetScreenSize(int width, int height);

  int TouchCount() const { return static_cast<int>(touches.size()); }
  // Touches in the order they began; out of range gives a default touch.
  Touch GetTouch(int index) const;

  float GamepadAxis(int axis) const;

  // Unknown names log an error once and read 0 / false.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Text typed this frame; Backspace adds '\b' and Return '\n'.
  const std::string& InputString() const { return inputString; }

  int64_t Frame() const { return frame; }

 private:
  struct Button {
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
  };
  struct TouchRecord {
    int64_t finger;  // the device's id
    Touch touch;
  };

  bool Apply(const InputEvent& e);  // false: carry to the next frame
  bool Press(KeyCode key, bool down);
  void UpdateAxes(float dt);
  const std::vector<size_t>* Entries(std::string_view name) const;
  bool IsDown(KeyCode key) const { return key != KeyCode::None && keys[static_cast<size_t>(key)].held; }
  // A key as a named binding sees it: mouse buttons read nothing while the mouse only points.
  bool Bound(KeyCode key) const;
  int FreeFingerId() const;

  World& world;
  Subscription phase;
  std::vector<InputAxis> axes;
  std::vector<float> axisValue;
  std::vector<float> axisRaw;
  std::map<std::string, std::vector<size_t>, std::less<>> byName;
  mutable std::set<std::string, std::less<>> reportedNames;

  std::vector<InputEvent> queue;
  std::array<Button, kKeyCodeCount> keys{};
  std::array<float, kGamepadAxisCount> gamepad{};
  std::vector<TouchRecord> touches;
  Vector2 mousePosition;
  Vector2 mouseDelta;
  Vector2 scroll;
  Vector2 screenSize{1280, 720};
  bool cursorLocked = false;
  bool mousePointerOnly = false;
  std::string inputString;
  int64_t frame = 0;
  InputSystem* previous = nullptr;
};

}  // namespace engine
