/*
 * Checks when the engine runs the hooks of a Behaviour, by stepping a World frame by frame and
 * reading back what was written. Recorder components add lines such as "A.Awake" to the Journal
 * that gJournal points to, and the tests compare the order, count or exact list of those lines.
 * Where a test needs other data, it declares its own Behaviour in the test body. The World comes
 * first in a test, since GameObject::Create names no world. Clearing the journal after a first
 * frame leaves just the lines of the step under test.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"

using namespace engine;
using namespace enginetest;

namespace {

// Googletest builds a new fixture for each test, so a journal starts empty. A test's World is a
// local of its body and is gone before TearDown, so hooks that run as it goes still find gJournal
// set.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    gJournal = &journal;
  }
  // The global pointer is cleared here because the journal it points to dies with the fixture
  // right after.
  void TearDown() override {
    gJournal = nullptr;
    Log::SetConsole(true);
  }
  Journal journal;
};

TEST_F(LifecycleTest, AddComponentRunsAwakeAndEnableInsideTheCallAndStartBeforeFirstUpdate) {
  World world;
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  world.Frame();
  ASSERT_GE(journal.lines.size(), 4u);
  EXPECT_EQ(journal.lines[2], "A.Start");
  EXPECT_LT(journal.IndexOf("A.Start"), journal.IndexOf("A.Update"));
  EXPECT_LT(journal.IndexOf("A.Update"), journal.IndexOf("A.LateUpdate"));
}

TEST_F(LifecycleTest, InstantiateRunsTheWholeTreesAwakeAndEnableInsideTheCallAndNoHookOnTheTemplate) {
  World world;
  auto tmpl = GameObject::CreateDetached("P");
  tmpl->AddComponent<Recorder>();
  EXPECT_TRUE(journal.lines.empty()) << "a detached template runs no hook";
  GameObject* copy = Instantiate(*tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "P(Clone)");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"P(Clone).Awake", "P(Clone).OnEnable"}));
  world.Frame();
  EXPECT_EQ(journal.lines[2], "P(Clone).Start");
}

TEST_F(LifecycleTest, DisableRunsBeforeDestroyAndDestroyWaitsForTheEndOfTheFrame) {
  World world;
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  world.Frame();
  // Drops the lines of the first frame, so index 0 below means the first hook of the frame after
  // Destroy.
  journal.lines.clear();
  // A Ref turns false once its target is destroyed, whereas the raw pointer would dangle.
  Ref<GameObject> handle(a);
  Destroy(a);
  EXPECT_TRUE(handle) << "still alive until the frame ends";
  EXPECT_TRUE(journal.lines.empty());
  world.Frame();
  EXPECT_FALSE(handle);
  // The frame still updated it, then disabled and destroyed it.
  EXPECT_EQ(journal.IndexOf("A.Update"), 0);
  EXPECT_LT(journal.IndexOf("A.OnDisable"), journal.IndexOf("A.OnDestroy"));
  EXPECT_EQ(journal.lines.back(), "A.OnDestroy");
}

TEST_F(LifecycleTest, DestroyAfterADelayUsesGameTime) {
  World world;
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> handle(a);
  Destroy(a, 0.5f);
  world.RunFrames(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(handle);
  // After 29 frames plus these two, at most 31/60 s (about 0.517 s) have passed; the two checks
  // bracket the moment of destruction without naming its frame.
  world.RunFrames(2);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, NoPhysicsStepAtTimeScaleZeroAndSeveralInALongFrame) {
  World world;
  world.Stepped()->SetStep(kTicksPerSecond / 60);
  GameObject* a = GameObject::Create("A");
  struct StepCounter : Behaviour {
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++steps;
      seenDelta = Time::DeltaTime();
    }
  };
  auto* counter = a->AddComponent<StepCounter>();
  world.Frame();  // Start; the first frame has no elapsed time
  // With scale 0 the 30 frames add no game time, so no physics time is left over to add a step to
  // the long frame further down.
  Time::SetTimeScale(0);
  world.RunFrames(30);
  EXPECT_EQ(counter->steps, 0);
  Time::SetTimeScale(1);
  world.Stepped()->SetStep(SecondsToTicks(0.1));  // a long frame: five steps of 0.02 s
  world.Frame();
  EXPECT_EQ(counter->steps, 5);
  // Inside FixedUpdate DeltaTime is the physics step, while after the frame it reads the frame's
  // own 0.1 s.
  EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
  EXPECT_NEAR(Time::DeltaTime(), 0.1f, 1e-6f);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesWithoutASecondAwake) {
  World world;
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform().SetParent(&parent->transform());
  parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  world.Frame();
  journal.lines.clear();
  parent->SetActive(false);
  // The child's own flag stays true; it is inactive just because its parent is.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
  world.Frame();
  EXPECT_EQ(journal.Count("C.Update"), 0);
  journal.lines.clear();
  parent->SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"P.OnEnable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, AComponentOnAnInactiveObjectAwakesOnlyWhenActivated) {
  World world;
  GameObject* a = GameObject::Create("A");
  a->SetActive(false);
  a->AddComponent<Recorder>();
  EXPECT_TRUE(journal.lines.empty());
  a->SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedWithTheObjectAndTheFrameGoesOn) {
  World world;
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
  };
  GameObject::Create("Bad")->AddComponent<Thrower>();
  GameObject::Create("Good")->AddComponent<Recorder>();
  LogCapture log;
  world.RunFrames(2);
  EXPECT_TRUE(log.Contains("'Bad'", LogLevel::Error));
  EXPECT_TRUE(log.Contains("boom"));
  // Two updates in two frames: the throw costs Good neither the rest of that frame nor the next
  // one.
  EXPECT_EQ(journal.Count("Good.Update"), 2);
}

TEST_F(LifecycleTest, BehavioursAddedDuringUpdateStartNextFrame) {
  World world;
  struct Spawner : Behaviour {
    bool done = false;
    void Update() override {
      // Without this guard a second Late would be made in the second frame, adding lines under the
      // same name.
      if (done) return;
      done = true;
      GameObject::Create("Late")->AddComponent<Recorder>();
    }
  };
  GameObject::Create("S")->AddComponent<Spawner>();
  world.Frame();  // S starts, updates, creates Late (awake + enable, no update yet)
  EXPECT_EQ(journal.Count("Late.Update"), 0);
  world.Frame();
  EXPECT_LT(journal.IndexOf("Late.Start"), journal.IndexOf("Late.Update"));
}

TEST_F(LifecycleTest, ApplicationMessagesReachActiveBehaviours) {
  World world;
  struct Listener : Behaviour {
    std::vector<std::string> got;
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { got.push_back("quit"); }
  };
  auto* l = GameObject::Create("L")->AddComponent<Listener>();
  auto* off = GameObject::Create("Off")->AddComponent<Listener>();
  // Disabled on an object that is still active, so the check covers the component's own switch.
  off->SetEnabled(false);
  world.SendApplicationPause(true);
  world.SendApplicationFocus(false);
  world.SendApplicationQuit();
  EXPECT_EQ(l->got, (std::vector<std::string>{"pause", "blur", "quit"}));
  EXPECT_TRUE(off->got.empty());
}

// The recording of one whole frame pins the order of its points.
TEST_F(LifecycleTest, TheFrameRunsItsPointsInOrder) {
  World world;
  // Phase handlers, hooks and routines write to this one vector, which makes their order
  // comparable.
  std::vector<std::string>& log = journal.lines;
  // Captures name by value, since the parameter is gone when the handler runs; log refers to the
  // journal, which outlives the world.
  auto phase = [&](FramePhase p, const char* name) {
    return world.AddPhaseHandler(p, [&log, name] { log.push_back(name); });
  };
  auto s1 = phase(FramePhase::Input, "input");
  auto s2 = phase(FramePhase::Simulate, "simulate");
  auto s3 = phase(FramePhase::UIEvents, "ui-events");
  auto s4 = phase(FramePhase::Animators, "animators");
  // Registered after animators yet expected before it: the order comes from the phase, not from
  // registration.
  auto s4b = phase(FramePhase::Navigation, "navigation");
  auto s5 = phase(FramePhase::UILayout, "ui-layout");
  auto s6 = phase(FramePhase::Render, "render");
  struct Walker : Behaviour {
    // Set after AddComponent returns. That is early enough because Walker overrides neither Awake
    // nor OnEnable, so its first write is in Start, during the frame.
    std::vector<std::string>* log;
    void Start() override {
      log->push_back("start");
      StartRoutine(Frames());
      StartRoutine(Ends());
      StartRoutine(Steps());
    }
    void FixedUpdate() override { log->push_back("fixed"); }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
    void OnGUI() override { log->push_back("gui"); }
    void OnDestroy() override { log->push_back("destroy"); }
    // The wait comes before the write in these three routines, so starting them logs nothing and a
    // line marks a resumption.
    Routine Frames() {
      for (;;) {
        co_await Wait::NextFrame();
        log->push_back("routine");
      }
    }
    Routine Ends() {
      for (;;) {
        co_await Wait::EndOfFrame();
        log->push_back("end-of-frame");
      }
    }
    Routine Steps() {
      for (;;) {
        co_await Wait::FixedStep();
        log->push_back("after-step");
      }
    }
  };
  GameObject* g = GameObject::Create("W");
  g->AddComponent<Walker>()->log = &log;
  world.Frame();  // frame 1: no time elapsed yet
  log.clear();
  world.Stepped()->SetStep(SecondsToTicks(0.02));  // exactly one physics step per frame
  // Called before the frame, yet "destroy" is expected last: the object takes part in the whole
  // frame first.
  Destroy(g);
  world.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"input", "fixed", "simulate", "after-step", "ui-events", "update",
                                           "routine", "navigation", "animators", "late", "ui-layout",
                                           "render", "gui", "end-of-frame", "destroy"}));
}

}  // namespace

namespace {

// Quit is called in the third update, and RunFrames(10) then stops early, so updates stays at 3. A
// target frame rate of 0 reads back as -1.
TEST_F(LifecycleTest, ApplicationQuitEndsTheRunAfterTheFrame) {
  World world;
  EXPECT_TRUE(Application::IsHeadless());
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  struct Quitter : Behaviour {
    int updates = 0;
    void Update() override {
      if (++updates == 3) Application::Quit();
    }
  };
  auto* q = GameObject::Create("Q")->AddComponent<Quitter>();
  world.RunFrames(10);
  EXPECT_EQ(q->updates, 3);
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
