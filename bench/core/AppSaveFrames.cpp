// Whole-run figure: the frame time of a headless run in which every physics step asks for a save
// (the application object over the shipped assets, the save file and key/value store on disk in a
// temporary folder, every frame marking a change). Prints the frame-time distribution and how many
// frames went over the 16.7 ms budget of 60 fps.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Registry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/World.h"
#include "game/core/App.h"

using OVFramework::Framework::App;

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 3000;
  engine::Log::SetConsole(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  std::filesystem::path folder = pattern;
  engine::DataFolder::SetOverride(folder);
  engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(folder / "prefs.json"));
  app::RegisterAllTypes();

  std::vector<double> times;
  long long writes = 0;
  std::uintmax_t fileSize = 0;
  {
    engine::WorldOptions options;
    options.assets = VARDOSK_SOURCE_DIR "/assets";
    engine::World world(std::move(options));
    engine::AudioSystem audio(world);
    OVFramework::Core::AutoLoadSingleton<App>::Create();
    if (!App::Instance()) return 1;
    times.reserve(static_cast<size_t>(frames));
    std::int64_t startVersion = App::DataVersion();
    for (int i = 0; i < frames; ++i) {
      App::User()->SetSoftCurrency(1000 + i);  // a change every frame: every physics step writes
      auto t0 = std::chrono::steady_clock::now();
      world.Frame();
      auto t1 = std::chrono::steady_clock::now();
      times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    App::FlushSaves();
    writes = App::DataVersion() - startVersion;
    fileSize = std::filesystem::file_size(folder / "savegame.bin");
  }
  App::ResetRunState();
  engine::KeyValueStore::SetDefault(nullptr);
  std::filesystem::remove_all(folder);

  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))]; };
  long over = std::count_if(times.begin(), times.end(), [](double t) { return t > 1000.0 / 60.0; });
  std::printf("frames %d, save writes %lld (%ju bytes each, on the writer thread)\n", frames, writes,
              fileSize);
  std::printf("frame ms: median %.3f  p99 %.3f  p99.9 %.3f  max %.3f\n", at(0.5), at(0.99), at(0.999),
              sorted.back());
  std::printf("frames over 16.7 ms: %ld\n", over);
  return over == 0 ? 0 : 2;
}
