/*
 * Checks that keyboard, mouse, gamepad and touch controls all reach gameplay through the same
 * button and axis names. Hardware events are injected and take effect when the world runs a frame,
 * while touch code writes named virtual controls through a static manager; UInput reads whichever
 * method is active. That choice and the virtual controls outlive a test, so they are reset or
 * unregistered at the end. A last test pins the order of the name lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestSupport.h"
#include "engine/input/VirtualAxis.h"
#include "engine/input/VirtualButton.h"
#include "game/gameplay/player/INC.h"
#include "game/gameplay/player/UInput.h"

namespace player_test {
namespace {

using engine::CrossPlatformInputManager;
using engine::InputEvent;
using engine::KeyCode;
using Ferrox::INC;
using Ferrox::LNC;
using Ferrox::TNC;

// A world with the project's real input bindings. The world is declared before the input system
// because members are built in that order and the input system needs it.
struct InputWorld {
  InputWorld()
      : input(world, engine::InputSettings::Load(VARDOSK_SOURCE_DIR "/assets/Settings/Input.json",
                                                 engine::InputSettings::Defaults())) {
    CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
  }
  // The active method is static, so a test that switched to touch would otherwise pass it on to
  // the next one.
  ~InputWorld() { CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware); }
  engine::World world;
  engine::InputSystem input;
};

// Each button as the keyboard and mouse, the gamepad and the touch layout press it.
struct ButtonCase {
  const char* name;
  KeyCode key;
  int gamepadButton;
};

class Buttons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(Buttons, EveryDeviceWritesTheSameName) {
  const ButtonCase& c = GetParam();
  InputWorld w;
  // The first frame applies the press, and the button must then read both as just pressed and as
  // held. The second frame moves past the moment of pressing.
  auto pressedOnce = [&] {
    w.world.Frame();
    bool down = UInput::GetButtonDown(c.name) && UInput::GetButton(c.name);
    w.world.Frame();
    return down;
  };

  engine::Input::Inject(InputEvent::Key(c.key, true));
  EXPECT_TRUE(pressedOnce()) << "key " << engine::KeyCodeName(c.key);
  engine::Input::Inject(InputEvent::Key(c.key, false));
  w.world.Frame();
  EXPECT_FALSE(UInput::GetButton(c.name));

  engine::Input::Inject(InputEvent::GamepadButton(c.gamepadButton, true));
  EXPECT_TRUE(pressedOnce()) << "gamepad button " << c.gamepadButton;
  engine::Input::Inject(InputEvent::GamepadButton(c.gamepadButton, false));
  w.world.Frame();

  // From here UInput reads the virtual controls, so the name is pressed directly and no key or pad
  // event is involved.
  CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Touch);
  CrossPlatformInputManager::SetButtonDown(c.name);
  EXPECT_TRUE(pressedOnce()) << "touch button";
  CrossPlatformInputManager::SetButtonUp(c.name);
  w.world.Frame();
  EXPECT_FALSE(UInput::GetButton(c.name));
  // The manager is static; the name would stay registered after this row.
  CrossPlatformInputManager::UnRegisterVirtualButton(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Buttons,
    ::testing::Values(ButtonCase{"Jump", KeyCode::Space, 0}, ButtonCase{"Crouch", KeyCode::C, 1},
                      ButtonCase{"Reload", KeyCode::R, 2}, ButtonCase{"Switch Weapon", KeyCode::Q, 3},
                      ButtonCase{"Pause", KeyCode::Escape, 6}, ButtonCase{"Sprint", KeyCode::LeftShift, 7},
                      ButtonCase{"Cancel Sight", KeyCode::Mouse2, 8}, ButtonCase{"Sight", KeyCode::Mouse1, 9},
                      ButtonCase{"Fire", KeyCode::Mouse0, 10}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "Switch Weapon"
      // becomes Switch_Weapon.
      std::string n = info.param.name;
      for (auto& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(InputLayer, MovementAxesFromKeysStickAndTouchStick) {
  InputWorld w;
  engine::Input::Inject(InputEvent::Key(KeyCode::W, true));
  engine::Input::Inject(InputEvent::Key(KeyCode::A, true));
  // Keys move an axis gradually, so 30 frames give it time to reach its full value.
  for (int i = 0; i < 30; ++i) w.world.Frame();
  EXPECT_NEAR(UInput::GetAxis(INC::CHAR_VERTICAL), 1, 1e-4f);
  EXPECT_NEAR(UInput::GetAxis(INC::CHAR_HORIZONTAL), -1, 1e-4f);
  engine::Input::Inject(InputEvent::Key(KeyCode::W, false));
  engine::Input::Inject(InputEvent::Key(KeyCode::A, false));
  // The axes need the same time to fall back, or a remnant of the keys would mix with the stick
  // values read next.
  for (int i = 0; i < 30; ++i) w.world.Frame();

  // The stick pushed up reads SDL's negative y; the binding inverts it.
  engine::Input::Inject(InputEvent::GamepadAxis(1, -0.8f));
  engine::Input::Inject(InputEvent::GamepadAxis(0, 0.5f));
  w.world.Frame();
  EXPECT_NEAR(UInput::GetAxis(INC::CHAR_VERTICAL), 0.8f, 1e-4f);
  EXPECT_NEAR(UInput::GetAxis(INC::CHAR_HORIZONTAL), 0.5f, 1e-4f);
  engine::Input::Inject(InputEvent::GamepadAxis(2, 1.0f));
  w.world.Frame();
  EXPECT_GT(UInput::GetAxis(INC::CAM_VERTICAL), 0.5f) << "the right stick looks";
  // The sticks are centred, so no pad input is left over when touch takes over.
  engine::Input::Inject(InputEvent::GamepadAxis(0, 0));
  engine::Input::Inject(InputEvent::GamepadAxis(1, 0));
  engine::Input::Inject(InputEvent::GamepadAxis(2, 0));
  w.world.Frame();

  CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Touch);
  CrossPlatformInputManager::SetAxis(INC::CHAR_VERTICAL, 0.3f);
  // Read without running a frame: a touch axis shows its new value at once.
  EXPECT_NEAR(UInput::GetAxis(INC::CHAR_VERTICAL), 0.3f, 1e-6f);
  CrossPlatformInputManager::UnRegisterVirtualAxis(INC::CHAR_VERTICAL);
}

TEST(InputLayer, TheLookConsumesTouchDeltasAndIgnoresUnknownNames) {
  PlayerWorld w;
  w.Frames(3);
  CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Touch);
  CrossPlatformInputManager::SetAxis(INC::CAM_VERTICAL, 5);
  w.Frame();
  // The delta of 5 is scaled by 2 and 0.9, giving a yaw of 9 degrees.
  EXPECT_NEAR(w.player->transform().EulerAngles().y, 5 * 2 * 0.9f, 0.05f);
  // The look sets the axis back to 0 after using it. Otherwise the same delta would turn the
  // player again each frame, and the yaw after the next one would be near 18.
  EXPECT_EQ(UInput::GetAxis(INC::CAM_VERTICAL), 0) << "consumed by the look";
  w.Frame();
  EXPECT_NEAR(w.player->transform().EulerAngles().y, 9, 0.05f) << "a delta turns once";
  // Writing to an unknown name must be ignored and must not register an axis as a side effect.
  UInput::SetAxis("No Such Axis", 3);
  EXPECT_FALSE(CrossPlatformInputManager::AxisExists("No Such Axis"));
  CrossPlatformInputManager::UnRegisterVirtualAxis(INC::CAM_VERTICAL);
  // PlayerWorld is used here, not InputWorld, so the method is put back by hand.
  CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
}

TEST(InputLayer, NameListsKeepTheirOrder) {
  // Entries are checked by position, so inserting or reordering names fails here even when every
  // name is still present.
  EXPECT_EQ(INC::GetAxes()[2], "Mouse X");
  EXPECT_EQ(INC::CAM_VERTICAL, "Mouse X") << "the camera names are crossed; the values rule";
  EXPECT_EQ(INC::GetButtons().size(), 13u);
  EXPECT_EQ(INC::GetButtons().back(), "Pause");
  EXPECT_EQ(TNC::GetTags()[5], "Climb");
  EXPECT_EQ(LNC::GetLayers()[6], "Obstacle");
}

}  // namespace
}  // namespace player_test
