// The save file loaded into the application object, as the game starts: stored bytes, or a payload
// framed with valid check words (plain or enciphered). Whatever the object took from the file, what
// it saves must read and load back into it, and saving settles: the next load and save give the same bytes.
#include <filesystem>
#include <memory>

#include "app/Registry.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/World.h"
#include "game/core/App.h"
#include "game/core/AutoLoadSingleton.h"
#include "game/core/CustomPrefs.h"
#include "game/core/IAppBackend.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveFormatError.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SaveFraming.h"

namespace fs = std::filesystem;
using OVFramework::Core::SaveDocument;
using OVFramework::Framework::App;

namespace {

// Offline: every call fails at once, so nothing waits on a network.
class OfflineBackend : public OVFramework::Framework::IAppBackend {
 public:
  void Login(const std::string&, ResultCallback cb) override { cb(false, "offline"); }
  std::string PlayfabId() const override { return {}; }
  std::int64_t DataVerion() override { return 0; }
  void ClientGetUserData(const std::string&, DictionaryCallback cb) override { cb(false, "offline", {}); }
  void ClientGetPlayerProfile(DictionaryCallback cb) override { cb(false, "offline", {}); }
  void ClientUpdateUserData(const std::string&, const std::string&, DataVersionCallback cb) override {
    cb(false, "offline", 0);
  }
};

// Never destroyed: the application object outlives the run, as in the game, and static
// destruction at exit would tear it down after the statics it uses.
engine::World* world = nullptr;
App* application = nullptr;

fs::path Data() { return vardosk::fuzz::ScratchFolder() / "data"; }

std::vector<std::uint8_t> SavedBytes() {
  auto document = App::CreateGameSaveDocument();
  FUZZ_REQUIRE(document != nullptr);
  return document->ToFileBytes(vardosk::fuzz::SaveKey());
}

}  // namespace

static void Setup() {
  app::RegisterAllTypes();
  fs::create_directories(Data());
  engine::DataFolder::SetOverride(Data());
  engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(Data() / "prefs.json"));
  OVFramework::Core::CustomPrefs::Clear();
  App::ResetRunState();
  App::SetBackend(std::make_shared<OfflineBackend>());
  engine::WorldOptions options;
  options.assets = VARDOSK_SOURCE_DIR "/assets";
  options.extraAssets = {VARDOSK_GENERATED_ASSETS};
  world = new engine::World(std::move(options));
  world->MakeCurrent();
  OVFramework::Core::AutoLoadSingleton<App>::Create();
  application = App::Instance();
  FUZZ_REQUIRE(application != nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  vardosk::fuzz::Bytes input(data + 1, size - 1);
  std::vector<std::uint8_t> file;
  switch (data[0] % 3) {
    case 0:
      file.assign(input.begin(), input.end());
      break;
    case 1:
      file = vardosk::fuzz::FrameSave(input, false);
      break;
    default:
      file = vardosk::fuzz::FrameSave(input, true);
      break;
  }
  std::error_code ignored;
  fs::remove(App::SaveFilePath().string() + ".bin.bkp", ignored);
  FUZZ_REQUIRE(engine::Files::WriteAll(App::SaveFilePath().string() + ".bin", file));
  application->LoadGame();  // logs and starts a new game on anything it cannot use

  // A load may fill in defaults the file lacked (a settings key), so the first save is only required
  // to read; from the second on, saving what was loaded must give the same bytes.
  auto reload = [](const std::vector<std::uint8_t>& bytes) {
    auto document = SaveDocument::FromFileBytes(bytes, vardosk::fuzz::SaveKey());
    FUZZ_REQUIRE(document != nullptr);
    try {
      application->Load(document->Root(), *document);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "its own save failed to load: %s\n", e.what());
      FUZZ_REQUIRE(!"the application object loads what it saved");
    }
    return SavedBytes();
  };
  auto second = reload(SavedBytes());
  FUZZ_REQUIRE(reload(second) == second);
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  // What a first run saves, and the same after a few changes, through the application object itself.
  Setup();
  application->LoadGame();
  auto add = [&](const std::string& name) {
    auto bytes = SavedBytes();
    std::vector<std::uint8_t> stored{0};
    stored.insert(stored.end(), bytes.begin(), bytes.end());
    seeds.Add(name + "-stored", stored);
    auto raw = App::CreateGameSaveDocument()->ToRawBytes();
    std::vector<std::uint8_t> framed{2};
    framed.insert(framed.end(), raw.begin(), raw.end());
    seeds.Add(name + "-payload", framed);
  };
  add("new-game");
  App::SetSensitivity(0.3f);
  App::User()->SetSoftCurrency(4321);
  App::SetMusicEnable(false);
  add("played");
}
