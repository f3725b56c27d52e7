#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/input/InputSettings.h"
#include "engine/platform/Backend.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
InputSystem* gCurrent = nullptr;

std::vector<InputAxis> AxesFor(World& world) {
  const auto& root = world.Assets().Root();
  if (!root.empty()) {
    auto file = root / "Settings" / "Input.json";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return InputSettings::Load(file, InputSettings::Defaults());
  }
  return InputSettings::Defaults();
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

InputSystem::InputSystem(World& world) : InputSystem(world, AxesFor(world)) {}

InputSystem::InputSystem(World& world, std::vector<InputAxis> initial) : world(world) {
  SetAxes(std::move(initial));
  phase = world.AddPhaseHandler(FramePhase::Input, [this] { Latch(); });
  previous = gCurrent;
  gCurrent = this;
}

InputSystem::~InputSystem() {
  if (gCurrent == this) gCurrent = previous;
}

InputSystem* InputSystem::Current() { return gCurrent; }

void InputSystem::SetAxes(std::vector<InputAxis> list) {
  axes = std::move(list);
  axisValue.assign(axes.size(), 0.0f);
  axisRaw.assign(axes.size(), 0.0f);
  byName.clear();
  for (size_t i = 0; i < axes.size(); ++i) byName[axes[i].name].push_back(i);
}

void InputSystem::Inject(InputEvent event) { queue.push_back(std::move(event)); }

void InputSystem::SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) screenSize = {static_cast<float>(width), static_cast<float>(height)};
}

void InputSystem::Latch() {
  frame = world.GetTime().frameCount;
  mouseDelta = {};
  scroll = {};
  inputString.clear();
  std::erase_if(touches, [](const TouchRecord& r) {
    return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
  });
  for (auto& r : touches) {
    r.touch.phase = TouchPhase::Stationary;
    r.touch.deltaPosition = {};
  }

  // Once one event of a key or finger is carried, the later ones of that key or finger follow it,
  // so their order holds.
  if (queue.empty()) {
    UpdateAxes(static_cast<float>(TicksToSeconds(world.GetTime().unscaledDelta)));
    return;
  }
  auto pending = std::move(queue);
  queue.clear();
  std::unordered_set<int64_t> carriedKeys;
  std::unordered_set<int64_t> carriedFingers;
  for (auto& e : pending) {
    using T = InputEvent::Type;
    bool isTouch = e.type == T::TouchBegan || e.type == T::TouchMoved || e.type == T::TouchEnded ||
                   e.type == T::TouchCanceled;
    int64_t keyId = -1;
    if (e.type == T::KeyDown || e.type == T::KeyUp) keyId = static_cast<int64_t>(e.key);
    if (e.type == T::MouseButtonDown || e.type == T::MouseButtonUp)
      keyId = static_cast<int64_t>(MouseButtonKey(e.index));
    if (e.type == T::GamepadButtonDown || e.type == T::GamepadButtonUp)
      keyId = static_cast<int64_t>(GamepadButtonKey(e.index));
    bool carry = (keyId >= 0 && carriedKeys.count(keyId)) || (isTouch && carriedFingers.count(e.finger));
    if (!carry) carry = !Apply(e);
    if (carry) {
      if (keyId >= 0) carriedKeys.insert(keyId);
      if (isTouch) carriedFingers.insert(e.finger);
      queue.push_back(std::move(e));
    }
  }
  UpdateAxes(static_cast<float>(TicksToSeconds(world.GetTime().unscaledDelta)));
}

bool InputSystem::Press(KeyCode key, bool down) {
  if (key == KeyCode::None || key >= KeyCode::Count) return true;
  Button& b = keys[static_cast<size_t>(key)];
  if (b.held == down) return true;  // repeats and stray releases change nothing
  if (b.downFrame == frame || b.upFrame == frame) return false;
  b.held = down;
  (down ? b.downFrame : b.upFrame) = frame;
  if (down && key == KeyCode::Backspace) inputString += '\b';
  if (down && (key == KeyCode::Return || key == KeyCode::KeypadEnter)) inputString += '\n';
  return true;
}

