#pragma once
// Single-mode scene loads. A load reads and builds the new scene over the following frames, so
// errors surface while the old scene still runs; with activation held back it waits at 0.9, and
// activation (old scene out, new scene in, every Awake and OnEnable) happens at the end of a frame.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

class Scene;
class World;

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // The current world's manager.
  static SceneManager& Instance();

  // Scene names in build order, from Settings/Scenes.json (falls back to the files in Scenes/).
  const std::vector<std::string>& BuildScenes() const { return buildScenes; }
  void SetBuildScenes(std::vector<std::string> names) { buildScenes = std::move(names); }
  int BuildIndexOf(std::string_view name) const;

  AsyncOperation LoadSceneAsync(std::string_view name);
  AsyncOperation LoadSceneAsync(int buildIndex);
  // Same as the async form, activated at the end of this frame (the familiar model's behaviour).
  AsyncOperation LoadScene(std::string_view name) { return LoadSceneAsync(name); }
  // Loads and activates at once, outside the frame (start-up and tests). Returns false on error.
  bool LoadSceneNow(std::string_view name);

  Scene& GetActiveScene();
  bool IsLoading() const { return !loads.empty(); }

  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // Frame point: advances loads; called by the world at the end of each frame.
  void Step();

 private:
  struct Load;
  bool Advance(Load& load);
  void Fail(Load& load, const std::string& error);
  void Activate(Load& load);
  std::filesystem::path FileOf(std::string_view name) const;

  World& world;
  std::vector<std::string> buildScenes;
  std::vector<std::unique_ptr<Load>> loads;
};

}  // namespace engine
