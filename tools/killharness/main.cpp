// vardosk_killharness: the save written again and again through the application object, each time
// with new data, and a journal of what was written, so a process killed at any instant can be checked.
//   vardosk_killharness write --data-dir DIR --journal FILE [--writes N]
//   vardosk_killharness check --data-dir DIR --journal FILE
// The journal has "begin N" before write N starts, "done N V" once it is on disk (V: the data version
// then) and "start N V" when a run has loaded write N; the check adds "checked N". After a kill the
// save must hold the last write known to be on disk (done, or loaded by a run) or the one begun after
// it, and a run must load what the check read.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/core/App.h"
#include "game/core/CustomPrefs.h"
#include "game/core/SaveDocument.h"

namespace {

namespace fs = std::filesystem;
using OVFramework::Core::CustomPrefs;
using OVFramework::Core::SaveDocument;
using OVFramework::Framework::App;
using OVFramework::Framework::AppState;

constexpr const char* kCountKey = "KillHarnessCount";
constexpr const char* kFillKey = "KillHarnessFill";

// Write N's filler: its length moves a kill across every step of a write, its letters tie it to N.
std::string Fill(int n) {
  std::string fill(static_cast<std::size_t>((n * 397) % 6000), 'a');
  for (std::size_t i = 0; i < fill.size(); ++i) fill[i] = static_cast<char>('a' + (n + i) % 26);
  return fill;
}

struct Journal {
  int begun = 0;          // the last write begun
  int done = 0;           // the last write known to be on disk: finished, or loaded by a run
  long long version = 0;  // the highest data version a run reported
  int checked = -1;       // what the last check read; -1: no check since the last run
};

Journal ReadJournal(const fs::path& file) {
  Journal journal;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what;
    int n = 0;
    long long version = 0;
    if (!(words >> what >> n)) continue;
    if (what == "begin") {
      journal.begun = n;
    } else if (what == "checked") {
      journal.checked = n;
    } else if ((what == "done" || what == "start") && (words >> version)) {
      journal.done = n;
      journal.version = std::max(journal.version, version);
      if (what == "start") journal.checked = -1;
    }
  }
  return journal;
}

// One write() per line, so a kill leaves whole lines and at most one cut one.
void Append(int fd, const std::string& line) {
  std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::perror("vardosk_killharness: journal");
    std::exit(3);
  }
}

