/*
 * Translates SDL events into InputEvents and queues them on the current InputSystem. Handle is the
 * entry for each event: it first updates the window sizes or the controller list, then passes the
 * event to Translate, which reads the sizes but changes nothing. Those sizes, kept by
 * SetWindowSize, let mouse and finger positions share one pixel space with y up. Open must succeed
 * before hot-plugged controllers are opened, and Close, also run by the destructor, releases the
 * controllers before the subsystem.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

SdlInput::~SdlInput() { Close(); }

void SdlInput::SetWindowSize(int w, int h, int pw, int ph) {
  // Keeps the previous sizes, since Scale divides by the window's width and height and neither may
  // become zero.
  if (w <= 0 || h <= 0) return;
  windowWidth = w;
  windowHeight = h;
  pixelWidth = pw > 0 ? pw : w;
  pixelHeight = ph > 0 ? ph : h;
}

// In a 1280-wide window with a 2560-wide drawable, a horizontal 100 becomes 200.
float SdlInput::Scale(float v, bool vertical) const {
  return vertical ? v * static_cast<float>(pixelHeight) / static_cast<float>(windowHeight)
                  : v * static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
}

KeyCode SdlInput::KeyFromScancode(SDL_Scancode code) {
  using K = KeyCode;
  // Valid only for runs that keep the same order in SDL's scancodes and in KeyCode: SDL_SCANCODE_C
  // is two past A, so it gives K::C.
  auto offset = [](K first, int by) { return static_cast<K>(static_cast<int>(first) + by); };
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return offset(K::A, code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return offset(K::Alpha1, code - SDL_SCANCODE_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return offset(K::F1, code - SDL_SCANCODE_F1);
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return offset(K::Keypad1, code - SDL_SCANCODE_KP_1);
  switch (code) {
    // SDL places 0 after 9, while KeyCode places Alpha0 before Alpha1, so zero can't join the
    // range above; the keypad's zero differs in the same way.
    case SDL_SCANCODE_0:
      return K::Alpha0;
    case SDL_SCANCODE_KP_0:
      return K::Keypad0;
    case SDL_SCANCODE_KP_PERIOD:
      return K::KeypadPeriod;
    case SDL_SCANCODE_KP_DIVIDE:
      return K::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
      return K::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS:
      return K::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS:
      return K::KeypadPlus;
    case SDL_SCANCODE_KP_ENTER:
      return K::KeypadEnter;
    case SDL_SCANCODE_BACKSPACE:
      return K::Backspace;
    case SDL_SCANCODE_TAB:
      return K::Tab;
    case SDL_SCANCODE_RETURN:
      return K::Return;
    case SDL_SCANCODE_ESCAPE:
      return K::Escape;
    case SDL_SCANCODE_AC_BACK:
      return K::Escape;  // Android's back button
    case SDL_SCANCODE_SPACE:
      return K::Space;
    case SDL_SCANCODE_DELETE:
      return K::Delete;
    case SDL_SCANCODE_INSERT:
      return K::Insert;
    case SDL_SCANCODE_HOME:
      return K::Home;
    case SDL_SCANCODE_END:
      return K::End;
    case SDL_SCANCODE_PAGEUP:
      return K::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return K::PageDown;
    case SDL_SCANCODE_UP:
      return K::UpArrow;
    case SDL_SCANCODE_DOWN:
      return K::DownArrow;
    case SDL_SCANCODE_LEFT:
      return K::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return K::RightArrow;
    case SDL_SCANCODE_CAPSLOCK:
      return K::CapsLock;
    case SDL_SCANCODE_LSHIFT:
      return K::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return K::RightShift;
    case SDL_SCANCODE_LCTRL:
      return K::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return K::RightControl;
    case SDL_SCANCODE_LALT:
      return K::LeftAlt;
    case SDL_SCANCODE_RALT:
      return K::RightAlt;
    case SDL_SCANCODE_LGUI:
      return K::LeftCommand;
    case SDL_SCANCODE_RGUI:
      return K::RightCommand;
    case SDL_SCANCODE_MINUS:
      return K::Minus;
    case SDL_SCANCODE_EQUALS:
      return K::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
      return K::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return K::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
      return K::Backslash;
    case SDL_SCANCODE_SEMICOLON:
      return K::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return K::Quote;
    case SDL_SCANCODE_GRAVE:
      return K::BackQuote;
    case SDL_SCANCODE_COMMA:
      return K::Comma;
    case SDL_SCANCODE_PERIOD:
      return K::Period;
    case SDL_SCANCODE_SLASH:
      return K::Slash;
    default:
      return K::None;
  }
}

std::optional<InputEvent> SdlInput::Translate(const SDL_Event& e) const {
  // SDL's y grows downward, so the scaled y is taken from the drawable's height: with a 720-high
  // window and a 1440-high drawable, y 180 scales to 360 and becomes 1080.
  auto mouseAt = [this](int x, int y) {
    return Vector2{Scale(static_cast<float>(x), false),
                   static_cast<float>(pixelHeight) - Scale(static_cast<float>(y), true)};
  };
  // SDL gives fingers as fractions of the window, so no window size is involved: y 0.25 on a
  // 1440-high drawable becomes 1080.
  auto fingerAt = [this](float x, float y) {
    return Vector2{x * static_cast<float>(pixelWidth), (1.0f - y) * static_cast<float>(pixelHeight)};
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key thus sends a single down event.
      if (e.key.repeat) return std::nullopt;
      KeyCode k = KeyFromScancode(e.key.keysym.scancode);
      if (k == KeyCode::None) return std::nullopt;
      return InputEvent::Key(k, e.type == SDL_KEYDOWN);
    }
    case SDL_MOUSEMOTION:
      // SDL also reports fingers as a mouse; they arrive as touches already.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // A delta has no origin, so its y only changes sign and isn't subtracted from the height.
      return InputEvent::MouseMove(
          mouseAt(e.motion.x, e.motion.y),
          {Scale(static_cast<float>(e.motion.xrel), false), -Scale(static_cast<float>(e.motion.yrel), true)});
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // SDL numbers the middle button 2 and the right one 3, whereas here right is 1 and middle is
      // 2, so the mapping is spelled out.
      int button = -1;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          button = 0;
          break;
        case SDL_BUTTON_RIGHT:
          button = 1;
          break;
        case SDL_BUTTON_MIDDLE:
          button = 2;
          break;
        case SDL_BUTTON_X1:
          button = 3;
          break;
        case SDL_BUTTON_X2:
          button = 4;
          break;
        default:
          return std::nullopt;
      }
      return InputEvent::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, mouseAt(e.button.x, e.button.y));
    }
    case SDL_MOUSEWHEEL: {
      // SDL reports reversed values when the system's scroll direction is flipped; negating them
      // gives the same sign on either setting.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return InputEvent::Wheel({flip * e.wheel.preciseX, flip * e.wheel.preciseY});
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto phase = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchBegan
                   : e.type == SDL_FINGERUP ? InputEvent::Type::TouchEnded
                                            : InputEvent::Type::TouchMoved;
      return InputEvent::Touch(phase, static_cast<int64_t>(e.tfinger.fingerId),
                               fingerAt(e.tfinger.x, e.tfinger.y));
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis >= kGamepadAxisCount) return std::nullopt;
      // The raw value runs from -32768 to 32767, so the lowest would come out slightly below -1
      // without the clamp.
      return InputEvent::GamepadAxis(e.caxis.axis,
                                     std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button >= kGamepadButtonCount) return std::nullopt;
      return InputEvent::GamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_TEXTINPUT:
      return InputEvent::Text(e.text.text);
    default:
      return std::nullopt;
  }
}

bool SdlInput::Open() {
  if (opened) return true;
  // On failure opened stays false, so a later Open tries again and Close does nothing.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning("No game controller support: {}", SDL_GetError());
    return false;
  }
  opened = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (auto* c = SDL_GameControllerOpen(i)) controllers.push_back(c);
  return true;
}

void SdlInput::Close() {
  if (!opened) return;
  // The handles depend on the subsystem, so they are closed before it quits.
  for (auto* c : controllers) SDL_GameControllerClose(c);
  controllers.clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  opened = false;
}

void SdlInput::Follow(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  // Runs before SetScreenSize so that the input system receives the fresh pixel sizes, with
  // SetWindowSize's fallback already applied.
  SetWindowSize(w, h, pw, ph);
  if (auto* input = InputSystem::Current()) input->SetScreenSize(pixelWidth, pixelHeight);
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        Follow(e.window.windowID);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, as SDL_GameControllerOpen expects; in the removal event
      // below it is an instance id.
      if (opened)
        if (auto* c = SDL_GameControllerOpen(e.cdevice.which)) controllers.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
        std::erase(controllers, c);
        SDL_GameControllerClose(c);
        // Unplugging leaves nothing held or tilted.
        if (auto* input = InputSystem::Current()) {
          // Inject only queues, so these resets take effect at the next input phase.
          for (int a = 0; a < kGamepadAxisCount; ++a) input->Inject(InputEvent::GamepadAxis(a, 0));
          for (int b = 0; b < kGamepadButtonCount; ++b) input->Inject(InputEvent::GamepadButton(b, false));
        }
      }
      break;
    default:
      break;
  }
  // The event types handled in the switch translate to nothing, so no event is processed twice;
  // without a current InputSystem the event is dropped.
  if (auto event = Translate(e))
    if (auto* input = InputSystem::Current()) input->Inject(std::move(*event));
}

}  // namespace engine
