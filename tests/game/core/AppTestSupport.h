#pragma once
// A whole application run over the shipped assets: a private data folder and key/value store, a
// stepped world with a null audio device, the game's types registered, and a scripted fake of the
// backend calls. Runs follow each other in one process, so every run resets the run-wide statics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/core/App.h"
#include "game/core/CoreTypes.h"
#include "game/core/CustomPrefs.h"
#include "game/core/IAppBackend.h"
#include "game/core/Music.h"
#include "game/core/SaveDocument.h"
#include "game/model/ModelTypes.h"
#include "game/services/ServiceTypes.h"
#include "tests/game/core/CoreTestSupport.h"

namespace OVFramework::Core::test {

using Framework::App;
using Framework::AppState;
using Framework::IAppBackend;

// The backend calls of the start-up, answered at once (or held until Release) from in-memory data.
class FakeAppBackend : public IAppBackend {
 public:
  bool loginOk = true;
  std::string loginError = "CouldNotConnect";
  std::string playfabId = "PF-PLAYER-7";
  std::int64_t dataVersion = 0;                       // the client's remembered backend version
  std::optional<Dictionary> userData = Dictionary{};  // none: the call fails
  std::string userDataError = "ServiceUnavailable";
  std::optional<Dictionary> profile = Dictionary{{"AvatarUrl", "2"}, {"DisplayName", "Backend Name"}};
  bool updateOk = true;
  std::int64_t nextVersion = 9;  // returned by a successful update
  bool hold = false;

  std::vector<std::string> calls;  // in order: "Login", "GetUserData", "GetPlayerProfile", "UpdateUserData"
  std::vector<std::string> loginIds;
  std::map<std::string, std::string> written;
  std::vector<std::function<void()>> held;

  void Login(const std::string& customId, ResultCallback cb) override {
    calls.push_back("Login");
    loginIds.push_back(customId);
    Answer([this, cb] { cb(loginOk, loginOk ? "" : loginError); });
  }
  std::string PlayfabId() const override { return playfabId; }
  std::int64_t DataVerion() override { return dataVersion; }
  void ClientGetUserData(const std::string&, DictionaryCallback cb) override {
    calls.push_back("GetUserData");
    Answer([this, cb] { cb(userData.has_value(), userData ? "" : userDataError, userData); });
  }
  void ClientGetPlayerProfile(DictionaryCallback cb) override {
    calls.push_back("GetPlayerProfile");
    Answer([this, cb] { cb(profile.has_value(), profile ? "" : "NotAuthenticated", profile); });
  }
  void ClientUpdateUserData(const std::string& key, const std::string& value,
                            DataVersionCallback cb) override {
    calls.push_back("UpdateUserData");
    Answer([this, cb, key, value] {
      if (!updateOk) return cb(false, "DataUpdateRateExceeded", 0);
      written[key] = value;
      dataVersion = nextVersion;
      cb(true, "", nextVersion);
    });
  }
  void Release() {
    auto pending = std::move(held);
    held.clear();
    for (auto& call : pending) call();
  }

 private:
  void Answer(std::function<void()> call) {
    if (hold)
      held.push_back(std::move(call));
    else
      call();
  }
};

inline void RegisterGameTypes() {
  // The shipped scenes and catalogue name every area's types (services, gameplay templates).
  static const bool done = [] {
    app::RegisterAllTypes();
    return true;
  }();
  (void)done;
}

// One installation: a data folder (save file, key/value store) and a machine id that outlive several runs.
class Install {
 public:
  Install() {
    std::ofstream(folder / "machine-id") << "0123456789abcdef0123456789abcdef\n";
    engine::Device::SetMachineIdFiles({folder / "machine-id"});
  }
  ~Install() { engine::Device::SetMachineIdFiles({}); }
  TempFolder folder;
  std::filesystem::path Data() const { return folder.Path() / "data"; }
  std::filesystem::path SaveFile() const { return Data() / "savegame.bin"; }
};

// One run: from the splash scene, or with the application object made at once.
class AppRun {
 public:
  explicit AppRun(Install& device,
                  std::shared_ptr<FakeAppBackend> backend = std::make_shared<FakeAppBackend>(),
                  std::vector<std::filesystem::path> extraAssets = {})
      : backend(std::move(backend)) {
    engine::Log::SetConsole(false);
    RegisterGameTypes();
    engine::DataFolder::SetOverride(device.Data());
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(device.Data() / "prefs.json"));
    CustomPrefs::Clear();
    App::ResetRunState();
    App::SetWaitForWrites(true);  // a step's write is on disk when the step returns
    App::SetBackend(this->backend);
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    options.extraAssets = std::move(extraAssets);
    world = std::make_unique<engine::World>(std::move(options));
    audio = std::make_unique<engine::AudioSystem>(*world);
  }
  ~AppRun() {
    audio.reset();
    world.reset();
    App::SetBackend(nullptr);
    App::ResetRunState();
    CustomPrefs::Clear();
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
  }

  // Loads the first scene and lets the splash run until the menus are up (or the frames run out).
  bool StartFromSplash(int maxFrames = 600) {
    if (!world->Scenes().LoadSceneNow("Splash")) return false;
    return world->RunUntil([this] { return InMenus(); }, maxFrames);
  }
  // The application object from its resource, as the splash makes it, without the splash wait.
  App* CreateApp() {
    Core::AutoLoadSingleton<App>::Create();
    return App::Instance();
  }
  bool InMenus() {
    return App::IsVaild() && App::State() == AppState::Menus &&
           world->Scenes().GetActiveScene().Name() == "Menu" && !world->Scenes().IsLoading();
  }
  std::string ActiveScene() { return world->Scenes().GetActiveScene().Name(); }
  // Frames until the next physics step has run (and its writes are done).
  void Step(int frames = 3) { world->RunFrames(frames); }

  std::shared_ptr<FakeAppBackend> backend;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::AudioSystem> audio;
};

// The first scene without the services' objects, for tests of the splash's own waits (an app-open
// ad at the splash or a manifest arriving would change the timings they check). The services move
// themselves to the persistent scene as they wake.
inline bool LoadSplashWithoutServices(engine::World& world) {
  if (!world.Scenes().LoadSceneNow("Splash")) return false;
  for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      const std::string& name = root->Name();
      if (name.rfind("OVFramework.Services", 0) == 0 || name == "AppOpenAdManager" ||
          name == "CrashReportingInit")
        world.DestroyImmediate(root);
    }
  return true;
}

}  // namespace OVFramework::Core::test
