// The one-per-run bases and the result routine.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistration.h"
#include "engine/scene/World.h"
#include "game/core/AutoCreateManager.h"
#include "game/core/AutoLoadManager.h"
#include "game/core/Manager.h"
#include "game/core/ResultRoutine.h"
#include "tests/game/core/CoreTestSupport.h"

namespace OVFramework::Core::test::bases {

// Has no way to make itself: the tests add it to an object and Instance finds it there.
class Placed : public Singleton<Placed> {};
// Counts the Awake calls that were accepted as the one instance. The base Awake runs first because
// IsDuplicate is asked about its result.
class PlacedManager : public Manager<PlacedManager> {
 public:
  void Awake() override {
    Manager<PlacedManager>::Awake();
    if (!IsDuplicate()) ++awakeRegistered;
  }
  static inline int awakeRegistered = 0;
};
class MadeManager : public AutoCreateManager<MadeManager> {};
class LoadedManager : public AutoLoadManager<LoadedManager> {
 public:
  // A sibling on the template touches the static first, so a scene search registers this object
  // before its own creation hook runs.
  void Awake() override {
    AutoLoadManager<LoadedManager>::Awake();
    awakeFinished = true;
  }
  // Stays false when the base Awake leaves by an exception, which is how a test tells a rejected
  // duplicate from a registered one.
  bool awakeFinished = false;
};
// Asks for the manager from its own Awake. It must stand before LoadedManager in the prefab's
// component list, so that the question comes before the manager's hook has run.
class EarlyToucher : public engine::Behaviour {
 public:
  void Awake() override { seen = LoadedManager::Singleton<LoadedManager>::Instance(); }
  LoadedManager* seen = nullptr;
};

class Worker : public engine::Behaviour {};

// Waits the given number of frames and then returns the value; with zero frames the loop is
// skipped and it returns at once.
engine::RoutineT<int> Answer(int frames, int value) {
  for (int i = 0; i < frames; ++i) co_await engine::Wait::NextFrame();
  co_return value;
}
// The wait comes before the throw, so the exception arises in a routine already under way and not
// in its first step.
engine::RoutineT<int> Fails() {
  co_await engine::Wait::NextFrame();
  throw std::runtime_error("broken");
}

class SingletonBases : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    // SetUp runs for every test, but a static initialiser runs once per process, so the types are
    // registered a single time. The names must match the "type" entries in the files written
    // below.
    static bool registered = [] {
      engine::RegisterType<Placed>("Placed");
      engine::RegisterType<PlacedManager>("PlacedManager");
      engine::RegisterType<MadeManager>("MadeManager");
      engine::RegisterType<LoadedManager>("LoadedManager");
      engine::RegisterType<EarlyToucher>("EarlyToucher");
      return true;
    }();
    (void)registered;
    std::filesystem::create_directories(assets / "Resources");
    std::filesystem::create_directories(assets / "Scenes");
    std::ofstream(assets / "Resources" / "LoadedManager.prefab")
        << R"({"name": "Template", "components": [{"type": "EarlyToucher"}, {"type": "LoadedManager"}]})";
    std::ofstream(assets / "Scenes" / "A.scene")
        << R"({"objects": [{"name": "M", "components": [{"type": "PlacedManager"}]}]})";
    // Holds a second PlacedManager, so loading this scene after A produces a duplicate.
    std::ofstream(assets / "Scenes" / "B.scene")
        << R"({"objects": [{"name": "M2", "components": [{"type": "PlacedManager"}]}]})";
    engine::WorldOptions options;
    // The prefab and scene files are already on disk when the world receives this folder; a test
    // that changes them later calls Rescan.
    options.assets = assets.Path();
    world = std::make_unique<engine::World>(std::move(options));
    // These statics outlive the world of one test. Without the resets, a quit or a failed load in
    // one test would decide what Instance returns in the next.
    MadeManager::ResetRunState();
    LoadedManager::ResetRunState();
    PlacedManager::awakeRegistered = 0;
  }
  // The world goes while the asset folder it was given still exists.
  void TearDown() override { world.reset(); }
  TempFolder assets;
  std::unique_ptr<engine::World> world;
};

