/*
 * Builds SDL events by hand, passes them to SdlInput::Translate and checks the optional InputEvent
 * that comes back, or that nothing comes back for events the game must not see. Positions depend
 * on the sizes given to SetWindowSize, so tests that check them call it first. The last test uses
 * Handle instead, which delivers to the current InputSystem, and reads the result through the
 * static Input queries after a frame.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Sets the scancode and leaves keysym.sym alone, so the tests pin the mapping to the physical key
// and not to the keyboard layout.
SDL_Event Key(Uint32 type, SDL_Scancode code, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

TEST(SdlInput, KeysMapByScancodeAndRepeatsAreDropped) {
  SdlInput sdl;
  struct Case {
    SDL_Scancode code;
    KeyCode key;
  };
  // SDL orders the digit scancodes 1 to 9 and then 0, so a plain offset from 1 would get Alpha0
  // wrong; both ends are listed for that reason. AC_BACK is the Back key on Android and has to act
  // as Escape.
  const Case cases[] = {
      {SDL_SCANCODE_A, KeyCode::A},
      {SDL_SCANCODE_Z, KeyCode::Z},
      {SDL_SCANCODE_X, KeyCode::X},
      {SDL_SCANCODE_1, KeyCode::Alpha1},
      {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_F12, KeyCode::F12},
      {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
      {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
      {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
      {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
      {SDL_SCANCODE_UP, KeyCode::UpArrow},
  };
  for (const auto& c : cases) {
    auto e = sdl.Translate(Key(SDL_KEYDOWN, c.code));
    ASSERT_TRUE(e) << KeyCodeName(c.key);
    EXPECT_EQ(e->type, InputEvent::Type::KeyDown);
    EXPECT_EQ(e->key, c.key);
  }
  EXPECT_EQ(sdl.Translate(Key(SDL_KEYUP, SDL_SCANCODE_W))->type, InputEvent::Type::KeyUp);
  EXPECT_FALSE(sdl.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1))) << "auto-repeat";
  EXPECT_FALSE(sdl.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_MUTE))) << "unmapped key";
}

TEST(SdlInput, MouseIsScaledToPixelsWithYUp) {
  SdlInput sdl;
  // The drawable has twice the window's size on both axes and SDL's y grows downwards. Thus x =
  // 100 becomes 200, y = 60 becomes (360 - 60) * 2 = 600, and yrel = 2 becomes -4.
  sdl.SetWindowSize(640, 360, 1280, 720);  // a high-DPI drawable
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 60;
  e.motion.xrel = 3;
  e.motion.yrel = 2;
  auto m = sdl.Translate(e);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->position, (Vector2{200, 600}));
  EXPECT_EQ(m->delta, (Vector2{6, -4}));

  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  // SDL numbers middle as 2 and right as 3, while the engine wants right as 1 and middle as 2, so
  // subtracting one is not enough.
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.x = 0;
  b.button.y = 360;
  auto mb = sdl.Translate(b);
  ASSERT_TRUE(mb);
  EXPECT_EQ(mb->index, 1);
  EXPECT_EQ(mb->position, (Vector2{0, 0}));
  b.button.button = SDL_BUTTON_MIDDLE;
  EXPECT_EQ(sdl.Translate(b)->index, 2);

  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = 1.5f;
  // A flipped wheel reports the opposite sign, so 1.5 has to come out as -1.5 with its fraction
  // kept.
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(sdl.Translate(w)->delta, (Vector2{0, -1.5f}));
}

TEST(SdlInput, FingersBecomePixelTouches) {
  SdlInput sdl;
  sdl.SetWindowSize(1000, 500, 1000, 500);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  // Finger coordinates run from 0 to 1 with y down: 0.25 * 1000 = 250 and (1 - 0.1) * 500 = 450.
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.1f;
  auto t = sdl.Translate(e);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->type, InputEvent::Type::TouchBegan);
  EXPECT_EQ(t->finger, 77);
  EXPECT_EQ(t->position, (Vector2{250, 450}));
  e.type = SDL_FINGERMOTION;
  EXPECT_EQ(sdl.Translate(e)->type, InputEvent::Type::TouchMoved);
  e.type = SDL_FINGERUP;
  EXPECT_EQ(sdl.Translate(e)->type, InputEvent::Type::TouchEnded);

  // The mouse SDL makes up from a finger would press Mouse0 (fire) a second time.
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.which = SDL_TOUCH_MOUSEID;
  m.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(sdl.Translate(m));
  m.type = SDL_MOUSEMOTION;
  m.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(sdl.Translate(m));
}

TEST(SdlInput, ControllerAxesAreNormalisedAndButtonsKeepSdlOrder) {
  SdlInput sdl;
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // The axis range is lopsided, -32768 to 32767. Dividing by 32767 alone would give slightly less
  // than -1, and the exact comparison below does not allow that.
  a.caxis.value = -32768;
  auto e = sdl.Translate(a);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->index, 1);
  EXPECT_EQ(e->value, -1.0f);
  a.caxis.value = 16384;
  EXPECT_NEAR(sdl.Translate(a)->value, 0.5f, 1e-4f);

  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONUP;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  e = sdl.Translate(b);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, InputEvent::Type::GamepadButtonUp);
  EXPECT_EQ(e->index, 6);
}

TEST(SdlInput, TextAndIgnoredEvents) {
  SdlInput sdl;
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "ok");
  EXPECT_EQ(sdl.Translate(t)->text, "ok");
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(sdl.Translate(w));
}

TEST(SdlInput, HandleFeedsTheCurrentInputSystem) {
  World world;
  // The system is never handed to sdl; Handle finds it by itself, so it must exist before the
  // first event.
  InputSystem input(world, InputSettings::Defaults());
  SdlInput sdl;
  sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1));
  world.Frame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  sdl.Handle(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  world.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

}  // namespace