int InputSystem::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(touches.begin(), touches.end(),
                            [id](const TouchRecord& r) { return r.touch.fingerId == id; });
    if (!used) return id;
  }
}

bool InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
      return Press(e.key, e.type == T::KeyDown);
    case T::MouseButtonDown:
    case T::MouseButtonUp:
      if (e.index < 0 || e.index >= kMouseButtonCount) return true;
      if (!Press(MouseButtonKey(e.index), e.type == T::MouseButtonDown)) return false;
      mousePosition = e.position;
      return true;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp:
      if (e.index < 0 || e.index >= kGamepadButtonCount) return true;
      return Press(GamepadButtonKey(e.index), e.type == T::GamepadButtonDown);
    case T::MouseMove:
      mousePosition = e.position;
      mouseDelta += e.delta;
      return true;
    case T::MouseWheel:
      scroll += e.delta;
      return true;
    case T::GamepadAxis:
      if (e.index >= 0 && e.index < kGamepadAxisCount) gamepad[e.index] = std::clamp(e.value, -1.0f, 1.0f);
      return true;
    case T::Text:
      inputString += e.text;
      return true;
    case T::TouchBegan:
    case T::TouchMoved:
    case T::TouchEnded:
    case T::TouchCanceled: {
      auto it = std::find_if(touches.begin(), touches.end(),
                             [&](const TouchRecord& r) { return r.finger == e.finger; });
      if (e.type == T::TouchBegan) {
        if (it != touches.end()) {
          bool ended = it->touch.phase == TouchPhase::Ended || it->touch.phase == TouchPhase::Canceled;
          return !ended;  // a finger that lifted this frame begins again next frame
        }
        TouchRecord r{e.finger, {}};
        r.touch.fingerId = FreeFingerId();
        r.touch.position = e.position;
        r.touch.phase = TouchPhase::Began;
        touches.push_back(r);
        return true;
      }
      if (it == touches.end()) return true;
      Touch& t = it->touch;
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return true;
      bool ends = e.type != T::TouchMoved;
      if (ends && t.phase == TouchPhase::Began) return false;  // Began lasts one frame
      t.deltaPosition += e.position - t.position;
      t.position = e.position;
      if (ends)
        t.phase = e.type == T::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
      else if (t.phase != TouchPhase::Began)
        t.phase = TouchPhase::Moved;
      return true;
    }
  }
  return true;
}

void InputSystem::UpdateAxes(float dt) {
  for (size_t i = 0; i < axes.size(); ++i) {
    const InputAxis& a = axes[i];
    float sign = a.invert ? -1.0f : 1.0f;
    switch (a.type) {
      case InputAxisType::KeyOrMouseButton: {
        auto down = [this](KeyCode k) { return Bound(k) && IsDown(k); };
        bool positive = down(a.positiveButton) || down(a.altPositiveButton);
        bool negative = down(a.negativeButton) || down(a.altNegativeButton);
        float target = sign * static_cast<float>(positive - negative);
        float& v = axisValue[i];
        if (target != 0) {
          if (a.snap && v * target < 0) v = 0;
          v = MoveTowards(v, target, a.sensitivity * dt);
        } else {
          v = MoveTowards(v, 0, a.gravity * dt);
        }
        if (std::fabs(v) < a.dead) v = target == 0 ? 0 : v;
        axisRaw[i] = target;
        break;
      }
      case InputAxisType::MouseMovement: {
        float d = mousePointerOnly ? 0.0f
                  : a.axis == 0    ? mouseDelta.x
                  : a.axis == 1    ? mouseDelta.y
                                   : scroll.y;
        axisValue[i] = axisRaw[i] = sign * d * a.sensitivity;
        break;
      }
      case InputAxisType::JoystickAxis: {
        float v = a.axis < kGamepadAxisCount ? gamepad[a.axis] : 0.0f;
        if (std::fabs(v) < a.dead) v = 0;
        axisValue[i] = axisRaw[i] = sign * std::clamp(v * a.sensitivity, -1.0f, 1.0f);
        break;
      }
    }
  }
}

