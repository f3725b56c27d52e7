#pragma once
// One installation of the game (a data folder and a machine id outliving runs) and one headless run
// of the whole start in a World over the shipped assets, as the executable does it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/Registry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/core/App.h"
#include "game/core/CustomPrefs.h"

namespace e2e {

using OVFramework::Framework::App;
using OVFramework::Framework::AppState;

class Installation {
 public:
  Installation() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root = pattern;
    std::ofstream(root / "machine-id") << "fedcba9876543210fedcba9876543210\n";
  }
  ~Installation() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path Data() const { return root / "data"; }
  std::filesystem::path root;
};

class GameRun {
 public:
  explicit GameRun(const Installation& install,
                   std::shared_ptr<OVFramework::Framework::IAppBackend> backend = {}) {
    engine::Log::SetConsole(false);
    engine::MainThreadDispatcher::MarkMainThread();
    engine::Device::SetMachineIdFiles({install.root / "machine-id"});
    engine::DataFolder::SetOverride(install.Data());
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(install.Data() / "prefs.json"));
    OVFramework::Core::CustomPrefs::Clear();
    App::ResetRunState();
    App::SetWaitForWrites(true);  // a step's write is on disk when the step returns
    if (backend) App::SetBackend(std::move(backend));
    app::RegisterAllTypes();
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    world = std::make_unique<engine::World>(std::move(options));
    drain = world->AddPhaseHandler(engine::FramePhase::Input,
                                   [] { engine::MainThreadDispatcher::Default().Drain(); });
    audio = std::make_unique<engine::AudioSystem>(*world);
  }
  ~GameRun() {
    audio.reset();
    drain.Reset();
    world.reset();
    App::ResetRunState();
    OVFramework::Core::CustomPrefs::Clear();
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
    engine::Device::SetMachineIdFiles({});
  }

  bool InMenus() {
    return App::IsVaild() && App::State() == AppState::Menus &&
           world->Scenes().GetActiveScene().Name() == "Menu" && !world->Scenes().IsLoading();
  }
  // From the first build scene until the menus are up; the frame count, or -1.
  int Start(int maxFrames = 600) {
    if (!world->Scenes().LoadSceneNow(world->Scenes().BuildScenes().front())) return -1;
    for (int frame = 1; frame <= maxFrames; ++frame) {
      world->Frame();
      if (InMenus()) return frame;
    }
    return -1;
  }
  // Frames, with the backend's answers, until the predicate holds (at most 10 s of wall time).
  bool FramesUntil(const std::function<bool()>& done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      world->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::unique_ptr<engine::World> world;
  engine::Subscription drain;
  std::unique_ptr<engine::AudioSystem> audio;
};

}  // namespace e2e
