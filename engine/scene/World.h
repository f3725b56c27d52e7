#pragma once
// The engine's context: scenes, time, routines, assets and the frame loop. One world is current
// at a time (the static facades read it); tests may run several one after another.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"

namespace engine {

class AssetDatabase;
class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
class SceneManager;
class Transform;

// Frame points where other engine areas plug in (see World::Frame for the whole order).
enum class FramePhase {
  Input,       // poll devices and latch edges; main-thread jobs
  Simulate,    // inside each physics step, after FixedUpdate: simulate and report contacts
  UIEvents,    // pointer and key events of the UI
  Navigation,  // after Update and its routines: navmesh agents move
  Animators,   // after navigation: animator states, events, IK
  UILayout,    // after LateUpdate
  Render,      // draw the frame; OnGUI follows
  Count
};

struct WorldOptions {
  std::filesystem::path assets;                    // the assets folder; empty: no asset database files
  std::vector<std::filesystem::path> extraAssets;  // laid over it (assets the build generates)
  std::unique_ptr<Clock> clock;                    // default: a stepped clock of 1/60 s
  bool loadSettings = true;                        // read Settings/Layers.json and Tags.json when present
};

class World {
 public:
  explicit World(WorldOptions options = {});
  // Unique for the process (a new world may reuse a gone one's address).
  uint64_t Serial() const { return serial; }
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();

  // Runs one whole frame.
  void Frame();
  void RunFrames(int count);
  // Runs frames until the predicate holds or `maxFrames` ran; returns whether it held.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

  TimeState& GetTime() { return time; }
  Clock& GetClock() { return *clock; }
  // The clock as a stepped clock, or null for a real one.
  SteppedClock* Stepped() { return dynamic_cast<SteppedClock*>(clock.get()); }
  SceneManager& Scenes() { return *sceneManager; }
  AssetDatabase& Assets() { return *assets; }
  LayerTable& Layers() { return layers; }

  // Handlers run in registration order at their frame point; the subscription removes them.
  [[nodiscard]] Subscription AddPhaseHandler(FramePhase phase, std::function<void()> handler);

  // Raised after a component's Awake-time registration and before its destruction, for areas that
  // keep their own lists (physics bodies, cameras, animators).
  Event<Component&> componentAdded;
  Event<Component&> componentRemoved;
  // Raised first thing in the destructor, while every scene and service is still there.
  Event<> destroying;

  // Application messages to every active behaviour of every loaded scene.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }

  // Object life; see Objects.h for the static forms used by game code.
  GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
  GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent);
  void Destroy(Object* object, float delaySeconds = 0);
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(Object* object);
  // Moves a root object (with its tree) into another loaded scene of this world.
  void MoveToScene(GameObject& root, Scene& scene);
  Scene& ActiveScene();
  Scene& PersistentScene();
  std::vector<Scene*> LoadedScenes();

  // Clones a tree without placing it anywhere (no hooks run). `clones` receives source→copy.
  std::unique_ptr<GameObject> CloneTree(const GameObject& original);

  // Internal entry points used by GameObject, Behaviour and the scene manager.
  void OnActivated(GameObject& object);    // became active in hierarchy
  void OnDeactivated(GameObject& object);  // stopped being active in hierarchy
  void OnComponentAttached(Component& component);
  void OnBehaviourEnabledChanged(Behaviour& behaviour);
  RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(detail::RoutineEntry& entry);
  void StopRoutinesOf(Behaviour& owner);
  int64_t FixedPhaseCount() const { return fixedPhaseCount; }
  int64_t EndOfFramePhaseCount() const { return endOfFramePhaseCount; }
  // Calls `hook` and logs any exception with the object's name; returns false when one was thrown.
  bool Guard(Component& component, const char* hookName, const std::function<void()>& hook);
  void AdoptScene(std::unique_ptr<Scene> scene);  // becomes the active scene; the old one is unloaded
  void UnloadScene(Scene& scene);
  static void SetSceneTree(GameObject& root, Scene* scene);

 private:
  void AdvanceClock();
  void RunPhase(FramePhase phase);
  void RunPendingStarts();
  void PhysicsSteps();
  template <class Call>
  void ForEachUpdating(uint8_t hookBit, Call call);
  void CompactUpdateList();
  void ResumeFrameRoutines();
  void ResumeRoutinesWaiting(detail::WaitKind kind, int64_t phaseCount);
  void Resume(const std::shared_ptr<detail::RoutineEntry>& entry);
  void FinishRoutine(detail::RoutineEntry& entry);
  void CompactRoutines();
  void FlushDestroys();
  void DestroyNow(Object* object);
  void DestroyGameObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void EnableBehaviour(Behaviour& behaviour);
  void DisableBehaviour(Behaviour& behaviour);
  void ForEachActiveBehaviour(const std::function<void(Behaviour&)>& call);
  struct CloneState;
  static std::unique_ptr<GameObject> CloneNode(const GameObject& source, CloneState& state);
  GameObject* Place(const GameObject& original, Transform* parent, bool worldPositionStays,
                    const Vector3* position, const Quaternion* rotation);

  std::unique_ptr<Clock> clock;
  TimeState time;
  LayerTable layers;
  std::unique_ptr<AssetDatabase> assets;
  std::unique_ptr<SceneManager> sceneManager;
  std::vector<std::unique_ptr<Scene>> scenes;  // [0] the persistent scene, [1] the active one

  struct PhaseHandler {
    int id;  // 0 once removed while its phase runs
    std::shared_ptr<std::function<void()>> handler;
  };
  struct PhaseLists {
    std::array<std::vector<PhaseHandler>, static_cast<size_t>(FramePhase::Count)> lists;
    int running = 0;  // phases running now (a handler may run a nested frame in tools)
    bool dirty = false;
  };
  std::shared_ptr<PhaseLists> phaseHandlers;
  int nextHandlerId = 1;
  uint64_t serial = 0;

  std::vector<Behaviour*> updateList;  // enabled behaviours on active objects; null = removed
  bool updateListDirty = false;
  std::vector<Ref<Behaviour>> pendingStarts;

  std::vector<std::shared_ptr<detail::RoutineEntry>> routines;
  int64_t fixedPhaseCount = 0;
  int64_t endOfFramePhaseCount = 0;

  struct PendingDestroy {
    Ref<Object> target;
    Ticks at;  // game time at which it is due
  };
  std::vector<PendingDestroy> destroyQueue;
  bool quitRequested = false;
  World* previousCurrent = nullptr;
};

}  // namespace engine