const std::vector<size_t>* InputSystem::Entries(std::string_view name) const {
  auto it = byName.find(name);
  if (it != byName.end()) return &it->second;
  if (reportedNames.find(name) == reportedNames.end()) {
    reportedNames.emplace(name);
    Log::Error("Input axis or button '{}' is not set up", name);
  }
  return nullptr;
}

bool InputSystem::Bound(KeyCode key) const {
  if (!mousePointerOnly) return true;
  int k = static_cast<int>(key), first = static_cast<int>(KeyCode::Mouse0);
  return k < first || k >= first + kMouseButtonCount;
}

bool InputSystem::GetKey(KeyCode key) const { return IsDown(key); }
bool InputSystem::GetKeyDown(KeyCode key) const {
  return key != KeyCode::None && key < KeyCode::Count && keys[static_cast<size_t>(key)].downFrame == frame;
}
bool InputSystem::GetKeyUp(KeyCode key) const {
  return key != KeyCode::None && key < KeyCode::Count && keys[static_cast<size_t>(key)].upFrame == frame;
}
bool InputSystem::AnyKey() const {
  return std::any_of(keys.begin(), keys.end(), [](const Button& b) { return b.held; });
}
bool InputSystem::AnyKeyDown() const {
  return std::any_of(keys.begin(), keys.end(), [this](const Button& b) { return b.downFrame == frame; });
}

Vector2 InputSystem::MousePosition() const {
  const Backend* backend = Backend::Current();
  if (backend && backend->CursorLock() == CursorLockMode::Locked && backend->Width() > 0)
    return Vector2{static_cast<float>(backend->Width()), static_cast<float>(backend->Height())} * 0.5f;
  return cursorLocked ? screenSize * 0.5f : mousePosition;
}

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  return touches[static_cast<size_t>(index)].touch;
}

float InputSystem::GamepadAxis(int axis) const {
  return axis >= 0 && axis < kGamepadAxisCount ? gamepad[static_cast<size_t>(axis)] : 0.0f;
}

float InputSystem::GetAxis(std::string_view name) const {
  const auto* list = Entries(name);
  float best = 0;
  if (list)
    for (size_t i : *list)
      if (std::fabs(axisValue[i]) > std::fabs(best)) best = axisValue[i];
  return best;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  const auto* list = Entries(name);
  float best = 0;
  if (list)
    for (size_t i : *list)
      if (std::fabs(axisRaw[i]) > std::fabs(best)) best = axisRaw[i];
  return best;
}

bool InputSystem::GetButton(std::string_view name) const {
  const auto* list = Entries(name);
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [this](size_t i) {
    const InputAxis& a = axes[i];
    return (Bound(a.positiveButton) && GetKey(a.positiveButton)) ||
           (Bound(a.altPositiveButton) && GetKey(a.altPositiveButton));
  });
}

bool InputSystem::GetButtonDown(std::string_view name) const {
  const auto* list = Entries(name);
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [this](size_t i) {
    const InputAxis& a = axes[i];
    return (Bound(a.positiveButton) && GetKeyDown(a.positiveButton)) ||
           (Bound(a.altPositiveButton) && GetKeyDown(a.altPositiveButton));
  });
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  const auto* list = Entries(name);
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [this](size_t i) {
    const InputAxis& a = axes[i];
    return (Bound(a.positiveButton) && GetKeyUp(a.positiveButton)) ||
           (Bound(a.altPositiveButton) && GetKeyUp(a.altPositiveButton));
  });
}

}  // namespace engine