TEST_F(SingletonBases, IsVaildNeverSearches) {
  auto* placed = engine::GameObject::Create("P")->AddComponent<Placed>();
  // The component exists, but nothing has asked for it yet, so there is no remembered instance
  // until Instance searches.
  EXPECT_FALSE(Placed::IsVaild());
  EXPECT_EQ(Placed::Instance(), placed);
  EXPECT_TRUE(Placed::IsVaild());
  // Clear forgets the instance without destroying its object, so Get can find the same component
  // again.
  Placed::Clear();
  EXPECT_FALSE(Placed::IsVaild());
  EXPECT_EQ(Placed::Get(), placed);
}

TEST_F(SingletonBases, DestroyedInstanceIsSearchedAgain) {
  auto* first = engine::GameObject::Create("P1")->AddComponent<Placed>();
  ASSERT_EQ(Placed::Instance(), first);
  engine::DestroyImmediate(&first->gameObject());
  // The remembered instance must not count once its object is destroyed; the next Instance call
  // then finds the new component.
  EXPECT_FALSE(Placed::IsVaild());
  auto* second = engine::GameObject::Create("P2")->AddComponent<Placed>();
  EXPECT_EQ(Placed::Instance(), second);
  // Unlike Clear, Reset also removes the object: P2 is gone without a frame having run.
  Placed::Reset();
  EXPECT_FALSE(Placed::IsVaild());
  EXPECT_EQ(engine::GameObject::Find("P2"), nullptr);
}

TEST_F(SingletonBases, DuplicateSceneManagerDestroysItself) {
  ASSERT_TRUE(world->Scenes().LoadSceneNow("A"));
  PlacedManager* first = PlacedManager::Instance();
  ASSERT_NE(first, nullptr);
  // The manager has moved out of scene A, which lets it survive the load of B.
  EXPECT_EQ(first->gameObject().GetScene(), &world->PersistentScene());
  ASSERT_TRUE(world->Scenes().LoadSceneNow("B"));
  // A frame has to pass before the duplicate's object is expected to be gone.
  world->Frame();
  EXPECT_EQ(PlacedManager::Instance(), first);
  EXPECT_EQ(engine::GameObject::Find("M2"), nullptr);
  // The count stays at 1 because the copy from B took the duplicate path in Awake.
  EXPECT_EQ(PlacedManager::awakeRegistered, 1);
}

TEST_F(SingletonBases, AutoCreateMakesANamedObjectUntilQuit) {
  MadeManager* made = MadeManager::Instance();
  ASSERT_NE(made, nullptr);
  // The object's name is the full type name with dots between the namespaces.
  EXPECT_EQ(made->gameObject().Name(), "OVFramework.Core.test.bases.MadeManager");
  EXPECT_EQ(made->gameObject().GetScene(), &world->PersistentScene());
  EXPECT_EQ(MadeManager::Instance(), made);
  world->SendApplicationQuit();
  // Destroying the instance after the quit forces a fresh request, which must give null and not
  // create another object during shutdown.
  engine::DestroyImmediate(&made->gameObject());
  EXPECT_EQ(MadeManager::Instance(), nullptr);
}

TEST_F(SingletonBases, SecondAutoCreatedManagerFails) {
  MadeManager::Instance();
  // Capturing starts after the first manager is made, so the error found below belongs to the
  // second.
  engine::LogCapture log(engine::LogLevel::Error);
  engine::GameObject::Create("Other")->AddComponent<MadeManager>();
  EXPECT_TRUE(log.Contains("Duplicated manager"));
}

