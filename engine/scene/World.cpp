/*
 * Runs one game world: it owns the scenes, assets and time state and drives them frame by frame.
 * Frame advances the clock, runs phase handlers, behaviour hooks and routines in a fixed order,
 * then carries out queued destroys and scene activation. Activation methods feed the update list
 * and the pending-start queue that the frame works through. Since hooks may add, disable or
 * destroy things during a walk, removed entries are nulled or marked first and dropped later, and
 * batches hold references that turn null when their target dies. Cloning builds a detached tree,
 * fills its fields, and activates it last.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistration.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
uint64_t gNextSerial = 1;
}  // namespace

World::World(WorldOptions options)
    : clock(options.clock ? std::move(options.clock) : std::make_unique<SteppedClock>()),
      phaseHandlers(std::make_shared<PhaseLists>()),
      serial(gNextSerial++) {
  // The previous world is remembered so the destructor can hand the current slot back. This world
  // takes the slot before anything below is built, so code that asks for the current world during
  // construction gets this one.
  previousCurrent = gCurrent;
  gCurrent = this;
  if (options.loadSettings && !options.assets.empty()) {
    auto settings = options.assets / "Settings";
    if (std::filesystem::exists(settings / "Layers.json")) layers.Load(settings / "Layers.json");
    if (std::filesystem::exists(settings / "Tags.json")) layers.LoadTags(settings / "Tags.json");
  }
  assets = std::make_unique<AssetDatabase>(*this, options.assets);
  for (auto& extra : options.extraAssets) assets->AddRoot(extra);
  RegisterSceneTypes();
  sceneManager = std::make_unique<SceneManager>(*this);
  // The order is fixed: slot 0 is the persistent scene and slot 1 the active one, and AdoptScene
  // replaces slot 1 only.
  scenes.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", "", -1));
  scenes.push_back(std::make_unique<Scene>(*this, "Untitled", "", -1));
  for (auto& s : scenes) s->loaded = true;
  time.realNow = clock->Now();
}

World::~World() {
  // Hooks run by the teardown use the static accessors, which must reach this world even if
  // another one was current.
  MakeCurrent();
  destroying.Invoke();
  // Unload in reverse so the persistent objects (the application object) go last, with every
  // hook still able to reach the world.
  for (size_t i = scenes.size(); i-- > 0;) UnloadScene(*scenes[i]);
  routines.clear();
  sceneManager.reset();
  scenes.clear();
  assets.reset();
  gCurrent = previousCurrent == this ? nullptr : previousCurrent;
}

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

Subscription World::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
  int id = nextHandlerId++;
  phaseHandlers->lists[static_cast<size_t>(phase)].push_back(
      {id, std::make_shared<std::function<void()>>(std::move(handler))});
  // A subscription may outlive the world, so it holds the lists weakly; once they are gone,
  // unsubscribing does nothing.
  std::weak_ptr<PhaseLists> weak = phaseHandlers;
  return Subscription([weak, phase, id] {
    auto lists = weak.lock();
    if (!lists) return;
    auto& list = lists->lists[static_cast<size_t>(phase)];
    // The counter covers runs of every phase, so a handler that removes one from another phase
    // also just marks it with id 0.
    if (lists->running > 0) {
      // Marked only: the running phase walks this list by index.
      for (auto& h : list)
        if (h.id == id) h.id = 0;
      lists->dirty = true;
    } else {
      std::erase_if(list, [id](const PhaseHandler& h) { return h.id == id; });
    }
  });
}

void World::RunPhase(FramePhase phase) {
  // No copy of the list (a frame allocates nothing here): handlers added now wait for the next run,
  // removed ones are skipped and dropped afterwards; each handler is held while it runs.
  auto keep = phaseHandlers;
  auto& list = keep->lists[static_cast<size_t>(phase)];
  ++keep->running;
  const size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    if (list[i].id == 0) continue;
    std::shared_ptr<std::function<void()>> handler = list[i].handler;
    try {
      (*handler)();
    } catch (const std::exception& e) {
      Log::Error("Exception in frame phase {}: {}", static_cast<int>(phase), e.what());
    }
  }
  // Phases can nest. The marked entries are erased when the outermost run ends, because erasing
  // earlier would shift the indexes of a walk still under way.
  if (--keep->running == 0 && keep->dirty) {
    for (auto& l : keep->lists) std::erase_if(l, [](const PhaseHandler& h) { return h.id == 0; });
    keep->dirty = false;
  }
}

// The frame, in order. Each step sees the results of the one before:
//   input poll → pending Start calls → 0..n physics steps (FixedUpdate, simulate and contacts,
//   routines waiting for a step) → UI events → Update → routines (next frame, seconds,
//   conditions) → navigation → animators → LateUpdate → UI layout → render and OnGUI → end-of-frame routines
//   → deferred destroys → pending scene activation (last, so a new scene starts on a clean frame).
void World::Frame() {
  MakeCurrent();
  AdvanceClock();
  RunPhase(FramePhase::Input);
  RunPendingStarts();
  PhysicsSteps();
  RunPhase(FramePhase::UIEvents);
  ForEachUpdating(Behaviour::kUpdate, [](Behaviour& b) { b.Update(); });
  ResumeFrameRoutines();
  RunPhase(FramePhase::Navigation);
  RunPhase(FramePhase::Animators);
  ForEachUpdating(Behaviour::kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
  RunPhase(FramePhase::UILayout);
  RunPhase(FramePhase::Render);
  ForEachUpdating(Behaviour::kOnGUI, [](Behaviour& b) { b.OnGUI(); });
  ++endOfFramePhaseCount;
  ResumeRoutinesWaiting(detail::WaitKind::EndOfFrame, endOfFramePhaseCount);
  FlushDestroys();
  sceneManager->Step();
  CompactRoutines();
}

// A quit request ends the run before the next frame; the current frame still completes.
void World::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested; ++i) Frame();
}

// The predicate is tested before each frame and once after the last, so a condition that already
// holds costs no frame, and one met by the final frame still counts.
bool World::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    Frame();
  }
  return predicate();
}

void World::AdvanceClock() {
  // The first frame reads a stepped clock without advancing it, so it runs with a delta of zero.
  if (auto* stepped = Stepped(); stepped && time.frameCount > 0) stepped->Advance();
  Ticks now = clock->Now();
  // A clock that goes backwards counts as no time passed.
  Ticks delta = time.frameCount == 0 ? 0 : std::max<Ticks>(0, now - time.realNow);
  time.realNow = now;
  // A 2 s stall is cut to the default maximum of 10 000 000 ticks (1/3 s), and a time scale of 0.5
  // then makes the scaled delta 5 000 000. realNow still takes the full jump, so the lost time
  // isn't made up in later frames.
  time.unscaledDelta = std::min(delta, time.maximumDelta);
  time.scaledDelta =
      static_cast<Ticks>(std::llround(static_cast<double>(time.unscaledDelta) * time.timeScale));
  time.unscaledTime += time.unscaledDelta;
  time.physicsAccumulator += time.scaledDelta;
  ++time.frameCount;
}

// Moves game time forward and runs as many fixed steps as the accumulated scaled time covers. At
// scale zero the leftover is thrown away and game time stands still.
void World::PhysicsSteps() {
  if (time.timeScale <= 0) {
    time.physicsAccumulator = 0;
    return;
  }
  // Game time runs with the steps inside the frame, then lands on the frame's time.
  Ticks frameEnd = time.gameTime + time.scaledDelta;
  // With 500 000-tick frames and a 600 000-tick step, the accumulator reads 500 000 (no step),
  // then 1 000 000 (one step, 400 000 left), and so on down to 0: five steps in six frames. With
  // the default settings, the 1/3 s clamp holds a stalled frame to 17 steps at most.
  while (time.physicsAccumulator >= time.fixedDelta && time.fixedDelta > 0) {
    time.physicsAccumulator -= time.fixedDelta;
    time.fixedTime += time.fixedDelta;
    time.gameTime = time.fixedTime;
    // While this is set, Time::DeltaTime returns the fixed step, so code shared by Update and
    // FixedUpdate gets the right delta.
    time.inFixedStep = true;
    ForEachUpdating(Behaviour::kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
    RunPhase(FramePhase::Simulate);
    ++fixedPhaseCount;
    ResumeRoutinesWaiting(detail::WaitKind::FixedStep, fixedPhaseCount);
    time.inFixedStep = false;
  }
  time.gameTime = frameEnd;
}

template <class Call>
void World::ForEachUpdating(uint8_t hookBit, Call call) {
  // By index: behaviours enabled during the walk are appended (and skipped until started),
  // disabled ones leave a null slot.
  for (size_t i = 0; i < updateList.size(); ++i) {
    Behaviour* b = updateList[i];
    if (!b || !(b->hooks & hookBit) || !b->started) continue;
    try {
      call(*b);
    } catch (const std::exception& e) {
      Log::Error("Exception in {} hook of '{}': {}", hookBit == Behaviour::kUpdate ? "Update" : "frame",
                 b->Name(), e.what());
    } catch (...) {
      Log::Error("Unknown exception in a frame hook of '{}'", b->Name());
    }
  }
  if (updateListDirty) CompactUpdateList();
}

// Closes the gaps and rewrites each moved behaviour's slot: {A, null, C} becomes {A, C} and C's
// slot goes from 2 to 1. DisableBehaviour relies on the slot matching the position.
void World::CompactUpdateList() {
  size_t out = 0;
  for (size_t i = 0; i < updateList.size(); ++i) {
    if (!updateList[i]) continue;
    updateList[out] = updateList[i];
    updateList[out]->updateSlot = static_cast<int32_t>(out);
    ++out;
  }
  updateList.resize(out);
  updateListDirty = false;
}

// Keeps a throwing hook from stopping the frame or an unfinished teardown: the exception is logged
// and turned into a false result.
bool World::Guard(Component& component, const char* hookName, const std::function<void()>& hook) {
  try {
    hook();
    return true;
  } catch (const std::exception& e) {
    Log::Error("Exception in {} of '{}': {}", hookName, component.Name(), e.what());
  } catch (...) {
    Log::Error("Unknown exception in {} of '{}'", hookName, component.Name());
  }
  return false;
}

void World::RunPendingStarts() {
  // Start may add components whose Start then runs in the same pass.
  for (int round = 0; round < 64 && !pendingStarts.empty(); ++round) {
    // Moved out because Start may enable more behaviours, which then append to pendingStarts and
    // run in the next round. After 64 rounds the rest waits for the next frame.
    auto batch = std::move(pendingStarts);
    pendingStarts.clear();
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      // Cleared before the checks, so a behaviour disabled while it waited is queued again when it
      // is next enabled.
      b->startQueued = false;
      if (b->started || !b->IsActiveAndEnabled()) continue;
      // Set before the call, so a Start that throws isn't tried again.
      b->started = true;
      Guard(*b, "Start", [b] { b->Start(); });
    }
  }
}

void World::OnActivated(GameObject& object) {
  // Index walk: Awake may add components.
  for (size_t i = 0; i < object.components.size(); ++i) {
    // An Awake or OnEnable may deactivate the object; its remaining components then wait for the
    // next activation.
    if (!object.activeInHierarchy) return;
    OnComponentAttached(*object.components[i]);
  }
}

// Awake runs once per component, even for a disabled behaviour, while OnEnable also needs the
// behaviour to be enabled. The flag is set first, so an Awake that leads back here doesn't run
// twice.
void World::OnComponentAttached(Component& c) {
  GameObject& owner = c.gameObject();
  if (!c.awake) {
    c.awake = true;
    Guard(c, "Awake", [&c] { c.Awake(); });
    componentAdded.Invoke(c);
  }
  // Checked after Awake, which may have deactivated the owner.
  if (!owner.activeInHierarchy) return;
  if (auto* b = c.AsBehaviour(); b && b->enabled) EnableBehaviour(*b);
}

void World::OnDeactivated(GameObject& object) {
  for (size_t i = 0; i < object.components.size(); ++i)
    if (auto* b = object.components[i]->AsBehaviour()) {
      DisableBehaviour(*b);
      // Routines stop when the object is deactivated. Disabling just the behaviour goes through
      // OnBehaviourEnabledChanged, which leaves them running.
      StopRoutinesOf(*b);
    }
}

void World::OnBehaviourEnabledChanged(Behaviour& b) {
  if (!b.gameObject().activeInHierarchy) return;
  if (b.enabled)
    EnableBehaviour(b);
  else
    DisableBehaviour(b);
}

// The flag pairs each OnEnable with one OnDisable. List slot and start request are in place before
// OnEnable runs, so the hook may disable the behaviour again at once. Start itself waits for
// RunPendingStarts, and the frame walks skip the behaviour until then.
void World::EnableBehaviour(Behaviour& b) {
  if (b.enabledHooksRan) return;
  b.enabledHooksRan = true;
  b.updateSlot = static_cast<int32_t>(updateList.size());
  updateList.push_back(&b);
  if (!b.started && !b.startQueued) {
    b.startQueued = true;
    pendingStarts.emplace_back(&b);
  }
  Guard(b, "OnEnable", [&b] { b.OnEnable(); });
}

void World::DisableBehaviour(Behaviour& b) {
  if (!b.enabledHooksRan) return;
  b.enabledHooksRan = false;
  // The slot is nulled rather than erased, since a walk may be in progress; CompactUpdateList
  // removes it later.
  if (b.updateSlot >= 0 && static_cast<size_t>(b.updateSlot) < updateList.size() &&
      updateList[static_cast<size_t>(b.updateSlot)] == &b) {
    updateList[static_cast<size_t>(b.updateSlot)] = nullptr;
    updateListDirty = true;
  }
  b.updateSlot = -1;
  Guard(b, "OnDisable", [&b] { b.OnDisable(); });
}

void World::ForEachActiveBehaviour(const std::function<void(Behaviour&)>& call) {
  // Works on a snapshot, because a call may enable, disable or destroy behaviours. Ones that died
  // or were disabled meanwhile are skipped, and ones enabled meanwhile aren't called.
  std::vector<Ref<Behaviour>> targets;
  for (Behaviour* b : updateList)
    if (b) targets.emplace_back(b);
  for (auto& ref : targets)
    if (Behaviour* b = ref.get(); b && b->enabledHooksRan) call(*b);
}

void World::SendApplicationPause(bool paused) {
  ForEachActiveBehaviour(
      [&](Behaviour& b) { Guard(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); }); });
}

void World::SendApplicationFocus(bool focused) {
  ForEachActiveBehaviour(
      [&](Behaviour& b) { Guard(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); }); });
}

void World::SendApplicationQuit() {
  ForEachActiveBehaviour(
      [&](Behaviour& b) { Guard(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

// ---- Scenes

Scene& World::ActiveScene() { return *scenes[1]; }
Scene& World::PersistentScene() { return *scenes[0]; }

std::vector<Scene*> World::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : scenes)
    if (s->IsLoaded()) out.push_back(s.get());
  return out;
}

void World::UnloadScene(Scene& scene) {
  // Last root first, so later objects (which may depend on earlier ones) go first.
  while (!scene.roots.empty()) DestroyGameObjectNow(*scene.roots.back());
  scene.loaded = false;
}

// The old scene is emptied while it still sits in the active slot, so its OnDisable and OnDestroy
// hooks see it as the active scene.
void World::AdoptScene(std::unique_ptr<Scene> scene) {
  Scene& old = ActiveScene();
  UnloadScene(old);
  sceneManager->sceneUnloaded.Invoke(old);
  // The old scene object is deleted here, so the unloaded event has to fire before this.
  scenes[1] = std::move(scene);
  Scene& now = *scenes[1];
  now.loaded = true;
  // Activating one root may destroy another, so the list is copied as references and each is
  // checked before use.
  std::vector<Ref<GameObject>> roots;
  for (auto& r : now.roots) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (GameObject* g = r.get()) g->RefreshActive();
}

void World::DontDestroyOnLoad(Object* object) {
  GameObject* g = dynamic_cast<GameObject*>(object);
  if (auto* c = dynamic_cast<Component*>(object)) g = &c->gameObject();
  if (!g || !g->GetScene() || g->GetWorld() != this) return;
  // The whole tree moves, since only roots can change scene lists: a call on a child or its
  // component keeps the root and all its other descendants too.
  GameObject& root = g->transform().Root().gameObject();
  Scene* from = root.GetScene();
  if (from == &PersistentScene()) return;
  auto owned = from->ReleaseRoot(&root);
  if (!owned) return;
  PersistentScene().AddRoot(std::move(owned));
  // Only the scene pointers change here; no activation hooks are called for the move.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* n = stack.back();
    stack.pop_back();
    n->scene = &PersistentScene();
    for (auto& child : n->transform().children) stack.push_back(child.get());
  }
}

void World::MoveToScene(GameObject& root, Scene& scene) {
  if (root.ParentObject()) {
    Log::Error("MoveToScene: '{}' is not a root object", root.Name());
    return;
  }
  Scene* from = root.GetScene();
  if (!from || from == &scene || &scene.GetWorld() != this) return;
  auto owned = from->ReleaseRoot(&root);
  if (!owned) return;
  SetSceneTree(root, &scene);
  scene.AddRoot(std::move(owned));
  root.RefreshActive();
}

// ---- Destroy

void World::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (dynamic_cast<Asset*>(object)) {
    Log::Warning("Destroying assets is not permitted ('{}')", object->Name());
    return;
  }
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Can't destroy the Transform of '{}'; destroy the object instead", object->Name());
    return;
  }
  // Without a delay the object is marked at once but stays alive until FlushDestroys near the end
  // of the frame.
  if (delaySeconds <= 0) object->destroyPending = true;
  // The delay counts in scaled game time: 0.5 s is due 15 000 000 ticks from now, and a time scale
  // of zero holds it back.
  destroyQueue.push_back({Ref<Object>(object), time.gameTime + SecondsToTicks(std::max(0.0f, delaySeconds))});
}

void World::DestroyImmediate(Object* object) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Can't destroy the Transform of '{}'", object->Name());
    return;
  }
  DestroyNow(object);
}

void World::FlushDestroys() {
  // OnDestroy may destroy more objects; those due now go in the same flush.
  for (int round = 0; round < 64; ++round) {
    // The queue is split before any hook runs, because OnDestroy may append to it. An object
    // queued twice is deleted by its first entry, and the second finds a null reference.
    std::vector<Ref<Object>> due;
    std::vector<PendingDestroy> later;
    for (auto& p : destroyQueue) {
      if (!p.target) continue;
      if (p.at <= time.gameTime)
        due.push_back(p.target);
      else
        later.push_back(p);
    }
    destroyQueue = std::move(later);
    if (due.empty()) return;
    for (auto& ref : due)
      if (Object* o = ref.get()) DestroyNow(o);
  }
}

void World::DestroyNow(Object* object) {
  if (auto* g = dynamic_cast<GameObject*>(object))
    DestroyGameObjectNow(*g);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponentNow(*c);
}

void World::DestroyGameObjectNow(GameObject& object) {
  // An OnDestroy hook may destroy the same object again; the flag ends that inner call.
  if (object.destroying) return;
  // The list grows as it is walked, level by level, so parents come before their children and get
  // OnDestroy first.
  std::vector<GameObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroying = true;
    subtree[i]->destroyPending = true;
    for (auto& child : subtree[i]->transform().children) subtree.push_back(child.get());
  }
  Ref<GameObject> self(&object);
  // Disable before destroy: the whole subtree is deactivated first.
  object.RefreshActive();
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components.size(); ++i) {
      Component& c = *g->components[i];
      if (auto* b = c.AsBehaviour()) StopRoutinesOf(*b);
      // A component that was never awake, such as one on an object that was never active, gets no
      // OnDestroy.
      if (c.awake) {
        Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
        componentRemoved.Invoke(c);
      }
    }
  // A hook may have led to the object's deletion, so the reference is tested before the object is
  // touched again.
  if (!self) return;
  if (GameObject* parent = object.ParentObject())
    parent->transform().ReleaseChild(&object);
  else if (Scene* scene = object.GetScene())
    scene->ReleaseRoot(&object);
  // The unique_ptr returned above dies here, deleting the subtree. Objects without a scene or
  // parent (templates) are owned elsewhere and only marked.
}

void World::DestroyComponentNow(Component& c) {
  GameObject& owner = c.gameObject();
  // An object can't exist without its transform, so a request to remove it is ignored.
  if (&c == &owner.transform()) return;
  if (auto* b = c.AsBehaviour()) {
    DisableBehaviour(*b);
    StopRoutinesOf(*b);
  }
  if (c.awake) {
    Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
    componentRemoved.Invoke(c);
  }
  auto& list = owner.components;
  // The position is looked up after the hooks, which may have added or removed components.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  owner.ForgetLookups();
  if (it != list.end()) list.erase(it);
  // A destructor run by the erase may have looked this object up again.
  owner.ForgetLookups();
}

// ---- Instantiate

struct World::CloneState : CloneContext {
  // Leads from each original to its copy, so references inside the tree can be pointed at the
  // copies. For something outside the tree, Map returns null.
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  Object* Map(const Object* source) const override {
    auto it = map.find(source);
    return it == map.end() ? nullptr : it->second;
  }
};

std::unique_ptr<GameObject> World::CloneNode(const GameObject& src, CloneState& state) {
  auto copy = GameObject::CreateDetached(src.Name());
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->isStatic = src.isStatic;
  copy->activeSelf = src.activeSelf;
  const Transform& st = src.transform();
  copy->transform().SetLocalPose(st.LocalPosition(), st.LocalRotation(), st.LocalScale());
  state.map[&src] = copy.get();
  state.map[&st] = &copy->transform();
  state.pairs.emplace_back(&st, &copy->transform());
  auto& registry = TypeRegistry::Instance();
  // Starts at 1 because the transform comes first and the new object already has its own, whose
  // pose was set above.
  for (size_t i = 1; i < src.components.size(); ++i) {
    const Component& c = *src.components[i];
    const TypeInfo* info = registry.Find(c);
    if (!info || !info->create) {
      Log::Error("Instantiate: component '{}' of '{}' cannot be cloned", info ? info->name : typeid(c).name(),
                 src.Name());
      continue;
    }
    auto* component = static_cast<Component*>(info->create().release());
    if (auto* b = component->AsBehaviour()) b->enabled = static_cast<const Behaviour&>(c).enabled;
    state.map[&c] = component;
    state.pairs.emplace_back(&c, component);
    component->owner = copy.get();
    copy->ForgetLookups();
    // Added straight to the list without OnComponentAttached, so no Awake runs while the tree is
    // still being built.
    copy->components.emplace_back(component);
  }
  for (auto& child : st.children) copy->transform().AdoptChild(CloneNode(*child, state), -1);
  return copy;
}

void World::SetSceneTree(GameObject& g, Scene* scene) {
  g.scene = scene;
  for (auto& child : g.transform().children) SetSceneTree(*child, scene);
}

// Works in three passes: build every object, copy the fields, then call OnCloned. A component on
// the root may refer to one on a child, whose copy exists only after the first pass, and OnCloned
// may read fields anywhere in the new tree.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& original) {
  CloneState state;
  auto copy = CloneNode(original, state);
  auto& registry = TypeRegistry::Instance();
  for (auto& [src, dst] : state.pairs) {
    const TypeInfo* info = registry.Find(*src);
    if (info && info->copyFields) info->copyFields(*dst, *src, state);
  }
  for (auto& [src, dst] : state.pairs) {
    Component* d = dst;
    const Component* from = src;
    Guard(*d, "OnCloned", [d, from] { d->OnCloned(*from); });
  }
  return copy;
}

GameObject* World::Place(const GameObject& original, Transform* parent, bool worldPositionStays,
                         const Vector3* position, const Quaternion* rotation) {
  Scene* scene = parent ? parent->gameObject().GetScene() : &ActiveScene();
  if (!scene) {
    Log::Error("Instantiate under '{}', which belongs to no scene", parent->Name());
    return nullptr;
  }
  // Read from the original, because the detached copy has just the local pose and no parent to
  // complete it.
  Vector3 worldPosition = original.transform().Position();
  Quaternion worldRotation = original.transform().Rotation();
  auto copy = CloneTree(original);
  GameObject* raw = copy.get();
  raw->name += "(Clone)";
  SetSceneTree(*copy, scene);
  Transform& t = raw->transform();
  if (!parent) {
    // A root clone takes the original's world pose.
    t.SetLocalPose(worldPosition, worldRotation, original.transform().LossyScale());
    scene->AddRoot(std::move(copy));
  } else {
    parent->AdoptChild(std::move(copy), -1);
    if (worldPositionStays) {
      t.SetPosition(worldPosition);
      t.SetRotation(worldRotation);
    }
    // AdoptChild doesn't touch the cached pose, so it is dropped here even when the local pose is
    // kept.
    t.Invalidate();
  }
  // Applied after parenting, so the values given are world values and are converted into the
  // parent's space.
  if (rotation) t.SetRotation(*rotation);
  if (position) t.SetPosition(*position);
  // Hooks last, so Awake sees the final pose and parent. A root clone and one placed at a given
  // position are where they were put in the world.
  raw->NotifyParentChanged(!parent || worldPositionStays || position);
  raw->RefreshActive();
  return raw;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  return Place(original, parent, worldPositionStays, nullptr, nullptr);
}

// Passes false for keeping the world pose, since both position and rotation are replaced; under a
// parent, the clone keeps the original's local scale.
GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  return Place(original, parent, false, &position, &rotation);
}

}  // namespace engine
