/*
 * Loads scenes from JSON files in stages and hands the finished ones to the world. LoadSceneAsync
 * queues a load, and each Step advances only the front one: read and parse, build the objects,
 * then activate once allowed. LoadSceneNow drives the same stages in a loop without using the
 * queue. Errors end a load through Fail, which marks its operation done with an error text.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/ObjectJson.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

struct SceneManager::Load {
  std::string name;
  int buildIndex = -1;
  AsyncOperation op;
  int stage = 0;  // 0 read, 1 build, 2 wait for activation
  json document;
  std::unique_ptr<Scene> scene;
};

// The build order comes from Settings/Scenes.json when it is a valid array of strings, even an
// empty one. A missing or rejected file falls back to the asset names under "Scenes/".
SceneManager::SceneManager(World& world) : world(world) {
  const fs::path& root = world.Assets().Root();
  if (root.empty()) return;
  fs::path list = root / "Settings" / "Scenes.json";
  std::error_code ec;
  if (fs::exists(list, ec)) {
    std::ifstream in(list);
    // Parsing without exceptions gives a discarded value for bad JSON, which fails the array test
    // below and is logged.
    json j = json::parse(in, nullptr, false);
    if (j.is_array() && std::all_of(j.begin(), j.end(), [](const json& x) { return x.is_string(); })) {
      for (auto& n : j) buildScenes.push_back(n.get<std::string>());
      return;
    }
    Log::Error("'{}' must be an array of scene names", list.string());
  }
  // Cuts the 7 characters of "Scenes/", so "Scenes/Main" becomes "Main".
  for (auto& name : world.Assets().Names("Scenes/")) buildScenes.push_back(name.substr(7));
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() { return World::Current()->Scenes(); }

// Returns -1 for a scene outside the build list; it can still be loaded by name, since FileOf
// doesn't consult the list.
int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildScenes.size(); ++i)
    if (buildScenes[i] == name) return static_cast<int>(i);
  return -1;
}

Scene& SceneManager::GetActiveScene() { return world.ActiveScene(); }

fs::path SceneManager::FileOf(std::string_view name) const {
  for (auto& f : world.Assets().Files("Scenes/" + std::string(name)))
    if (f.extension() == ".scene") return f;
  return {};
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
  auto load = std::make_unique<Load>();
  load->name = std::string(name);
  load->buildIndex = BuildIndexOf(name);
  AsyncOperation op = load->op;
  loads.push_back(std::move(load));
  return op;
}

// An index out of range never enters the queue: its operation is already failed when returned.
AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes.size())) {
    auto load = std::make_unique<Load>();
    load->name = "#" + std::to_string(buildIndex);
    AsyncOperation op = load->op;
    Fail(*load, "no scene at build index " + std::to_string(buildIndex));
    return op;
  }
  return LoadSceneAsync(buildScenes[static_cast<size_t>(buildIndex)]);
}

void SceneManager::Fail(Load& load, const std::string& error) {
  auto& s = load.op.Internal();
  s.error = "Scene '" + load.name + "' couldn't be loaded: " + error;
  Log::Error("{}", s.error);
  // Error and done flag are set before the callbacks run, so handlers see the final state.
  s.isDone = true;
  s.completed.Invoke();
}

// One stage per frame, so a loading screen sees progress; the old scene runs meanwhile.
bool SceneManager::Advance(Load& load) {
  // True means the load needs another step; false means it is over, whether failed or activated.
  // Success takes at least three steps, with progress 0.45, 0.9 and 1.0.
  auto& s = load.op.Internal();
  if (load.stage == 0) {
    fs::path file = FileOf(load.name);
    if (file.empty()) return Fail(load, "no such scene in Scenes/"), false;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    try {
      load.document = json::parse(text.str());
    } catch (const json::exception& e) {  // parse errors, and numbers out of range (1e400)
      return Fail(load, file.string() + ": invalid JSON: " + e.what()), false;
    }
    if (!load.document.is_object() || !load.document.contains("objects"))
      return Fail(load, file.string() + ": expected an object with \"objects\""), false;
    // Unknown top-level keys are rejected, so a misspelt one fails the load instead of being
    // ignored.
    for (auto& [key, value] : load.document.items())
      if (key != "objects") return Fail(load, file.string() + ": unknown key '" + key + "'"), false;
    load.stage = 1;
    s.progress = 0.45f;
    return true;
  }
  if (load.stage == 1) {
    fs::path file = FileOf(load.name);
    load.scene = std::make_unique<Scene>(world, load.name, file.string(), load.buildIndex);
    LoadContext ctx(&world.Assets(), file.string());
    ctx.layers = &world.Layers();
    if (!ObjectJson::BuildScene(load.document["objects"], *load.scene, world, ctx)) {
      std::string all;
      for (auto& e : ctx.errors) all += (all.empty() ? "" : "\n  ") + e;
      // The partly built scene is destroyed before Fail runs the completion callbacks.
      load.scene.reset();
      return Fail(load, all), false;
    }
    load.document = json();
    load.stage = 2;
    s.progress = 0.9f;
    return true;
  }
  // A load held back here stays at the front of the queue, so those behind it wait too.
  if (!s.allowSceneActivation) return true;
  Activate(load);
  return false;
}

void SceneManager::Activate(Load& load) {
  auto& s = load.op.Internal();
  // Taken before the move empties `load.scene`; the sceneLoaded handlers still need the scene.
  // They run after the world has adopted it and before the operation's own callbacks.
  Scene* scene = load.scene.get();
  world.AdoptScene(std::move(load.scene));
  s.progress = 1.0f;
  s.isDone = true;
  sceneLoaded.Invoke(*scene);
  s.completed.Invoke();
}

void SceneManager::Step() {
  // Loads run one after another, in the order they were asked for.
  if (loads.empty()) return;
  // The reference is to the Load itself, not to its slot in the list, so a callback may queue
  // further scenes during Advance. These go to the back, and erasing the front still removes this
  // load.
  Load& load = *loads.front();
  if (!Advance(load)) loads.erase(loads.begin());
}

bool SceneManager::LoadSceneNow(std::string_view name) {
  Load load;
  load.name = std::string(name);
  load.buildIndex = BuildIndexOf(name);
  while (!load.op.IsDone()) {
    // Without permission the last stage would keep returning true and this loop would not end.
    load.op.SetAllowSceneActivation(true);
    if (!Advance(load)) break;
  }
  return !load.op.Failed();
}

}  // namespace engine