TEST_F(SingletonBases, AutoLoadRegistersTheTemplateCopyOnce) {
  LoadedManager* loaded = LoadedManager::Instance();
  ASSERT_NE(loaded, nullptr);
  // The copy is renamed after its type; the prefab itself says "Template".
  EXPECT_EQ(loaded->gameObject().Name(), "OVFramework.Core.test.bases.LoadedManager");
  // Found by the sibling's search before its own hook: not a duplicate, and its hook ran to the end.
  EXPECT_EQ(loaded->GetComponent<EarlyToucher>()->seen, loaded);
  EXPECT_TRUE(loaded->awakeFinished);
  EXPECT_EQ(loaded->gameObject().GetScene(), &world->PersistentScene());
  // A second object from the same template is a duplicate.
  engine::LogCapture log(engine::LogLevel::Error);
  engine::GameObject* again =
      engine::Instantiate(*engine::Resources::Load<engine::GameObject>("LoadedManager"));
  // The object still exists, but the line after the base Awake was not reached.
  EXPECT_FALSE(again->GetComponent<LoadedManager>()->awakeFinished);
  EXPECT_TRUE(log.Contains("Duplicated manager !"));
}

TEST_F(SingletonBases, AutoLoadTriesOncePerRun) {
  std::filesystem::remove(assets / "Resources" / "LoadedManager.prefab");
  world->Assets().Rescan();
  EXPECT_EQ(LoadedManager::Instance(), nullptr);
  // With the prefab back and rescanned, a null result can only come from the remembered first
  // attempt, not from an absent file.
  std::ofstream(assets / "Resources" / "LoadedManager.prefab")
      << R"({"name": "Template", "components": [{"type": "LoadedManager"}]})";
  world->Assets().Rescan();
  EXPECT_EQ(LoadedManager::Instance(), nullptr) << "a second attempt after a failed first does nothing";
}

TEST_F(SingletonBases, ResultRoutineRecordsValueExceptionAndCancellation) {
  auto* owner = engine::GameObject::Create("Owner")->AddComponent<Worker>();
  int finished = 0;

  auto ok = RoutineExtensions::StartResultRoutine(*owner, Answer(2, 42));
  auto sub = ok.Finished().Subscribe([&] { ++finished; });
  EXPECT_FALSE(ok.HasValue());
  // Asking too early is a logic_error, distinct from the routine's own exception and from
  // RoutineCancelledError, both checked below.
  EXPECT_THROW((void)ok.Value(), std::logic_error);
  // Answer(2, 42) waits twice, so three frames are enough for it to return.
  world->RunFrames(3);
  EXPECT_TRUE(ok.HasValue());
  EXPECT_EQ(ok.Value(), 42);
  EXPECT_EQ(static_cast<int>(ok), 42);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ok.Handle().IsRunning());

  auto failing = RoutineExtensions::StartResultRoutine(*owner, Fails());
  world->RunFrames(2);
  EXPECT_FALSE(failing.HasValue());
  EXPECT_FALSE(failing.IsCancelled());
  // Value throws the exception that ended the routine, here the runtime_error from Fails.
  EXPECT_THROW((void)failing.Value(), std::runtime_error);
  failing.Cancle();  // after an exception: no change
  EXPECT_FALSE(failing.IsCancelled());

  auto cancelled = RoutineExtensions::StartResultRoutine(*owner, Answer(100, 1));
  int cancelledFinished = 0;
  auto sub2 = cancelled.Finished().Subscribe([&] { ++cancelledFinished; });
  world->Frame();
  cancelled.Cancle();
  EXPECT_TRUE(cancelled.IsCancelled());
  EXPECT_FALSE(cancelled.Handle().IsRunning());
  // Cancelling raises the finished event within the call itself: no frame has run since, and the
  // count is already 1.
  EXPECT_EQ(cancelledFinished, 1);
  EXPECT_THROW((void)cancelled.Value(), RoutineCancelledError);
  world->RunFrames(3);
  EXPECT_FALSE(cancelled.HasValue());
}

}  // namespace OVFramework::Core::test::bases
