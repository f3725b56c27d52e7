/*
 * Drives an on-screen stick, look pad and fire button with pointer events and checks what game
 * code would read for them through the input registry. Events are injected, a world frame delivers
 * them to the controls, the controls write axes and buttons, and the assertions read those by
 * name. Axes can be read right after that frame, whereas button changes show one frame later,
 * which is why the button tests run extra frames. The last test starts a step earlier, with device
 * touches and mouse events going through InputSystem.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchPad.h"

using namespace engine;
using namespace enginetest;
using CPIM = CrossPlatformInputManager;

namespace {

// Stick on the left (centre 200,200, range 100), look pad on the right half, fire button top
// right, as a phone layout places them. Reads go through the registry in Touch mode.
class TouchControlsTest : public UiTest {
 protected:
  TouchControlsTest() {
    // The input method and the registered names are static state, so the destructor removes the
    // names and returns to Hardware for the tests that follow.
    CPIM::SwitchActiveInputMethod(ActiveInputMethod::Touch);
    auto* stickRect = Rect("Stick", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {300, 300});
    stickRect->gameObject().AddComponent<Image>();
    auto* knob =
        Rect("Knob", &stickRect->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {80, 80});
    stick = stickRect->gameObject().AddComponent<TouchJoystick>();
    // Without a dead zone the axis is simply the offset divided by the range of 100.
    stick->deadZone = 0;
    stick->handle = knob;
    // Anchors from (0.5, 0) to (1, 1) with no size of its own stretch the pad over x 640..1280.
    auto* padRect = Rect("Look", nullptr, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    padRect->gameObject().AddComponent<Image>();
    pad = padRect->gameObject().AddComponent<TouchPad>();
    // The button covers x 1080..1200, inside the pad's half. It is created after the pad and is
    // thus the later sibling; presses there are expected to reach the button.
    fire = Box("Fire", nullptr, {500, 200}, {120, 120})->gameObject().AddComponent<TouchButton>();
    fire->buttonName = "Fire1";
    world.Frame();
  }
  ~TouchControlsTest() override {
    for (const char* n : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) CPIM::UnRegisterVirtualAxis(n);
    CPIM::UnRegisterVirtualButton("Fire1");
    CPIM::SwitchActiveInputMethod(ActiveInputMethod::Hardware);
  }
  // The stick is anchored to the bottom left corner, so its anchored position is also its place on
  // the screen.
  Vector2 StickCenter() const { return {200, 200}; }
  Vector2 FireCenter() const { return Center() + Vector2{500, 200}; }

  TouchJoystick* stick = nullptr;
  TouchPad* pad = nullptr;
  TouchButton* fire = nullptr;
};

TEST_F(TouchControlsTest, StickDeflectionIsTheOffsetOverTheRangeInsideTheUnitCircle) {
  struct Case {
    Vector2 at;
    float deadZone;
    Vector2 axes;
    Vector2 knob;
  };
  // The dead zone affects the axes and not the knob, which still follows the finger. Past it the
  // rest of the range is stretched to start from 0: (0.55 - 0.1) / (1 - 0.1) = 0.5. For the
  // diagonal, (100, 100) is about 141 long and is cut back to 100, leaving 70.71 on each axis.
  const Case cases[] = {
      {{50, 0}, 0, {0.5f, 0}, {50, 0}},
      {{0, -100}, 0, {0, -1}, {0, -100}},
      {{140, 0}, 0, {1, 0}, {100, 0}},                        // beyond the rim: clamped
      {{100, 100}, 0, {0.7071f, 0.7071f}, {70.71f, 70.71f}},  // diagonal stays in the circle
      {{5, 0}, 0.1f, {0, 0}, {5, 0}},                         // inside the dead zone
      {{55, 0}, 0.1f, {0.5f, 0}, {55, 0}},                    // rescaled past it
  };
  for (const Case& c : cases) {
    stick->deadZone = c.deadZone;
    events->InjectPointerDown(0, StickCenter() + c.at);
    world.Frame();
    EXPECT_NEAR(CPIM::GetAxis("Horizontal"), c.axes.x, 1e-3f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(CPIM::GetAxis("Vertical"), c.axes.y, 1e-3f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(stick->handle->AnchoredPosition().x, c.knob.x, 0.05f);
    EXPECT_NEAR(stick->handle->AnchoredPosition().y, c.knob.y, 0.05f);
    // Each case ends with a lift, so the next press starts from a centred stick.
    events->InjectPointerUp(0, StickCenter() + c.at);
    world.Frame();
    EXPECT_EQ(CPIM::GetAxis("Horizontal"), 0) << "released sticks read 0";
    EXPECT_EQ(stick->handle->AnchoredPosition(), Vector2{});
  }
}

TEST_F(TouchControlsTest, StickFollowsItsFingerFromTheFirstPixelAndIgnoresOthers) {
  events->InjectPointerDown(3, StickCenter());
  events->InjectPointerMove(3, StickCenter() + Vector2{4, 0});  // under the drag threshold
  world.Frame();
  EXPECT_NEAR(CPIM::GetAxis("Horizontal"), 0.04f, 1e-4f);
  // If the second finger took over, the axis would jump to -0.8.
  events->InjectPointerDown(4, StickCenter() + Vector2{-80, 0});  // a second finger on the stick
  world.Frame();
  EXPECT_NEAR(CPIM::GetAxis("Horizontal"), 0.04f, 1e-4f);
  events->InjectPointerUp(4, StickCenter() + Vector2{-80, 0});
  world.Frame();
  EXPECT_NEAR(CPIM::GetAxis("Horizontal"), 0.04f, 1e-4f) << "the other finger's lift leaves it held";
  events->InjectPointerMove(3, StickCenter() + Vector2{0, 60});
  world.Frame();
  EXPECT_NEAR(CPIM::GetAxis("Vertical"), 0.6f, 1e-4f);
  // No frame runs between hiding the stick and reading the axis, so the release must happen during
  // deactivation itself.
  stick->gameObject().SetActive(false);
  EXPECT_EQ(CPIM::GetAxis("Vertical"), 0) << "a hidden stick lets go";
}

TEST_F(TouchControlsTest, LookPadWritesEachFramesMovementAndZeroWhenAtRest) {
  Vector2 p = Center() + Vector2{300, 0};
  events->InjectPointerDown(1, p);
  world.Frame();
  // A press sets the starting point and is no movement in itself.
  EXPECT_EQ(CPIM::GetAxis("Mouse X"), 0);
  events->InjectPointerMove(1, p + Vector2{10, 0});
  events->InjectPointerMove(1, p + Vector2{30, -5});  // two moves in one frame add up
  world.Frame();
  // The frame's total movement is (30, -5) pixels, and each pixel counts 0.1.
  EXPECT_NEAR(CPIM::GetAxis("Mouse X"), 3.0f, 1e-4f);
  EXPECT_NEAR(CPIM::GetAxis("Mouse Y"), -0.5f, 1e-4f);
  // A frame without a move event must write zero, or the last movement would keep turning the
  // view.
  world.Frame();
  EXPECT_EQ(CPIM::GetAxis("Mouse X"), 0) << "a resting finger does not keep turning";
  events->InjectPointerUp(1, p + Vector2{30, -5});
  world.Frame();
  EXPECT_FALSE(pad->Engaged());
}

TEST_F(TouchControlsTest, ButtonGivesDownHeldAndUpEdgesOneFrameApart) {
  std::string trace;
  int downs = 0, ups = 0;
  auto s1 = fire->onDown.Subscribe([&] { ++downs; });
  auto s2 = fire->onUp.Subscribe([&] { ++ups; });
  // Runs one frame and notes what a reader sees after it: D for held, d for the press edge, u for
  // the release edge, and a dot for none of them.
  auto step = [&] {
    world.Frame();
    std::string s;
    if (CPIM::GetButton("Fire1")) s += 'D';
    if (CPIM::GetButtonDown("Fire1")) s += 'd';
    if (CPIM::GetButtonUp("Fire1")) s += 'u';
    trace += (s.empty() ? "." : s) + " ";
  };
  events->InjectPointerDown(2, FireCenter());
  step();  // written in the UI stage: seen from the next frame
  step();
  step();
  events->InjectPointerUp(2, FireCenter());
  step();
  step();
  step();
  // Both the press and the lift show one step late: the fourth step, right after the lift, still
  // reads D, and u follows in the fifth. Each edge lasts a single frame.
  EXPECT_EQ(trace, ". Dd D D u . ");
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  // A tap inside one frame is still a press and a release.
  trace.clear();
  events->InjectPointerDown(2, FireCenter());
  events->InjectPointerUp(2, FireCenter());
  step();
  step();
  step();
  // Press and release arrive in the same frame, yet the reader gets them in separate frames;
  // written together, the press could go unseen.
  EXPECT_EQ(trace, ". Dd u ");
}

TEST_F(TouchControlsTest, SharedNameIsHeldWhileAnyButtonHoldsIt) {
  auto* fire2 = Box("Fire2", nullptr, {-100, 250}, {100, 100})->gameObject().AddComponent<TouchButton>();
  // Two buttons now feed one name, so the name may be let go when the last of them is released and
  // not before.
  fire2->buttonName = "Fire1";
  world.Frame();
  Vector2 second = Center() + Vector2{-100, 250};
  events->InjectPointerDown(5, FireCenter());
  events->InjectPointerDown(6, second);
  world.Frame();
  EXPECT_EQ(TouchButton::HoldCount("Fire1"), 2);
  events->InjectPointerUp(5, FireCenter());
  // Two frames: one to deliver the lift, another for its effect on the button to become readable.
  world.Frame();
  world.Frame();
  EXPECT_TRUE(CPIM::GetButton("Fire1")) << "one of two lifted: still held";
  // No pointer-up is ever sent for this finger, so hiding the button has to give back its hold;
  // otherwise the count would stay at 1 and the name would be stuck down.
  fire2->gameObject().SetActive(false);  // hidden under the finger (auto-shot turned on)
  world.Frame();
  world.Frame();
  EXPECT_FALSE(CPIM::GetButton("Fire1"));
  EXPECT_EQ(TouchButton::HoldCount("Fire1"), 0);
}

TEST_F(TouchControlsTest, DisabledButtonIgnoresPresses) {
  fire->SetInteractable(false);
  events->InjectPointerDown(2, FireCenter());
  // A press becomes readable in the second frame, so checking after one would prove nothing.
  world.Frame();
  world.Frame();
  EXPECT_FALSE(CPIM::GetButton("Fire1"));
  EXPECT_FALSE(fire->Held());
}

// Stick, look and fire at once, from device touches as SDL reports them, then the same controls
// worked by the mouse in a window.
TEST_F(TouchControlsTest, DeviceTouchesDriveThreeControlsAtOnceAndTheMouseDrivesThemToo) {
  InputSystem input(world, InputSettings::Defaults());
  // The fixture's event system ignores devices by default; without this the injected touches would
  // not reach the controls.
  events->SetReadDeviceInput(true);
  world.Frame();
  using T = InputEvent::Type;
  Vector2 look = Center() + Vector2{300, -100};
  Input::Inject(InputEvent::Touch(T::TouchBegan, 100, StickCenter() + Vector2{-50, 0}));
  Input::Inject(InputEvent::Touch(T::TouchBegan, 101, look));
  Input::Inject(InputEvent::Touch(T::TouchBegan, 102, FireCenter()));
  world.Frame();
  // The look finger moves in a frame of its own, so the pad reads 20 × 0.1 = 2. That second frame
  // also makes the button press from the first one readable.
  Input::Inject(InputEvent::Touch(T::TouchMoved, 101, look + Vector2{20, 0}));
  world.Frame();
  EXPECT_NEAR(CPIM::GetAxis("Horizontal"), -0.5f, 1e-4f);
  EXPECT_NEAR(CPIM::GetAxis("Mouse X"), 2.0f, 1e-4f);
  EXPECT_TRUE(CPIM::GetButton("Fire1"));
  Input::Inject(InputEvent::Touch(T::TouchEnded, 100, StickCenter() + Vector2{-50, 0}));
  Input::Inject(InputEvent::Touch(T::TouchEnded, 101, look + Vector2{20, 0}));
  Input::Inject(InputEvent::Touch(T::TouchEnded, 102, FireCenter()));
  // Gives the lifts time to pass through the button's delay before the mouse takes over.
  for (int i = 0; i < 3; ++i) world.Frame();
  EXPECT_EQ(CPIM::GetAxis("Horizontal"), 0);
  EXPECT_FALSE(CPIM::GetButton("Fire1"));

  Vector2 at = StickCenter() + Vector2{0, 40};
  // The pointer is brought over the stick before the button goes down. 40 pixels above the centre
  // then read as 40 / 100 = 0.4.
  Input::Inject(InputEvent::MouseMove(at, {}));
  Input::Inject(InputEvent::MouseButton(0, true, at));
  world.Frame();
  world.Frame();
  EXPECT_NEAR(CPIM::GetAxis("Vertical"), 0.4f, 1e-4f);
  Input::Inject(InputEvent::MouseButton(0, false, at));
  world.Frame();
  EXPECT_EQ(CPIM::GetAxis("Vertical"), 0);
}

}  // namespace