int Write(const fs::path& journalFile, int writes) {
  int journal = ::open(journalFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (journal < 0) {
    std::perror("vardosk_killharness: journal");
    return 3;
  }
  engine::MainThreadDispatcher::MarkMainThread();
  app::RegisterAllTypes();
  App::SetWaitForWrites(true);  // a write is on disk when the step that asked for it returns
  engine::WorldOptions options;
  const char* assets = std::getenv("VARDOSK_ASSETS");
  options.assets = assets && *assets ? fs::path(assets) : fs::path(VARDOSK_DEFAULT_ASSETS);
  std::error_code ec;
  if (fs::is_directory(VARDOSK_GENERATED_ASSETS, ec)) options.extraAssets.push_back(VARDOSK_GENERATED_ASSETS);
  engine::World world(std::move(options));
  auto drain = world.AddPhaseHandler(engine::FramePhase::Input,
                                     [] { engine::MainThreadDispatcher::Default().Drain(); });
  engine::AudioSystem audio(world);
  if (!world.Scenes().LoadSceneNow(world.Scenes().BuildScenes().front())) return 3;
  bool started = world.RunUntil([] { return App::IsVaild() && App::State() == AppState::Menus; }, 1200);
  if (!started) {
    std::fprintf(stderr, "vardosk_killharness: the game did not reach the menus\n");
    return 3;
  }
  // Go on from what the game itself loaded, which must be what the check read after the last kill.
  int n = CustomPrefs::GetInt(kCountKey, 0);
  const int checked = ReadJournal(journalFile).checked;
  if (checked >= 0 && checked != n) {
    std::fprintf(stderr, "vardosk_killharness: the game loaded write %d where the check read %d\n", n,
                 checked);
    return 4;
  }
  Append(journal, "start " + std::to_string(n) + " " + std::to_string(App::DataVersion()));
  for (int i = 0; writes <= 0 || i < writes; ++i) {
    ++n;
    Append(journal, "begin " + std::to_string(n));
    CustomPrefs::SetInt(kCountKey, n);
    CustomPrefs::SetString(kFillKey, Fill(n));
    const std::int64_t before = App::DataVersion();
    App::SaveGame();
    if (!world.RunUntil([before] { return App::DataVersion() != before; }, 30)) {
      std::fprintf(stderr, "vardosk_killharness: write %d did not finish\n", n);
      return 3;
    }
    Append(journal, "done " + std::to_string(n) + " " + std::to_string(App::DataVersion()));
  }
  return 0;
}

int Check(const fs::path& data, const fs::path& journalFile) {
  const Journal journal = ReadJournal(journalFile);
  auto lost = [](const std::string& why) {
    std::printf("lost: %s\n", why.c_str());
    return 1;
  };
  std::unique_ptr<SaveDocument> document;
  try {
    document = SaveDocument::Load(data / "savegame", App::DefaultSaveGameKey());
  } catch (const std::exception& e) {
    return lost(std::string("the save could not be read: ") + e.what());
  }
  int n = 0;
  if (document) {
    CustomPrefs::Clear();
    CustomPrefs::Load(document->Root().Get("CustomPrefs", nullptr));
    n = CustomPrefs::GetInt(kCountKey, 0);
    if (CustomPrefs::GetString(kFillKey, "") != Fill(n))
      return lost("write " + std::to_string(n) + " is mixed");
  } else if (journal.done > 0) {
    return lost("no readable save after write " + std::to_string(journal.done));
  }
  if (n < journal.done)
    return lost("the save holds write " + std::to_string(n) + ", older than write " +
                std::to_string(journal.done) + " that was on disk");
  if (n != journal.done && n != journal.begun)
    return lost("the save holds write " + std::to_string(n) + ", never begun after " +
                std::to_string(journal.done));
  const fs::path prefs = data / "prefs.json";
  if (journal.done > 0 && !fs::exists(prefs)) return lost("prefs.json is missing");
  if (fs::exists(prefs)) {
    engine::KeyValueStore store(prefs);
    if (store.LoadedDamaged()) return lost("prefs.json is damaged");
    long long version = store.GetLong("AppDataVersion", 0);
    if (version < journal.version)
      return lost("prefs.json went back to data version " + std::to_string(version) + " from " +
                  std::to_string(journal.version));
  }
  int fd = ::open(journalFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return lost("the journal cannot be written");
  Append(fd, "checked " + std::to_string(n));
  ::close(fd);
  std::printf("ok: write %d (on disk before: %d, begun: %d)\n", n, journal.done, journal.begun);
  return 0;
}

int Usage() {
  std::fputs("usage: vardosk_killharness write|check --data-dir DIR --journal FILE [--writes N]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  fs::path data, journal;
  int writes = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--data-dir")
      data = argv[i + 1];
    else if (option == "--journal")
      journal = argv[i + 1];
    else if (option == "--writes")
      writes = std::atoi(argv[i + 1]);
    else
      return Usage();
  }
  if ((argc % 2) != 0 || data.empty() || journal.empty() || (mode != "write" && mode != "check"))
    return Usage();
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::DataFolder::SetOverride(data);
  std::string why = engine::DataFolder::Check();
  if (!why.empty()) {
    std::fprintf(stderr, "vardosk_killharness: cannot use %s: %s\n", data.c_str(), why.c_str());
    return 2;
  }
  // As the game does: one process per folder (a killed writer's hold ends with it).
  auto lock = engine::DataFolderLock::Acquire(engine::DataFolder::Path(), &why);
  if (!lock) {
    std::fprintf(stderr, "vardosk_killharness: cannot lock %s: %s\n", data.c_str(), why.c_str());
    return 2;
  }
  return mode == "write" ? Write(journal, writes) : Check(data, journal);
}
