// Scene changes of the application object: the menu load, and a level reached through the loading
// scene while the level's own scene loads with its activation held back until ActivateScene.
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/App.h"
#include "game/core/MenuStartup.h"

namespace OVFramework::Framework {

void App::GoToMenu(UI::UIScreenType screen) {
  if (App* app = Instance()) app->GoToMenuInternal(screen);
}

void App::LoadingLevel() {
  if (App* app = Instance()) app->LoadingGameIntenal();
  SaveGame();
}

void App::ActivateScene() {
  App* app = Instance();
  if (!app) return;
  app->_appState = AppState::Level;
  if (app->asyncOperation) {
    app->asyncOperation->SetAllowSceneActivation(true);
    app->asyncOperation.reset();
  }
}

bool App::SceneLoadPending() const { return loading || asyncOperation.has_value(); }

// The engine runs loads one after another, so a second load behind a held one would never start,
// and the held one could no longer be activated: a request during a load is refused instead.
bool App::RefuseLoad(const char* request) const {
  if (!SceneLoadPending()) return false;
  engine::Log::Warning("{} ignored: a scene load is still running", request);
  return true;
}

void App::GoToMenuInternal(UI::UIScreenType screen) {
  if (RefuseLoad("GoToMenu")) return;
  loading = true;
  StartRoutine(MenuLoad(screen));
}

void App::LoadingGameIntenal() {
  if (RefuseLoad("LoadingLevel")) return;
  loading = true;
  StartRoutine(LevelLoad());
}

engine::Routine App::MenuLoad(UI::UIScreenType screen) {
  _appState = AppState::Menus;
  UI::MenuStartup::SetStartupScreen(screen);
  bool ok = co_await LoadSceneRoutine(_menuScene, true, AppState::Menus);
  loading = false;
  if (ok) MenuLoaded()();
}

engine::Routine App::LevelLoad() {
  engine::AsyncOperation loadingScene = engine::SceneManager::Instance().LoadSceneAsync(_loadingScene);
  co_await loadingScene;
  if (loadingScene.Failed()) {
    loading = false;
    ReturnToMenus(_loadingScene);
    co_return;
  }
  RegionData* region = _userData.Regions().Selected();
  if (!region || region->SceneName().empty()) {
    loading = false;
    engine::Log::Error("No level scene: the profile has no selected region with a scene");
    ReturnToMenus({});
    co_return;
  }
  StartRoutine(LevelSceneLoad(region->SceneName()));
}

engine::Routine App::LevelSceneLoad(std::string sceneName) {
  bool ok = co_await LoadSceneRoutine(sceneName, false, AppState::Level);
  loading = false;
  if (!ok) ReturnToMenus(sceneName);
}

engine::RoutineT<bool> App::LoadSceneRoutine(std::string sceneName, bool activateNow, AppState target) {
  engine::AsyncOperation operation = engine::SceneManager::Instance().LoadSceneAsync(sceneName);
  operation.SetAllowSceneActivation(false);
  asyncOperation = operation;
  while (!operation.IsDone() && operation.Progress() < 0.9f) {
    Progress()(operation.Progress());
    co_await engine::Wait::NextFrame();
  }
  if (operation.Failed()) {
    if (asyncOperation && asyncOperation->SameAs(operation)) asyncOperation.reset();
    co_return false;
  }
  Progress()(1.0f);
  if (activateNow) {
    _appState = target;
    operation.SetAllowSceneActivation(true);
    asyncOperation.reset();
  }
  engine::Log::Info("{}", Core::EnumName(target));
  if (target == AppState::Level) LevelLoaded()();
  co_return true;
}

void App::ReturnToMenus(const std::string& failedScene) {
  if (!failedScene.empty() && failedScene == _menuScene) {
    engine::Log::Error("The menu scene '{}' failed to load", failedScene);
    return;
  }
  engine::Log::Error("Scene '{}' failed to load; back to the menus", failedScene);
  GoToMenuInternal(UI::UIScreenType::Home);
}

}  // namespace OVFramework::Framework
