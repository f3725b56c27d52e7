/*
 * Tests coroutines that a behaviour runs across frames: when they start, on which frame each kind
 * of wait ends, how one awaits another, and what stops them. The fixture builds a world with one
 * host behaviour and moves it by hand with Frame() or RunFrames(), so the results don't depend on
 * real time. The routines append lines to a log the tests own, and the order of those lines is
 * what most tests compare. Handles turn false once their routine has ended or been stopped.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/base/Log.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Host : Behaviour {};

class RoutineTest : public ::testing::Test {
 protected:
  // The host is created in the constructor body, when the world member already exists. The warm-up
  // frame is number 1, so the first frame a test runs is number 2, which is where "resumed 2"
  // comes from.
  RoutineTest() {
    Log::SetConsole(false);
    host = GameObject::Create("Host")->AddComponent<Host>();
    world.Frame();  // the first frame has no elapsed time
  }
  ~RoutineTest() override { Log::SetConsole(true); }
  World world;
  Host* host;
  std::vector<std::string> log;
};

// The log is a reference and must outlive the routine, while the wait factory is copied into the
// coroutine frame. A factory is passed, not an awaiter, because each turn of the loop needs a
// fresh wait.
Routine Marks(std::vector<std::string>& log, std::function<Wait::TimedAwaiter()> wait, int count) {
  log.push_back("start");
  for (int i = 0; i < count; ++i) {
    co_await wait();
    log.push_back("resumed " + std::to_string(Time::FrameCount()));
  }
}

// "start" is in the log before any frame has run, so code up to the first co_await runs inside
// StartRoutine. With count 2 the waits end in frames 2 and 3, and the routine finishes within
// frame 3.
TEST_F(RoutineTest, StartsSynchronouslyToTheFirstWaitAndResumesNextFrame) {
  RoutineHandle h = host->StartRoutine(Marks(log, Wait::NextFrame, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(h.IsRunning());
  world.Frame();
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "resumed 2", "resumed 3"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ARoutineWithoutAWaitEndsInsideTheStartCall) {
  auto instant = [](int& n) -> Routine {
    ++n;
    co_return;
  };
  int n = 0;
  RoutineHandle h = host->StartRoutine(instant(n));
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(h);
}

struct WaitCase {
  const char* name;
  float timeScale;
  std::function<Wait::TimedAwaiter()> wait;
  int framesUntilResume;  // -1: never within 120 frames
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesAfterTheExpectedNumberOfFrames) {
  const WaitCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  RoutineHandle h = host->StartRoutine(Marks(log, c.wait, 1));
  int frames = 0;
  // The cap ends the loop for waits that never finish. 120 frames are two seconds, four times the
  // longest wait expected to end.
  while (h.IsRunning() && frames < 120) {
    world.Frame();
    ++frames;
  }
  EXPECT_EQ(h.IsRunning() ? -1 : frames, c.framesUntilResume) << c.name;
}

// Frames are exactly 1/60 s; a physics step is 0.02 s, so the first step lands in the second frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(WaitCase{"next frame", 1, Wait::NextFrame, 1},
                      WaitCase{"next frame, paused", 0, Wait::NextFrame, 1},
                      WaitCase{"zero seconds still yields", 1, [] { return Wait::Seconds(0); }, 1},
                      WaitCase{"half a second", 1, [] { return Wait::Seconds(0.5f); }, 30},
                      WaitCase{"game seconds freeze when paused", 0, [] { return Wait::Seconds(0.5f); }, -1},
                      WaitCase{"real seconds run when paused", 0, [] { return Wait::RealSeconds(0.5f); }, 30},
                      WaitCase{"physics step", 1, Wait::FixedStep, 2},
                      WaitCase{"no physics step when paused", 0, Wait::FixedStep, -1},
                      WaitCase{"end of frame", 1, Wait::EndOfFrame, 1},
                      WaitCase{"end of frame, paused", 0, Wait::EndOfFrame, 1}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must
      // differ. "next frame, paused" becomes "next_frame__paused". The cast is needed because
      // isalnum is undefined for negative char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Both conditions are polled once per frame. The routine clears the flag itself after the first
// wait, so While holds it through the five frames until the test sets the flag again.
TEST_F(RoutineTest, ConditionsAreCheckedFromTheNextFrame) {
  bool flag = true;
  auto until = [](bool& f, std::vector<std::string>& out) -> Routine {
    co_await Wait::Until([&f] { return f; });
    out.push_back("until");
    f = false;
    co_await Wait::While([&f] { return !f; });
    out.push_back("while");
  };
  host->StartRoutine(until(flag, log));
  EXPECT_TRUE(log.empty()) << "a condition true at once still waits a frame";
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"until"}));
  world.RunFrames(5);
  EXPECT_EQ(log.size(), 1u);
  flag = true;
  world.Frame();
  EXPECT_EQ(log.back(), "while");
}

RoutineT<int> Answer() {
  co_await Wait::NextFrame();
  co_return 42;
}

// Answer runs up to its own wait inside the call that starts Outer. One frame later it returns 42
// and Outer goes on in that same frame, so nesting costs no extra frame.
Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer");
  int v = co_await Answer();
  log.push_back("got " + std::to_string(v));
  co_await Wait::NextFrame();
  log.push_back("outer done");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItInPlaceAndReturnsItsValue) {
  RoutineHandle h = host->StartRoutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "got 42"}));
  world.Frame();
  EXPECT_EQ(log.back(), "outer done");
  EXPECT_FALSE(h);
}

TEST_F(RoutineTest, AnExceptionInANestedRoutineReachesTheAwaiterOrIsLogged) {
  auto failing = []() -> RoutineT<int> {
    co_await Wait::NextFrame();
    throw std::runtime_error("nested failure");
  };
  // This coroutine reaches failing through the closure object, not through a copy in its frame.
  // The lambda therefore has to be a named local that lives until the routine ends; the same holds
  // for uncaught below.
  auto catching = [&](std::vector<std::string>& out) -> Routine {
    try {
      co_await failing();
    } catch (const std::exception& e) {
      out.push_back(e.what());
    }
  };
  host->StartRoutine(catching(log));
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"nested failure"}));

  // Nothing catches this time: the exception ends the routine, and its text goes to the log as an
  // error instead of escaping from world.Frame().
  LogCapture capture;
  auto uncaught = [&]() -> Routine { co_await failing(); };
  RoutineHandle h = host->StartRoutine(uncaught());
  world.Frame();
  EXPECT_FALSE(h);
  EXPECT_TRUE(capture.Contains("nested failure", LogLevel::Error));
}

// Walks through the ways to stop from the outside, from narrow to wide. Disabling the behaviour
// leaves its routines alive, deactivating the game object ends them, and activating it again
// doesn't bring them back.
TEST_F(RoutineTest, StopByHandleAllAtOnceAndByDeactivation) {
  RoutineHandle a = host->StartRoutine(Marks(log, Wait::NextFrame, 100));
  RoutineHandle b = host->StartRoutine(Marks(log, Wait::NextFrame, 100));
  host->StopRoutine(a);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  host->StopAllRoutines();
  EXPECT_FALSE(b);
  RoutineHandle c = host->StartRoutine(Marks(log, Wait::NextFrame, 100));
  host->SetEnabled(false);
  EXPECT_TRUE(c) << "disabling the behaviour alone keeps its routines";
  host->gameObject().SetActive(false);
  EXPECT_FALSE(c);
  host->gameObject().SetActive(true);
  // Drops the "start" lines the three routines wrote when they were started, so anything found
  // afterwards would come from a routine that still runs.
  log.clear();
  world.RunFrames(2);
  EXPECT_TRUE(log.empty());
  LogCapture capture;
  host->gameObject().SetActive(false);
  // On an inactive object the start is refused: the caller gets an empty handle and an error is
  // logged.
  EXPECT_FALSE(host->StartRoutine(Marks(log, Wait::NextFrame, 1)));
  EXPECT_TRUE(capture.Contains("inactive", LogLevel::Error));
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDestroyItsOwner) {
  // The handle is passed by pointer because it gets its value only after StartRoutine returns,
  // when the routine is already at its first wait. A copy passed as an argument would still be
  // empty.
  auto selfStop = [](Host* h, RoutineHandle* self, std::vector<std::string>& out) -> Routine {
    co_await Wait::NextFrame();
    // Stopping the running routine doesn't cut off the current step: it goes on to the next
    // co_await and is not resumed after that.
    h->StopRoutine(*self);
    out.push_back("after stop, same step");
    co_await Wait::NextFrame();
    out.push_back("never");
  };
  RoutineHandle self;
  self = host->StartRoutine(selfStop(host, &self, log));
  world.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after stop, same step"}));

  auto killer = [](GameObject* g) -> Routine {
    co_await Wait::NextFrame();
    // The owner goes while its own routine is on the stack, so the coroutine frame has to survive
    // until it suspends again.
    DestroyImmediate(g);
    co_await Wait::NextFrame();
  };
  // The Ref is taken while the object is alive and turns false once it is destroyed. The host
  // pointer must not be used after that.
  Ref<GameObject> hostObject(&host->gameObject());
  host->StartRoutine(killer(&host->gameObject()));
  world.RunFrames(3);
  EXPECT_FALSE(hostObject);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
  RoutineHandle h = host->StartRoutine(Marks(log, Wait::NextFrame, 100));
  Destroy(&host->gameObject());
  // Destroy, unlike DestroyImmediate, takes effect during the frame, so one frame has to run
  // before the handle is checked.
  world.Frame();
  EXPECT_FALSE(h);
}

TEST_F(RoutineTest, AwaitingAnAsyncOperationResumesWhenItIsDone) {
  AsyncOperation op;
  // The operation is taken by value, yet setting isDone on the test's own object wakes the
  // routine: copies share one state.
  auto waiter = [](AsyncOperation o, std::vector<std::string>& out) -> Routine {
    co_await o;
    out.push_back("done");
  };
  host->StartRoutine(waiter(op, log));
  world.RunFrames(3);
  EXPECT_TRUE(log.empty());
  op.Internal().isDone = true;
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

}  // namespace
