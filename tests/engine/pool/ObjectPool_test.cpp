/*
 * Runs ObjectPool and PoolManager inside a live World and checks what becomes of copies as they
 * are spawned, despawned, kept, capped and destroyed. The test components write the hooks they
 * receive into a journal owned by the fixture and reached through a global pointer, so tests can
 * compare the exact order of calls. A World is made before the pool manager is used, because each
 * world has its own manager. The last tests load a scene from a temporary folder to see which
 * copies survive the change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/pool/IPoolable.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Null whenever no fixture is alive, and Note then drops the entry.
std::vector<std::string>* gJournal = nullptr;
// Entries read as object name, dot, event, for example "Shell(Clone).Awake".
void Note(const Component& c, const std::string& what) {
  if (gJournal) gJournal->push_back(c.Name() + "." + what);
}

// Told through the interface.
struct Casing : Behaviour, IPoolable {
  // Recorded inside OnSpawned, so a test can tell whether the copy was already in its final place
  // when it was told.
  Vector3 positionAtSpawn;
  int spawns = 0;
  void Awake() override { Note(*this, "Awake"); }
  void OnEnable() override { Note(*this, "OnEnable"); }
  void Start() override { Note(*this, "Start"); }
  void OnDisable() override { Note(*this, "OnDisable"); }
  void OnDestroy() override { Note(*this, "OnDestroy"); }
  void OnSpawned() override {
    ++spawns;
    positionAtSpawn = transform().Position();
    Note(*this, "OnSpawned");
  }
  void OnDespawned() override { Note(*this, "OnDespawned"); }
};

// Told through named messages.
struct Listener : Behaviour {
  // Listener does not implement IPoolable, so its journal entries can come only from the named
  // messages.
  static void RegisterMessages(MessageMap<Listener>& m) {
    m.Add("OnSpawned", &Listener::Spawned);
    m.Add("OnDespawned", &Listener::Despawned);
  }
  void Spawned() { Note(*this, "message OnSpawned"); }
  void Despawned() { Note(*this, "message OnDespawned"); }
};

// Stands for a faulty handler, to show that one exception neither undoes a spawn nor silences the
// other components.
struct Throwing : Behaviour, IPoolable {
  void OnSpawned() override { throw std::runtime_error("boom"); }
};

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    // Set SHOWLOG in the environment to see the engine log while the tests run.
    Log::SetConsole(getenv("SHOWLOG") != nullptr);
    gJournal = &journal;
  }
  ~PoolTest() override {
    // Cleared before the journal member is destroyed, so a hook that runs later cannot write into
    // a dead vector.
    gJournal = nullptr;
    Log::SetConsole(true);
  }
  // Detached objects cannot be parented, so a template tree is built in the scene and cloned out.
  static std::unique_ptr<GameObject> Detach(GameObject* live) {
    // The clone has to be taken while the live tree still exists. Building and destroying that
    // tree runs hooks, so callers clear the journal afterwards.
    auto tree = World::Current()->CloneTree(*live);
    DestroyImmediate(live);
    return tree;
  }
  // A "Shell" template with a casing and a listener.
  static std::unique_ptr<GameObject> MakeShell() {
    // A detached object runs no hooks, so the journal is still empty when a test receives the
    // template.
    auto shell = GameObject::CreateDetached("Shell");
    shell->AddComponent<Casing>();
    shell->AddComponent<Listener>();
    // Position, rotation and scale all differ from the defaults, so a copy that misses any part of
    // the template pose is noticed.
    shell->transform().SetLocalPose({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    return shell;
  }
  std::vector<std::string> journal;
};

TEST_F(PoolTest, ADespawnedCopyIsDeactivatedKeptUnderTheHolderAndReusedByTheNextSpawn) {
  World world;
  auto shell = GameObject::CreateDetached("Shell");
  // The reference stays in use while the static calls below work on the same pool, as the counts
  // show.
  ObjectPool& pool = PoolManager::Instance()->GetPool(*shell);

  GameObject* a = PoolManager::Spawn(*shell);
  GameObject* b = PoolManager::Spawn(*shell);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "nothing kept: a second spawn clones";
  EXPECT_EQ(a->Name(), "Shell(Clone)");
  EXPECT_EQ(a->GetScene(), &world.ActiveScene());
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_TRUE(PoolManager::IsSpawned(a));
  EXPECT_EQ(pool.SpawnedCount(), 2);

  PoolManager::Despawn(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(PoolManager::IsSpawned(a));
  ASSERT_NE(pool.Holder(), nullptr);
  // Despawned copies are parked under the holder, which lives in the active scene unless the pool
  // is persistent.
  EXPECT_EQ(a->ParentObject(), pool.Holder());
  EXPECT_EQ(pool.Holder()->GetScene(), &world.ActiveScene());
  EXPECT_EQ(pool.KeptCount(), 1);
  EXPECT_EQ(pool.SpawnedCount(), 1);

  // The very same object comes back, moved from the holder to the scene root and switched on
  // again.
  EXPECT_EQ(PoolManager::Spawn(*shell), a);
  EXPECT_EQ(a->ParentObject(), nullptr);
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_EQ(pool.KeptCount(), 0);
  EXPECT_EQ(pool.SpawnedCount(), 2);
  EXPECT_EQ(PoolManager::Instance()->FindPool(*shell), &pool) << "one pool per template";
}

TEST_F(PoolTest, HooksAndNotificationsRunInOrderAndOnlyAwakeOnce) {
  World world;
  auto shell = MakeShell();
  GameObject* copy = PoolManager::Spawn(*shell);
  ASSERT_NE(copy, nullptr);
  // On a first spawn the copy is awake and enabled before it is told, and the interface call comes
  // ahead of the message.
  EXPECT_EQ(journal, (std::vector<std::string>{"Shell(Clone).Awake", "Shell(Clone).OnEnable",
                                               "Shell(Clone).OnSpawned", "Shell(Clone).message OnSpawned"}));
  // Start is not part of the spawn; it waits for the next frame.
  world.Frame();
  EXPECT_EQ(journal.back(), "Shell(Clone).Start");
  journal.clear();

  PoolManager::Despawn(copy);
  // The copy is told before it is deactivated, which is why the message still reaches it: messages
  // go to active objects only.
  EXPECT_EQ(journal, (std::vector<std::string>{"Shell(Clone).OnDespawned", "Shell(Clone).message OnDespawned",
                                               "Shell(Clone).OnDisable"}));
  journal.clear();
  PoolManager::Spawn(*shell);
  // A frame is run here so that a wrongly repeated Start would have had its chance to appear.
  world.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"Shell(Clone).OnEnable", "Shell(Clone).OnSpawned",
                                               "Shell(Clone).message OnSpawned"}))
      << "no second Awake or Start";
}

TEST_F(PoolTest, AwakeComponentsOfTheTreeAreToldThroughTheInterfaceAndActiveOnesByMessage) {
  World world;
  GameObject* rig = GameObject::Create("Rig");
  for (const char* name : {"Smoke", "Spare"}) {
    GameObject* child = GameObject::Create(name);
    child->AddComponent<Casing>();
    child->AddComponent<Listener>();
    child->transform().SetParent(&rig->transform());
  }
  // Switched off in the template, so the Spare of each copy starts inactive and does not wake on
  // spawn.
  rig->transform().Find("Spare")->gameObject().SetActive(false);
  auto tmpl = Detach(rig);
  // Drops the entries made while the live rig was built and destroyed.
  journal.clear();

  GameObject* copy = PoolManager::Spawn(*tmpl);
  EXPECT_EQ(journal, (std::vector<std::string>{"Smoke.Awake", "Smoke.OnEnable", "Smoke.OnSpawned",
                                               "Smoke.message OnSpawned"}))
      << "Spare never woke, so it is not told";
  // Smoke has woken by now but is inactive, which separates the two routes: the interface call
  // still arrives and the message does not.
  copy->transform().Find("Smoke")->gameObject().SetActive(false);
  journal.clear();
  PoolManager::Despawn(copy);
  // There is no OnDisable either, since Smoke was already disabled and that entry was cleared.
  EXPECT_EQ(journal, (std::vector<std::string>{"Smoke.OnDespawned"}));
}

TEST_F(PoolTest, PreloadClonesAsleepUpToTheCountAndTheCap) {
  World world;
  auto shell = MakeShell();
  ObjectPool& pool = PoolManager::Instance()->GetPool(*shell);
  pool.Preload(3);
  EXPECT_EQ(pool.KeptCount(), 3);
  EXPECT_TRUE(journal.empty()) << "preloading runs no hook";
  // The argument is a target for the number kept, not an amount to add: with 3 kept, asking for 2
  // changes nothing.
  pool.Preload(2);
  EXPECT_EQ(pool.KeptCount(), 3) << "already 3 kept";
  pool.SetMaxKept(4);
  // The cap wins over the request: 3 are kept, 10 are asked for and only one more is made.
  pool.Preload(10);
  EXPECT_EQ(pool.KeptCount(), 4);

  GameObject* copy = pool.Spawn();
  EXPECT_EQ(journal.front(), "Shell(Clone).Awake") << "Awake waits for the first spawn";
  // The spawn took a preloaded copy instead of cloning, so the kept count drops from 4 to 3.
  EXPECT_EQ(pool.KeptCount(), 3);
  EXPECT_EQ(copy->ParentObject(), nullptr);
}

TEST_F(PoolTest, DelayedDespawnUsesGameTime) {
  World world;
  auto shell = GameObject::CreateDetached("Shell");
  GameObject* copy = PoolManager::Spawn(*shell);
  PoolManager::Despawn(copy, 0.5f);
  world.RunFrames(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(PoolManager::IsSpawned(copy));
  Time::SetTimeScale(0);
  // With the time scale at 0 these frames add nothing to the delay, which stays at 29/60 s.
  world.RunFrames(10);
  EXPECT_TRUE(PoolManager::IsSpawned(copy)) << "frozen game time";
  Time::SetTimeScale(1);
  // Brings the total to 31/60 s, about 0.517. Two frames rather than one keep the check away from
  // the exact 0.5 s edge, where rounding could decide.
  world.RunFrames(2);
  EXPECT_FALSE(PoolManager::IsSpawned(copy));
  EXPECT_EQ(PoolManager::Instance()->GetPool(*shell).KeptCount(), 1);
}

TEST_F(PoolTest, CancelledReplacedAndOutlivedDelayedDespawns) {
  // Each case acts 3 frames into a 0.5 s delay, and the copy is looked at 60 frames later.
  struct Case {
    const char* name;
    void (*act)(World&, const GameObject& shell, GameObject* copy);
    bool spawnedAfterOneSecond;
  };
  const Case cases[] = {
      {"cancelled",
       [](World&, const GameObject&, GameObject* c) { EXPECT_TRUE(PoolManager::CancelDespawn(c)); }, true},
      {"replaced by a later one",
       [](World&, const GameObject&, GameObject* c) { PoolManager::Despawn(c, 5); }, true},
      {"replaced by a sooner one",
       [](World&, const GameObject&, GameObject* c) { PoolManager::Despawn(c, 0.1f); }, false},
      {"its copy despawned and spawned again",
       [](World& w, const GameObject& shell, GameObject* c) {
         // The delay belongs to the life that ended here. If it stayed armed, it would take the
         // copy away in the middle of its next life.
         PoolManager::Despawn(c);
         w.Frame();
         ASSERT_EQ(PoolManager::Spawn(shell), c) << "the same copy, in a new life";
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new World for each case, so no pending despawn or kept copy carries over to the next.
    World world;
    auto shell = GameObject::CreateDetached("Shell");
    GameObject* copy = PoolManager::Spawn(*shell);
    PoolManager::Despawn(copy, 0.5f);
    world.RunFrames(3);
    k.act(world, *shell, copy);
    // One second of game time: past the original 0.5 s and the sooner 0.1 s, but well short of the
    // 5 s replacement.
    world.RunFrames(60);
    EXPECT_EQ(PoolManager::IsSpawned(copy), k.spawnedAfterOneSecond);
  }
}

TEST_F(PoolTest, CancelWithoutAPendingDespawnAnswersFalse) {
  World world;
  auto shell = GameObject::CreateDetached("Shell");
  GameObject* copy = PoolManager::Spawn(*shell);
  GameObject* stranger = GameObject::Create("Stranger");
  EXPECT_FALSE(PoolManager::CancelDespawn(copy));
  EXPECT_FALSE(PoolManager::CancelDespawn(stranger));
  EXPECT_FALSE(PoolManager::CancelDespawn(nullptr));
  PoolManager::Despawn(copy, 1);
  EXPECT_TRUE(PoolManager::CancelDespawn(copy));
  // The first cancel used up the pending despawn, so there is nothing left to cancel.
  EXPECT_FALSE(PoolManager::CancelDespawn(copy));
}

TEST_F(PoolTest, CopiesDestroyedUnderneathAreDroppedWithoutErrors) {
  World world;
  auto shell = MakeShell();
  ObjectPool& pool = PoolManager::Instance()->GetPool(*shell);
  // Captures warnings and errors from here on; the last line of the test requires that there were
  // none.
  LogCapture log(LogLevel::Warning);

  GameObject* out = pool.Spawn();
  // A Ref turns false once its object is gone, so it can be tested where the raw pointer could
  // not.
  Ref<GameObject> outRef(out);
  PoolManager::Despawn(out, 1);  // pending when it dies
  pool.Preload(2);
  // Destroy takes effect during the frame, so the checks come after Frame.
  Destroy(out);
  world.Frame();
  EXPECT_FALSE(outRef);
  EXPECT_EQ(pool.SpawnedCount(), 0);

  // A kept copy destroyed this frame is not handed out before it goes.
  GameObject* kept = &pool.Holder()->transform().GetChild(0)->gameObject();
  Ref<GameObject> keptRef(kept);
  // The object still exists until the next frame. Spawn has to pass over it and take the other
  // preloaded copy, which leaves none kept.
  Destroy(kept);
  GameObject* again = pool.Spawn();
  EXPECT_NE(again, kept);
  // More than one second, so the delayed despawn of the first, dead copy comes due and must do
  // nothing, least of all to `again`.
  world.RunFrames(70);
  EXPECT_FALSE(keptRef);
  EXPECT_TRUE(again->ActiveInHierarchy());
  EXPECT_EQ(pool.KeptCount(), 0);

  // The holder goes with its copies and is made again when needed.
  pool.Preload(2);
  Destroy(pool.Holder());
  world.Frame();
  EXPECT_EQ(pool.KeptCount(), 0);
  EXPECT_EQ(pool.Holder(), nullptr);
  // The old holder is gone, so parking this copy forces the pool to make a new one.
  PoolManager::Despawn(again);
  EXPECT_EQ(pool.KeptCount(), 1);
  EXPECT_NE(pool.Holder(), nullptr);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(PoolTest, DespawnOfADespawnedCopyOrOfAStrangerOnlyWarns) {
  World world;
  auto shell = GameObject::CreateDetached("Shell");
  ObjectPool& pool = PoolManager::Instance()->GetPool(*shell);
  GameObject* copy = pool.Spawn();
  GameObject* other = pool.Spawn();
  PoolManager::Despawn(copy);
  GameObject* stranger = GameObject::Create("Stranger");
  // Cloned from a spawned copy but not by the pool, so it must count as a stranger and not inherit
  // the original's standing.
  GameObject* cloneOfCopy = Instantiate(*other);

  LogCapture log(LogLevel::Warning);
  // A null argument adds to neither of the two counts below.
  PoolManager::Despawn(nullptr);
  PoolManager::Despawn(copy);
  PoolManager::Despawn(copy, 1);
  PoolManager::Despawn(stranger);
  PoolManager::Despawn(cloneOfCopy);
  // One line each for the immediate and the delayed call on the same kept copy.
  EXPECT_EQ(log.Count("already despawned"), 2);
  EXPECT_EQ(log.Count("not spawned by a pool"), 2);
  // Runs past the 1 s delay to show that the refused call scheduled nothing: one copy is still out
  // and one is kept.
  world.RunFrames(70);
  EXPECT_EQ(pool.SpawnedCount(), 1);
  EXPECT_EQ(pool.KeptCount(), 1);
  EXPECT_TRUE(stranger->ActiveInHierarchy());
  EXPECT_TRUE(cloneOfCopy->ActiveInHierarchy());
  EXPECT_FALSE(PoolManager::IsSpawned(stranger));
}

TEST_F(PoolTest, SpawnPlacesFreshAndReusedCopiesLikeInstantiate) {
  const Vector3 where{10, 0, -4};
  const Quaternion turn = Quaternion::Euler(0, 0, 45);
  struct Case {
    const char* name;
    bool pose, parent;
  };
  const Case cases[] = {{"template pose at the root", false, false},
                        {"given pose at the root", true, false},
                        {"template local pose under a parent", false, true},
                        {"given world pose under a parent", true, true}};
  for (const Case& k : cases) {
    for (bool reused : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (reused ? ", reused" : ", fresh"));
      World world;
      auto shell = MakeShell();
      GameObject* rack = GameObject::Create("Rack");
      // Moved and turned, so a pose given in world space and one given in local space lead to
      // different results under this parent.
      rack->transform().SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(90, 0, 0));
      if (reused) {
        GameObject* old = PoolManager::Spawn(*shell);
        // Leaves the kept copy with a wrong position, rotation and scale, so the reused cases pass
        // only if Spawn resets all three.
        old->transform().SetLocalPose({7, 7, 7}, Quaternion::Euler(1, 2, 3), {9, 9, 9});
        PoolManager::Despawn(old);
      }
      Transform* parent = k.parent ? &rack->transform() : nullptr;
      GameObject* copy =
          k.pose ? PoolManager::Spawn(*shell, where, turn, parent) : PoolManager::Spawn(*shell, parent);
      ASSERT_NE(copy, nullptr);
      Transform& t = copy->transform();
      EXPECT_EQ(t.Parent(), parent);
      EXPECT_EQ(copy->GetScene(), &world.ActiveScene());
      const Transform& s = shell->transform();
      if (k.pose) {
        EXPECT_LT(Vector3::Distance(t.Position(), where), 1e-4f);
        // For unit quaternions a dot product near 1 means nearly the same rotation.
        EXPECT_GT(Quaternion::Dot(t.Rotation(), turn), 0.9999f);
      } else {
        // Without a given pose the template's local pose is applied relative to the parent, or to
        // the root if there is none.
        EXPECT_LT(Vector3::Distance(t.LocalPosition(), s.LocalPosition()), 1e-5f);
        EXPECT_GT(Quaternion::Dot(t.LocalRotation(), s.LocalRotation()), 0.9999f);
      }
      // Scale has no argument in Spawn, so the template's local scale applies in all four cases.
      EXPECT_LT(Vector3::Distance(t.LocalScale(), s.LocalScale()), 1e-5f);
      EXPECT_LT(Vector3::Distance(copy->GetComponent<Casing>()->positionAtSpawn, t.Position()), 1e-5f)
          << "OnSpawned sees the final pose";
    }
  }
}

TEST_F(PoolTest, SpawnUnderAParentInNoSceneFails) {
  World world;
  auto shell = GameObject::CreateDetached("Shell");
  auto nowhere = GameObject::CreateDetached("Nowhere");
  LogCapture log(LogLevel::Error);
  // The parent was never placed in a scene, so there is nowhere to put the copy: the call logs an
  // error and returns null.
  EXPECT_EQ(PoolManager::Spawn(*shell, &nowhere->transform()), nullptr);
  EXPECT_TRUE(log.Contains("belongs to no scene"));
}

TEST_F(PoolTest, DespawnsBeyondTheCapDestroyTheCopy) {
  World world;
  auto shell = MakeShell();
  ObjectPool& pool = PoolManager::Instance()->GetPool(*shell);
  pool.SetMaxKept(2);
  std::vector<Ref<GameObject>> copies;
  // Held as Refs, because one of the three will be destroyed and is queried afterwards.
  for (int i = 0; i < 3; ++i) copies.emplace_back(pool.Spawn());
  journal.clear();
  for (auto& c : copies) PoolManager::Despawn(c.get());
  EXPECT_EQ(pool.KeptCount(), 2);
  // Three, not two: the copy that exceeds the cap gets its OnDespawned as well.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Shell(Clone).OnDespawned"), 3)
      << "told before it goes";
  // The copy over the cap is switched off at once but stays a live object until the next frame, so
  // reading it here is still valid.
  EXPECT_FALSE(copies[2]->ActiveSelf());
  world.Frame();
  EXPECT_FALSE(copies[2]);
  EXPECT_TRUE(copies[0] && copies[1]);

  // Lowering the cap also trims copies that are already kept, and the surplus is gone after a
  // frame.
  pool.SetMaxKept(1);
  world.Frame();
  EXPECT_EQ(pool.KeptCount(), 1);
  // Exactly one survives; which of the two is deliberately left open.
  EXPECT_EQ(static_cast<bool>(copies[0]) + static_cast<bool>(copies[1]), 1);
}

TEST_F(PoolTest, AThrowingHandlerIsLoggedAndTheSpawnStands) {
  World world;
  auto shell = GameObject::CreateDetached("Shell");
  // Added ahead of Casing, so an exception that cut the notifications short would leave the spawn
  // count at 0.
  shell->AddComponent<Throwing>();
  shell->AddComponent<Casing>();
  LogCapture log(LogLevel::Error);
  GameObject* copy = PoolManager::Spawn(*shell);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(copy->GetComponent<Casing>()->spawns, 1) << "the other components are still told";
  EXPECT_TRUE(PoolManager::IsSpawned(copy));
}

TEST_F(PoolTest, ASpawnFromADestroyedTemplateFails) {
  World world;
  GameObject* live = GameObject::Create("Live");
  ObjectPool& pool = PoolManager::Instance()->GetPool(*live);
  // The pool outlives its template: Template then answers null and Spawn fails with a logged
  // reason.
  DestroyImmediate(live);
  LogCapture log(LogLevel::Error);
  EXPECT_EQ(pool.Template(), nullptr);
  EXPECT_EQ(pool.Spawn(), nullptr);
  EXPECT_TRUE(log.Contains("was destroyed"));
}

TEST_F(PoolTest, EachWorldHasItsOwnManagerOnAnObjectThatSurvivesSceneLoads) {
  // Held by pointer so that the first world can end before the second is made.
  auto first = std::make_unique<World>();
  PoolManager* a = PoolManager::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PoolManager::Instance(), a);
  EXPECT_EQ(a->gameObject().GetScene(), &first->PersistentScene());
  first.reset();
  World second;
  PoolManager* b = PoolManager::Instance();
  ASSERT_NE(b, nullptr);
  // Compares the owning world rather than the two manager pointers, since a new object may be
  // given the address of a freed one.
  EXPECT_EQ(b->gameObject().GetWorld(), &second);
}

// Adds a world whose asset folder holds one empty scene, "Next", for tests that change scenes.
class PoolSceneLoadTest : public PoolTest {
 protected:
  PoolSceneLoadTest() {
    // Process id and test name together keep runs in parallel from sharing a folder.
    root = fs::temp_directory_path() / ("vardosk-pool-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "Scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // world can read it.
    std::ofstream(root / "Scenes" / "Next.scene") << R"({"objects": []})";
    WorldOptions options;
    options.assets = root;
    world = std::make_unique<World>(std::move(options));
  }
  ~PoolSceneLoadTest() override {
    // The world goes first, while its asset folder still exists and the base class still has the
    // journal connected.
    world.reset();
    fs::remove_all(root);
  }
  // Loading is asynchronous, so frames are run until the operation reports that it is done. A
  // failed ASSERT leaves only this helper, not the calling test.
  void LoadNext() {
    AsyncOperation op = SceneManager::Instance().LoadScene("Next");
    ASSERT_TRUE(world->RunUntil([&] { return op.IsDone(); }, 10));
    ASSERT_FALSE(op.Failed()) << op.Error();
    ASSERT_EQ(world->ActiveScene().Name(), "Next");
  }
  fs::path root;
  std::unique_ptr<World> world;
};

TEST_F(PoolSceneLoadTest, APoolThatDoesNotPersistLosesItsCopiesAndStartsAgainInTheNewScene) {
  auto shell = MakeShell();
  ObjectPool& pool = PoolManager::Instance()->GetPool(*shell);
  GameObject* out = pool.Spawn();
  // Still pending when the scene goes, so its delay outlives the copy it was meant for.
  PoolManager::Despawn(out, 0.5f);
  pool.Preload(2);
  LogCapture log(LogLevel::Warning);
  LoadNext();
  EXPECT_EQ(pool.KeptCount(), 0);
  EXPECT_EQ(pool.SpawnedCount(), 0);
  EXPECT_EQ(pool.Holder(), nullptr);

  // The pool reference is still good after the load; only the copies and the holder were lost.
  GameObject* copy = pool.Spawn();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetScene(), &world->ActiveScene());
  PoolManager::Despawn(copy);
  EXPECT_EQ(pool.Holder()->GetScene(), &world->ActiveScene());
  // 40/60 s is about 0.67 s, beyond the 0.5 s delay.
  world->RunFrames(40);  // past the dead copy's pending despawn
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(PoolSceneLoadTest, APersistentPoolKeepsItsKeptCopiesAndSpawnsIntoTheNewScene) {
  auto shell = MakeShell();
  ObjectPool& pool = PoolManager::Instance()->GetPool(*shell);
  pool.SetPersistent(true);
  pool.Preload(2);
  Ref<GameObject> out(pool.Spawn());
  LoadNext();
  EXPECT_FALSE(out) << "a spawned copy lives in its scene";
  EXPECT_EQ(pool.SpawnedCount(), 0);
  // Two were preloaded and one of them spawned. The spawned one went with the old scene, the other
  // waited under the holder in the persistent scene.
  EXPECT_EQ(pool.KeptCount(), 1);
  ASSERT_NE(pool.Holder(), nullptr);
  EXPECT_EQ(pool.Holder()->GetScene(), &world->PersistentScene());

  GameObject* copy = pool.Spawn();
  // The copy is taken out of the persistent scene and placed at the root of the active one.
  EXPECT_EQ(copy->GetScene(), &world->ActiveScene());
  EXPECT_EQ(copy->ParentObject(), nullptr);
  // The loaded scene has no objects of its own, so the single root is the copy.
  EXPECT_EQ(world->ActiveScene().RootCount(), 1) << "no helper object left behind";
  PoolManager::Despawn(copy);
  EXPECT_EQ(copy->GetScene(), &world->PersistentScene());

  // Turning persistence off moves the holder and its kept copies into the active scene at once, so
  // the next load takes them away.
  pool.SetPersistent(false);
  EXPECT_EQ(pool.Holder()->GetScene(), &world->ActiveScene());
  EXPECT_EQ(copy->GetScene(), &world->ActiveScene());
  LoadNext();
  EXPECT_EQ(pool.KeptCount(), 0);
}

}  // namespace
