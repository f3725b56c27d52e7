/*
 * Checks how injected device events turn into per-frame keys, mouse, touches and named axes.
 * Events wait until the world runs a frame; the InputSystem then applies them and holds back a
 * second change of the same key or touch for a later frame. The static Input calls read the
 * current InputSystem, so a test builds a World, then an InputSystem on it, and then injects, runs
 * a frame and reads. Table tests build a new pair per case, so no key stays held from the case
 * before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

using T = InputEvent::Type;

class InputSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    world.Frame();  // the first frame has no delta; later ones are 1/60 s
  }
  void TearDown() override { Log::SetConsole(true); }
  // Must stay above input, which is built on this world and has to be destroyed first.
  World world;
  InputSystem input{world, InputSettings::Defaults()};
};

// "D" held, "d" down edge, "u" up edge, "." none, per frame.
std::string KeyTrace(World& world, KeyCode key, int frames) {
  std::string out;
  for (int i = 0; i < frames; ++i) {
    // The frame comes before the reads, so events injected ahead of the call show in the first
    // group.
    world.Frame();
    std::string s;
    if (Input::GetKey(key)) s += 'D';
    if (Input::GetKeyDown(key)) s += 'd';
    if (Input::GetKeyUp(key)) s += 'u';
    out += (s.empty() ? "." : s) + " ";
  }
  return out;
}

TEST_F(InputSystemTest, KeyChangesLandOnePerFrameSoNoEdgeIsLost) {
  struct Case {
    const char* name;
    std::vector<bool> events;  // down/up for Space, all injected before the first frame
    const char* trace;
  };
  // For down, up, down the first frame takes the press (Dd), the second the release (u) and the
  // third the new press (Dd). Repeated downs and a stray release change nothing and use up no
  // frame.
  const Case cases[] = {
      {"press", {true}, "Dd D D "},
      {"press and release in one frame", {true, false}, "Dd u . "},
      {"down up down in one frame", {true, false, true}, "Dd u Dd "},
      {"repeated downs are one press", {true, true, true}, "Dd D D "},
      {"stray release", {false}, ". . . "},
  };
  for (const auto& c : cases) {
    World w;
    // This newer system has to take over from the fixture's as the target of the static calls, or
    // the events would miss the world being traced.
    InputSystem in(w, InputSettings::Defaults());
    for (bool down : c.events) Input::Inject(InputEvent::Key(KeyCode::Space, down));
    EXPECT_EQ(KeyTrace(w, KeyCode::Space, 3), c.trace) << c.name;
  }
}

TEST_F(InputSystemTest, ReleaseInALaterFrameGivesOneUpEdge) {
  Input::Inject(InputEvent::Key(KeyCode::W, true));
  world.Frame();
  // The second frame moves past the down edge, so the trace starts from a key that is merely held.
  world.Frame();
  Input::Inject(InputEvent::Key(KeyCode::W, false));
  EXPECT_EQ(KeyTrace(world, KeyCode::W, 2), "u . ");
}

// Records in call order whether Space has its down edge in each physics step and in Update. The
// log pointer must be set before the world's first frame, since both callbacks use it without a
// null check.
class EdgeProbe : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  void FixedUpdate() override {
    log->push_back(Input::GetKeyDown(KeyCode::Space) ? "fixed:down" : "fixed:-");
  }
  void Update() override { log->push_back(Input::GetKeyDown(KeyCode::Space) ? "update:down" : "update:-"); }
};

TEST(InputEdges, AnEdgeIsSeenByEveryPhysicsStepOfItsFrameAndByUpdate) {
  Log::SetConsole(false);
  WorldOptions options;
  options.clock = std::make_unique<SteppedClock>(SecondsToTicks(0.05));  // two or three 0.02 s steps a frame
  World world(std::move(options));
  InputSystem input(world, InputSettings::Defaults());
  std::vector<std::string> log;
  GameObject::Create("Probe")->AddComponent<EdgeProbe>()->log = &log;
  world.Frame();  // the first frame has no delta
  // Drops whatever the first frame recorded, so the log holds one frame at a time.
  log.clear();
  Input::Inject(InputEvent::Key(KeyCode::Space, true));
  Input::Inject(InputEvent::Key(KeyCode::Space, false));
  // A 0.05 s frame fits two 0.02 s steps and carries over 0.01 s. The next frame then has 0.06 s
  // and fits three, which is why the second log is longer. The release injected with the press
  // waits for that next frame, so the edge is visible throughout this one.
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"fixed:down", "fixed:down", "update:down"}));
  log.clear();
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"fixed:-", "fixed:-", "fixed:-", "update:-"}));
  Log::SetConsole(true);
}

TEST_F(InputSystemTest, MouseButtonsPositionDeltaAndWheelAreFrameTotals) {
  // Motion adds up over the frame while position keeps the last value: {4, -2} and {3, 1} give {7,
  // -1}, and the pointer ends at {13, 21}. The two wheel steps add up to 3.
  Input::Inject(InputEvent::MouseMove({10, 20}, {4, -2}));
  Input::Inject(InputEvent::MouseMove({13, 21}, {3, 1}));
  Input::Inject(InputEvent::MouseButton(1, true, {13, 21}));
  Input::Inject(InputEvent::Wheel({0, 1}));
  Input::Inject(InputEvent::Wheel({0, 2}));
  world.Frame();
  EXPECT_EQ(Input::MousePosition(), (Vector2{13, 21}));
  EXPECT_EQ(input.MouseDelta(), (Vector2{7, -1}));
  EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, 3}));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  // Mouse buttons can also be read as keys, with button 1 as Mouse1.
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "out of range reads false";
  // The default mouse axes scale the frame total by 0.1, so 7 reads as 0.7, -1 as -0.1 and a wheel
  // total of 3 as 0.3.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.7f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
  world.Frame();
  // Totals start again from zero each frame, while the held button carries over without its edge.
  EXPECT_EQ(input.MouseDelta(), (Vector2{0, 0}));
  EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, 0}));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));

  input.SetScreenSize(800, 600);
  input.SetCursorLocked(true);
  // While locked, the position reads as the centre of the screen, half of 800 by 600, and this
  // needs no frame to take effect.
  EXPECT_EQ(Input::MousePosition(), (Vector2{400, 300}));
  input.SetCursorLocked(false);

  HeadlessBackend backend;
  ASSERT_TRUE(backend.Open({}));
  backend.SetScreenSize(1000, 500);
  backend.SetCursorLockMode(CursorLockMode::Locked);
  EXPECT_EQ(Input::MousePosition(), (Vector2{500, 250})) << "the backend's cursor lock counts too";
  backend.SetCursorLockMode(CursorLockMode::None);
  // The lock only masks the position: once released, the last real one, {13, 21}, is back.
  EXPECT_EQ(Input::MousePosition(), (Vector2{13, 21}));
}

// Lists the current touches as "finger:phase". The phase's enum value indexes the names, so their
// order has to match TouchPhase.
std::string Phases() {
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string out;
  for (int i = 0; i < Input::TouchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + " ";
  }
  return out;
}

TEST_F(InputSystemTest, TouchesGoThroughTheirPhasesWithSmallReusedIds) {
  // Platform ids such as 9001 and 42 are mapped to the lowest free finger id, so the first touch
  // is 0 and the second 1.
  Input::Inject(InputEvent::Touch(T::TouchBegan, 9001, {100, 100}));
  world.Frame();
  EXPECT_EQ(Phases(), "0:Began ");
  Input::Inject(InputEvent::Touch(T::TouchBegan, 42, {300, 50}));
  world.Frame();
  EXPECT_EQ(Phases(), "0:Stationary 1:Began ");
  Input::Inject(InputEvent::Touch(T::TouchMoved, 9001, {110, 90}));
  // Two moves in one frame merge: the position is the last one, and the delta runs from the
  // previous frame's {100, 100} to {115, 95}, giving {15, -5}.
  Input::Inject(InputEvent::Touch(T::TouchMoved, 9001, {115, 95}));
  world.Frame();
  EXPECT_EQ(Phases(), "0:Moved 1:Stationary ");
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{115, 95}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{15, -5}));
  Input::Inject(InputEvent::Touch(T::TouchEnded, 9001, {115, 95}));
  Input::Inject(InputEvent::Touch(T::TouchCanceled, 42, {300, 50}));
  world.Frame();
  // A finished touch stays listed for one frame so that its last phase can be read, and then its
  // id becomes free.
  EXPECT_EQ(Phases(), "0:Ended 1:Canceled ");
  Input::Inject(InputEvent::Touch(T::TouchBegan, 7, {1, 1}));
  world.Frame();
  EXPECT_EQ(Phases(), "0:Began ") << "ended touches leave, and id 0 is free again";
  // The default phase is Began, so a caller that reads past TouchCount could mistake the result
  // for a new touch.
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "out of range gives a default touch";
}

TEST_F(InputSystemTest, ATapWithinOneFrameBeginsThenEndsInTheNext) {
  Input::Inject(InputEvent::Touch(T::TouchBegan, 5, {10, 10}));
  Input::Inject(InputEvent::Touch(T::TouchMoved, 5, {12, 10}));
  Input::Inject(InputEvent::Touch(T::TouchEnded, 5, {12, 10}));
  // The move folds into the Began frame, so the position is already {12, 10}. The end waits for
  // the next frame, because a touch shows one phase per frame and Began would otherwise be lost.
  world.Frame();
  EXPECT_EQ(Phases(), "0:Began ");
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{12, 10}));
  world.Frame();
  EXPECT_EQ(Phases(), "0:Ended ");
  world.Frame();
  EXPECT_EQ(Phases(), "");
}

TEST_F(InputSystemTest, DigitalAxesRampWithSensitivityReturnWithGravityAndSnap) {
  // Horizontal: sensitivity 3, gravity 3, snap; one frame is 1/60 s, so 0.05 a frame.
  Input::Inject(InputEvent::Key(KeyCode::D, true));
  world.Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f);
  // The raw value skips the ramp and is full as soon as the key is down.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // At 0.05 a frame, full deflection takes 20 frames; 30 more would overshoot without the clamp.
  world.RunFrames(30);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "clamped at full";
  Input::Inject(InputEvent::Key(KeyCode::D, false));
  Input::Inject(InputEvent::Key(KeyCode::LeftArrow, true));
  // The axis stands at 1 when the direction flips. Snap drops it to 0 and the same frame then adds
  // one step the other way, giving -0.05.
  world.Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f) << "snap jumps to 0 before turning";
  Input::Inject(InputEvent::Key(KeyCode::LeftArrow, false));
  world.Frame();
  // Gravity 3 also moves 0.05 a frame, just enough to bring -0.05 back to rest.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  Input::Inject(InputEvent::Key(KeyCode::A, true));
  Input::Inject(InputEvent::Key(KeyCode::D, true));
  world.Frame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "both directions cancel";
}

TEST_F(InputSystemTest, GamepadAxesApplyDeadZoneInvertAndShareTheNameWithKeys) {
  Input::Inject(InputEvent::GamepadAxis(1, 0.1f));
  world.Frame();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "inside the 0.19 dead zone";
  Input::Inject(InputEvent::GamepadAxis(1, 0.5f));
  world.Frame();
  // A value outside the dead zone passes through whole and is not rescaled from the zone's edge,
  // so 0.5 stays 0.5 before the inversion.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f) << "stick down (device +y) is backwards";
  Input::Inject(InputEvent::Key(KeyCode::W, true));
  world.Frame();
  // W has had a single frame to ramp up, so the stick's 0.5 is still larger. The raw reading has
  // no ramp, so there the key's full 1 beats the stick.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f) << "the entry with the larger magnitude wins";
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  Input::Inject(InputEvent::GamepadAxis(1, 3.0f));
  world.Frame();
  EXPECT_EQ(input.GamepadAxis(1), 1.0f) << "clamped";
}

TEST_F(InputSystemTest, NamedButtonsReadAnyOfTheirBindings) {
  struct Case {
    InputEvent event;
    const char* button;
  };
  // Fire1 appears three times because any one of its bindings must work alone, and Escape appears
  // twice because one key may drive two names.
  const Case cases[] = {
      {InputEvent::MouseButton(0, true), "Fire1"},
      {InputEvent::Key(KeyCode::LeftControl, true), "Fire1"},
      {InputEvent::GamepadButton(0, true), "Fire1"},
      {InputEvent::Key(KeyCode::Space, true), "Jump"},
      {InputEvent::Key(KeyCode::R, true), "Reload"},
      {InputEvent::Key(KeyCode::C, true), "Crouch"},
      {InputEvent::Key(KeyCode::LeftShift, true), "Run"},
      {InputEvent::MouseButton(1, true), "Zoom"},
      {InputEvent::Key(KeyCode::Alpha3, true), "Weapon3"},
      {InputEvent::Key(KeyCode::Escape, true), "Pause"},
      {InputEvent::Key(KeyCode::G, true), "Grenade"},
      {InputEvent::Key(KeyCode::E, true), "Use"},
      {InputEvent::Key(KeyCode::Return, true), "Submit"},
      {InputEvent::Key(KeyCode::Escape, true), "Cancel"},
  };
  for (const auto& c : cases) {
    World w;
    InputSystem in(w, InputSettings::Defaults());
    w.Frame();
    Input::Inject(c.event);
    w.Frame();
    EXPECT_TRUE(Input::GetButton(c.button) && Input::GetButtonDown(c.button)) << c.button;
    // Button entries reach 1 within a single frame, unlike Horizontal, which would be at 0.05.
    EXPECT_EQ(Input::GetAxis(c.button), 1.0f) << c.button;
    InputEvent up = c.event;
    // Rewrites the press as its matching release. Whatever is neither a key nor a mouse button is
    // taken as a gamepad button, so a case with another kind of event would need its own branch.
    up.type = up.type == T::KeyDown           ? T::KeyUp
              : up.type == T::MouseButtonDown ? T::MouseButtonUp
                                              : T::GamepadButtonUp;
    Input::Inject(up);
    w.Frame();
    EXPECT_TRUE(!Input::GetButton(c.button) && Input::GetButtonUp(c.button)) << c.button;
  }
}

// A mouse that only points keeps its keys and position for the UI, but turns no view and fires
// nothing; the keyboard bound to the same names still does.
TEST_F(InputSystemTest, APointingMouseFeedsNoNamedAxisOrButton) {
  input.SetMousePointerOnly(true);
  EXPECT_TRUE(Input::MousePointerOnly());
  Input::Inject(InputEvent::MouseMove({40, 50}, {6, 3}));
  Input::Inject(InputEvent::MouseButton(0, true, {40, 50}));
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the UI still sees the press";
  EXPECT_EQ(Input::MousePosition(), (Vector2{40, 50}));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Fire1") || Input::GetButtonDown("Fire1"));
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.0f);
  Input::Inject(InputEvent::Key(KeyCode::LeftControl, true));
  world.Frame();
  // Mouse button 0 is still down here. If it counted towards Fire1, the name would already be held
  // and the key would give no new edge.
  EXPECT_TRUE(Input::GetButtonDown("Fire1")) << "the key bound to the same name";
  Input::Inject(InputEvent::Key(KeyCode::LeftControl, false));
  // The button is lifted before the mode changes back, so that the later press is a fresh down
  // edge.
  Input::Inject(InputEvent::MouseButton(0, false, {40, 50}));
  world.Frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));

  // Back to looking: the same mouse turns the view and fires again.
  input.SetMousePointerOnly(false);
  Input::Inject(InputEvent::MouseMove({46, 53}, {6, 3}));
  Input::Inject(InputEvent::MouseButton(0, true, {46, 53}));
  world.Frame();
  // Only this frame's motion of 6 counts, scaled to 0.6; what the mouse moved while pointing is
  // not made up for.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.6f);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST_F(InputSystemTest, UnknownNamesLogOnceAndReadNothing) {
  LogCapture log;
  EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
  EXPECT_FALSE(Input::GetButtonDown("Nope"));
  // The axis read and the button read share one report, so the name is logged once for both.
  EXPECT_EQ(log.Count("'Nope' is not set up"), 1);
}

TEST_F(InputSystemTest, AnyKeyTextAndTheInputString) {
  EXPECT_FALSE(Input::AnyKey());
  Input::Inject(InputEvent::Text("hé"));
  Input::Inject(InputEvent::Key(KeyCode::Backspace, true));
  Input::Inject(InputEvent::Key(KeyCode::Return, true));
  world.Frame();
  // The Backspace and Return keys add their control characters to the typed text, with Return as
  // \n. The string belongs to one frame, while the held keys keep AnyKey true in the next.
  EXPECT_EQ(Input::InputString(), "hé\b\n");
  EXPECT_TRUE(Input::AnyKey());
  EXPECT_TRUE(Input::AnyKeyDown());
  world.Frame();
  EXPECT_EQ(Input::InputString(), "");
  EXPECT_TRUE(Input::AnyKey());
  EXPECT_FALSE(Input::AnyKeyDown());
}

// Uses no fixture, because that would create an InputSystem. The static calls must cope with
// having none: an injected event has no effect and reads give false or zero.
TEST(InputFacade, WithoutAnInputSystemEverythingReadsIdle) {
  Log::SetConsole(false);
  ASSERT_EQ(InputSystem::Current(), nullptr);
  Input::Inject(InputEvent::Key(KeyCode::A, true));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::TouchCount(), 0);
  Log::SetConsole(true);
}

}  // namespace
