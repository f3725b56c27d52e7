/*
 * Checks that the static Screen, Clipboard and Cursor calls reach whichever backend is open and
 * fall back to values of their own when none is. Window events take a longer path: Inject queues
 * them in the backend, PollEvents applies them and passes them to a World, and the World calls its
 * behaviours. The open backend is process-wide state, so one left open by an earlier test would
 * break the first expectations here.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Logs callbacks in arrival order, so one vector comparison catches a wrong order as well as a
// repeated message.
struct AppListener : Behaviour {
  std::vector<std::string> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};

TEST(HeadlessBackend, ScreenFacadeFollowsTheOpenBackend) {
  World world;
  world.MakeCurrent();
  EXPECT_EQ(Backend::Current(), nullptr);
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  {
    HeadlessBackend backend;
    EXPECT_EQ(backend.Width(), 1280);
    EXPECT_EQ(backend.Height(), 720);
    EXPECT_FALSE(backend.HasGraphics());
    WindowOptions options;
    options.width = 800;
    options.height = 600;
    ASSERT_TRUE(backend.Open(options));
    EXPECT_EQ(Backend::Current(), &backend);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    backend.SetDpi(320);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 320);
    Screen::SetFullScreen(true);
    EXPECT_TRUE(backend.Fullscreen());
    backend.SetScreenSize(0, 10);  // ignored
    EXPECT_EQ(Screen::Width(), 800);
  }
  // Leaving the scope destroys the backend, which has to unregister itself; otherwise Current()
  // would point at a dead object.
  EXPECT_EQ(Backend::Current(), nullptr);
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
}

TEST(HeadlessBackend, EventsBecomeWorldMessagesOncePerChange) {
  rendertest::HeadlessWorld w;
  auto* listener = GameObject::Create("App")->AddComponent<AppListener>();
  using Kind = WindowEvent::Kind;
  // Six events but four messages: the second FocusLost and the second Paused change nothing, so
  // they are dropped.
  for (Kind k :
       {Kind::FocusLost, Kind::FocusLost, Kind::Paused, Kind::Paused, Kind::Resumed, Kind::FocusGained})
    w.backend.Inject({k});
  w.backend.Inject({Kind::Resized, 1920, 1080});
  EXPECT_TRUE(listener->calls.empty()) << "events wait for the poll";
  w.backend.PollEvents(*w.world);
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_EQ(Screen::Width(), 1920);
  EXPECT_EQ(Screen::Height(), 1080);
  EXPECT_FALSE(w.backend.Paused());
  EXPECT_TRUE(w.backend.Focused());

  EXPECT_FALSE(w.world->QuitRequested());
  w.backend.Inject({Kind::Quit});
  w.backend.PollEvents(*w.world);
  EXPECT_TRUE(w.world->QuitRequested());
}

TEST(HeadlessBackend, ClipboardAndCursorThroughTheFacades) {
  {
    World world;
    world.MakeCurrent();
    Clipboard::SetText("no backend");
    EXPECT_EQ(Clipboard::Text(), "no backend");
    Cursor::SetLockState(CursorLockMode::Locked);  // nothing to lock without a backend
    // The request is dropped, not remembered: the state still reads None.
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
  }
  rendertest::HeadlessWorld w;
  Clipboard::SetText("héllo");
  EXPECT_EQ(w.backend.ClipboardText(), "héllo");
  Cursor::SetLockState(CursorLockMode::Locked);
  Cursor::SetVisible(false);
  EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::Visible());
}

}  // namespace
