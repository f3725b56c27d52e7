/*
 * Checks named axes and buttons that on-screen controls write and game code reads, with the active
 * input method choosing between those controls and the devices. Registrations and the method are
 * static state, so the fixture selects Touch before a test and unregisters names and restores
 * Hardware after it. Device input takes another path: an event is injected, and the next world
 * frame makes the InputSystem apply it. Axis writes can be read straight away, while button writes
 * need a frame to show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

using namespace engine;
using CPIM = CrossPlatformInputManager;

namespace {

// Gives a test a world with default bindings in Touch mode, and undoes the static changes
// afterwards so that tests can run in any order.
class CrossPlatformInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    CPIM::SwitchActiveInputMethod(ActiveInputMethod::Touch);
    world.Frame();
  }
  void TearDown() override {
    // Registrations outlive the fixture, so this list must hold each name that a test registers.
    // Names are removed both as axis and as button, which means that removing one that was not
    // registered has to be harmless.
    for (const char* name : {"Horizontal", "Jump", "Fire1", "Aim"}) {
      CPIM::UnRegisterVirtualAxis(name);
      CPIM::UnRegisterVirtualButton(name);
    }
    CPIM::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
    Log::SetConsole(true);
  }
  // "D" held, "d" down edge, "u" up edge, "." none, per frame.
  std::string Trace(const char* name, int frames) {
    // The frame runs before the reads, so a write made just before the call shows in the first
    // group. A press followed by two quiet frames gives "Dd D D ".
    std::string out;
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      std::string s;
      if (CPIM::GetButton(name)) s += 'D';
      if (CPIM::GetButtonDown(name)) s += 'd';
      if (CPIM::GetButtonUp(name)) s += 'u';
      out += (s.empty() ? "." : s) + " ";
    }
    return out;
  }
  // Must stay above input, which is built on it and has to be destroyed before it.
  World world;
  InputSystem input{world, InputSettings::Defaults()};
};

TEST_F(CrossPlatformInputTest, RegisteredAxesAreReadInTouchModeAndDevicesOtherwise) {
  auto axis = std::make_shared<VirtualAxis>("Horizontal");
  ASSERT_TRUE(CPIM::RegisterVirtualAxis(axis));
  EXPECT_TRUE(CPIM::AxisExists("Horizontal"));
  axis->Update(-0.25f);
  Input::Inject(InputEvent::GamepadAxis(0, 0.8f));
  world.Frame();
  EXPECT_EQ(CPIM::GetAxis("Horizontal"), -0.25f) << "written values read at once";
  EXPECT_EQ(CPIM::GetAxisRaw("Horizontal"), -0.25f);
  // Gamepad axis 0 does not feed Vertical, so falling back to the device gives 0 here.
  EXPECT_FLOAT_EQ(CPIM::GetAxis("Vertical"), 0.0f) << "no virtual Vertical: the device's";
  CPIM::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
  EXPECT_FLOAT_EQ(CPIM::GetAxis("Horizontal"), 0.8f) << "hardware mode reads the gamepad";
  CPIM::SwitchActiveInputMethod(ActiveInputMethod::Touch);
  axis->Remove();
  EXPECT_FALSE(CPIM::AxisExists("Horizontal"));
  EXPECT_FLOAT_EQ(CPIM::GetAxis("Horizontal"), 0.8f) << "unregistered: back to the device";
}

TEST_F(CrossPlatformInputTest, ButtonChangesShowFromTheNextFrameOneChangePerFrame) {
  struct Case {
    const char* name;
    const char* writes;  // p press, r release, | next frame
    const char* trace;
  };
  // Button changes queue up and one lands per frame. For "prp" the first frame shows the press
  // (Dd), the second the release (u) and the third the new press (Dd). A write that would not
  // change the state takes no frame, so "ppp" is one press.
  const Case cases[] = {
      {"press", "p", "Dd D D "},
      {"tap within a frame", "pr", "Dd u . "},
      {"press, release a frame later", "p|r", "Dd u . "},
      {"double tap within a frame", "prp", "Dd u Dd "},
      {"repeated presses are one", "ppp", "Dd D D "},
      {"release of an idle button", "r", ". . . "},
  };
  for (const auto& c : cases) {
    auto button = std::make_shared<VirtualButton>("Jump");
    ASSERT_TRUE(CPIM::RegisterVirtualButton(button));
    std::string trace;
    bool framed = false;
    for (const char* w = c.writes; *w; ++w) {
      if (*w == '|') {
        trace += Trace("Jump", 1);
        framed = true;
      } else {
        *w == 'p' ? button->Pressed() : button->Released();
      }
    }
    // A case with '|' has already traced one frame, so two more bring it to the three groups that
    // the others have.
    trace += Trace("Jump", framed ? 2 : 3);
    EXPECT_EQ(trace, c.trace) << c.name;
    // The next case registers "Jump" again, which would be refused while this one is still
    // registered.
    CPIM::UnRegisterVirtualButton("Jump");
  }
}

TEST_F(CrossPlatformInputTest, AnUnreadEdgeExpiresWithItsFrame) {
  auto button = std::make_shared<VirtualButton>("Jump");
  CPIM::RegisterVirtualButton(button);
  button->Pressed();
  // The press lands in the first frame and its edge ends there; by the third frame the button is
  // just held.
  world.RunFrames(3);
  EXPECT_TRUE(CPIM::GetButton("Jump"));
  EXPECT_FALSE(CPIM::GetButtonDown("Jump"));
}

TEST_F(CrossPlatformInputTest, UnregisteredButtonsFallBackToTheDevices) {
  Input::Inject(InputEvent::Key(KeyCode::Space, true));
  world.Frame();
  EXPECT_TRUE(CPIM::GetButtonDown("Jump"));
  EXPECT_TRUE(CPIM::GetButton("Jump"));
  auto button = std::make_shared<VirtualButton>("Jump");
  CPIM::RegisterVirtualButton(button);
  // Space is still held, yet the new control is idle and hides it: a registered name does not mix
  // in the device in Touch mode.
  EXPECT_FALSE(CPIM::GetButton("Jump")) << "a registered control takes over its name";
  CPIM::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
  EXPECT_TRUE(CPIM::GetButton("Jump"));
}

TEST_F(CrossPlatformInputTest, SettersRegisterAControlWhenTheNameHasNone) {
  EXPECT_FALSE(CPIM::ButtonExists("Fire1"));
  CPIM::SetButtonDown("Fire1");
  EXPECT_TRUE(CPIM::ButtonExists("Fire1"));
  EXPECT_EQ(Trace("Fire1", 1), "Dd ");
  CPIM::SetButtonUp("Fire1");
  EXPECT_EQ(Trace("Fire1", 1), "u ");

  // The setters also create the axis, and each value is read back without a frame in between.
  CPIM::SetAxisPositive("Aim");
  EXPECT_EQ(CPIM::GetAxis("Aim"), 1.0f);
  CPIM::SetAxisNegative("Aim");
  EXPECT_EQ(CPIM::GetAxis("Aim"), -1.0f);
  CPIM::SetAxisZero("Aim");
  EXPECT_EQ(CPIM::GetAxis("Aim"), 0.0f);
  EXPECT_NE(CPIM::VirtualAxisReference("Aim"), nullptr);
}

TEST_F(CrossPlatformInputTest, DuplicateOrNullRegistrationsAreRefused) {
  LogCapture log;
  ASSERT_TRUE(CPIM::RegisterVirtualButton(std::make_shared<VirtualButton>("Jump")));
  EXPECT_FALSE(CPIM::RegisterVirtualButton(std::make_shared<VirtualButton>("Jump")));
  ASSERT_TRUE(CPIM::RegisterVirtualAxis(std::make_shared<VirtualAxis>("Aim")));
  EXPECT_FALSE(CPIM::RegisterVirtualAxis(std::make_shared<VirtualAxis>("Aim")));
  EXPECT_FALSE(CPIM::RegisterVirtualAxis(nullptr));
  // The two duplicates log one message each; the null axis is refused without this text.
  EXPECT_EQ(log.Count("already registered"), 2);
}

TEST_F(CrossPlatformInputTest, MousePositionIsVirtualInTouchModeAndTheMouseOtherwise) {
  CPIM::SetVirtualMousePositionX(5);
  CPIM::SetVirtualMousePositionY(6);
  CPIM::SetVirtualMousePositionZ(7);
  // The mouse moves in Touch mode as well, to show that the virtual position wins there. Switching
  // the method afterwards reveals the device position, with z as 0.
  Input::Inject(InputEvent::MouseMove({100, 200}, {}));
  world.Frame();
  EXPECT_EQ(CPIM::MousePosition(), (Vector3{5, 6, 7}));
  CPIM::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
  EXPECT_EQ(CPIM::MousePosition(), (Vector3{100, 200, 0}));
}

}  // namespace

namespace {

// The desktop with the touch layout shown: the on-screen controls and the devices both work.
TEST_F(CrossPlatformInputTest, CombinedModeReadsTheLargerAxisAndEitherButton) {
  CPIM::SwitchActiveInputMethod(ActiveInputMethod::Combined);
  CPIM::SetAxis("Horizontal", -0.3f);
  Input::Inject(InputEvent::GamepadAxis(0, 0.8f));
  world.Frame();
  // Magnitudes are compared and the winner keeps its sign: 0.8 beats -0.3 here, and once the stick
  // rests at 0, -0.3 wins although it is the lower number.
  EXPECT_FLOAT_EQ(CPIM::GetAxis("Horizontal"), 0.8f);
  Input::Inject(InputEvent::GamepadAxis(0, 0.0f));
  world.Frame();
  EXPECT_FLOAT_EQ(CPIM::GetAxis("Horizontal"), -0.3f);
  CPIM::SetAxis("Aim", 0.5f);  // no device entry of that name: read without an error
  EXPECT_FLOAT_EQ(CPIM::GetAxis("Aim"), 0.5f);

  // Screen button down, then the key while it is held, then the screen button up: one press,
  // no release until the key lifts.
  CPIM::SetButtonDown("Jump");
  std::string a = Trace("Jump", 1);
  Input::Inject(InputEvent::Key(KeyCode::Space, true));
  a += Trace("Jump", 1);
  CPIM::SetButtonUp("Jump");
  // The frames so far are "Dd" for the screen press and "D" for the key joining without a second
  // edge. These two stay "D" because the key still holds the button, and only lifting the key
  // below gives "u".
  a += Trace("Jump", 2);
  Input::Inject(InputEvent::Key(KeyCode::Space, false));
  a += Trace("Jump", 2);
  EXPECT_EQ(a, "Dd D D D u . ");
}

}  // namespace
