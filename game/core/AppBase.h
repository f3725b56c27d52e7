#pragma once
// The generic part of the application object: the user id, the save orchestration and the local data
// version. Model code calls SaveGame(), which only sets the dirty mark; the next physics step writes the
// whole document and counts the write in the data version ("AppDataVersion" in the key/value store).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Application.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/AutoLoadManager.h"
#include "game/core/BuildSettings.h"
#include "game/core/CustomPrefs.h"
#include "game/core/FileSystemFinder.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveDocument.h"
#include "game/core/SaveWriter.h"

namespace OVFramework::Core {

// The parts of AppBase that do not depend on the application type.
namespace AppBaseDetail {
inline constexpr const char* DataVersionKey = "AppDataVersion";
std::int64_t ReadDataVersion();
void WriteDataVersion(std::int64_t value);
// Loads each part present in the root; a part that throws is logged by name and keeps its state.
void LoadParts(const SaveObject& root, SaveDocument& document,
               const std::vector<std::pair<std::string, ISaveable*>>& parts);
void SaveParts(SaveObject& root, SaveDocument& document,
               const std::vector<std::pair<std::string, ISaveable*>>& parts);
// From the field, else the key/value store, else the device id, else a new GUID (32 hex digits).
// Returns the id and whether it is new (to be stored).
std::pair<std::string, bool> ResolveUserId(const std::string& preset);
void StoreUserId(const std::string& id);
}  // namespace AppBaseDetail

template <class T>
class AppBase : public AutoLoadManager<T> {
 public:
  // The key of every save write and read; a build setting.
  static std::span<const std::uint8_t, 16> DefaultSaveGameKey() {
    return BuildSettings::DefaultSaveGameKey();
  }

  // Base step of the creation sequence: the duplicate check, then the user id.
  void Awake() override {
    AutoLoadManager<T>::Awake();
    auto [id, isNew] = AppBaseDetail::ResolveUserId(_userId);
    if (isNew)
      SetUserIdValue(id);
    else
      _userId = id;
  }

  // While the mark is set, builds the document and hands it to the writer thread. A failed write sets
  // the mark again and is retried after a pause that grows while the disk keeps refusing (logged once a
  // streak). Without a usable data folder nothing is written.
  void FixedUpdate() override {
    CollectSaveOutcomes();
    if (!_dirty || !_loaded || engine::DataFolder::WritesDisabled()) return;
    if (engine::Time::UnscaledTime() < _retryAt) return;
    std::shared_ptr<SaveDocument> document = CreateGameSaveDocument();
    if (!document) return;
    Writer().Submit([document, path = SaveFilePath()](std::string& error) {
      return document->Save(path, DefaultSaveGameKey(), &error);
    });
    _dirty = false;
    if (_waitForWrites) FlushSaves();
  }

  // Waits for the write in flight, then books its outcome (the pause hook, quit, tests).
  static void FlushSaves() {
    Writer().WaitIdle();
    CollectSaveOutcomes();
  }
  // Tests step frames deterministically: each write is waited for in the step that asked for it.
  static void SetWaitForWrites(bool wait) { _waitForWrites = wait; }

  // A paused app may be killed without another frame: the last write must be on disk first.
  void OnApplicationPause(bool paused) override {
    if (paused) FlushSaves();
  }

  virtual bool IsTestMode() = 0;
  virtual bool IsFirstSession() = 0;
  virtual int CurrentLevelNumber() = 0;
  // The persistent parts in document order, each under its key.
  virtual std::vector<std::pair<std::string, ISaveable*>> Saveables() { return {}; }
  virtual void Load(const SaveObject& root, SaveDocument& document) {
    if (root.Has("CustomPrefs")) CustomPrefs::Load(root["CustomPrefs"]);
    AppBaseDetail::LoadParts(root, document, Saveables());
  }
  virtual void NewGame() {}
  virtual void Save(SaveObject& root, SaveDocument& document) {
    root.Set("CustomPrefs", CustomPrefs::Save());
    AppBaseDetail::SaveParts(root, document, Saveables());
  }

  static void SaveGame() { _dirty = true; }
  static bool IsDirty() { return _dirty; }
  static bool IsLoaded() { return _loaded; }

  // False until the start-up load has run.
  bool Save() {
    if (!_loaded) return false;
    auto document = CreateGameSaveDocument();
    return document && document->Save(SaveFilePath(), DefaultSaveGameKey());
  }

  static std::unique_ptr<SaveDocument> CreateGameSaveDocument() {
    auto document = std::make_unique<SaveDocument>(0);
    if (T* app = Singleton<T>::Instance()) app->Save(document->Root(), *document);
    return document;
  }

  // The save file, or a new game when nothing can be read; either way the run counts as loaded.
  void LoadGame() {
    std::unique_ptr<SaveDocument> document;
    try {
      document = SaveDocument::Load(SaveFilePath(), DefaultSaveGameKey());
    } catch (const std::exception&) {
      engine::Log::Error("The save file could not be read; a new game starts");
    }
    try {
      if (document)
        Load(document->Root(), *document);
      else
        NewGame();
    } catch (const std::exception& e) {
      engine::Log::Error("Starting the game from the save failed: {}", e.what());
    }
    _loaded = true;
  }

  static std::int64_t DataVersion() {
    if (_dataVersion == -1) _dataVersion = AppBaseDetail::ReadDataVersion();
    return _dataVersion;
  }
  static void SetDataVersion(std::int64_t value) {
    if (value == DataVersion()) return;
    _dataVersion = value;
    AppBaseDetail::WriteDataVersion(value);
  }

  // Writes at once (the mark and the data version stay as they are), then ends the run.
  static void Quit() {
    Writer().WaitIdle();  // a write still running would otherwise race this one for the files
    if (T* app = Singleton<T>::Instance()) app->Save();
    engine::Application::Quit();
  }

  static const SaveObject* DocRoot(const SaveDocument* document) {
    return document ? &document->Root() : nullptr;
  }

  static std::filesystem::path SaveFilePath() {
    return Utilities::FileSystemFinder::GetFilePath() / "savegame";
  }
  // Defined for other platforms; nothing uses them.
  static std::filesystem::path InternalSaveFilePath() {
    return Utilities::FileSystemFinder::InternalDataPath() / "savegame";
  }
  static std::filesystem::path ExternalSaveFilePath() {
    return Utilities::FileSystemFinder::ExternalDataPath() / "savegame";
  }
  static std::filesystem::path TraditionalSaveFilePath() {
    return Utilities::FileSystemFinder::TraditionalDataPath() / "savegame";
  }
  static std::filesystem::path DataSaveFilePath() {
    return Utilities::FileSystemFinder::GetFilePath() / "Datas" / "savegame";
  }

  // Asks the instance; false and 0 without one.
  static bool FirstSession() {
    T* app = Singleton<T>::Instance();
    return app && app->IsFirstSession();
  }
  static int CurrentLevel() {
    T* app = Singleton<T>::Instance();
    return app ? app->CurrentLevelNumber() : 0;
  }
  // The login credential: never log it.
  static std::string UserId() {
    T* app = Singleton<T>::Instance();
    return app ? app->_userId : std::string();
  }
  static void SetUserId(const std::string& value) {
    if (T* app = Singleton<T>::Instance()) app->SetUserIdValue(value);
  }

  // A new run in the same process (tests).
  static void ResetRunState() {
    AutoLoadManager<T>::ResetRunState();
    Writer().WaitIdle();
    (void)Writer().Poll();
    _dataVersion = -1;
    _loaded = false;
    _dirty = false;
    _failedWrites = 0;
    _retryAt = 0;
  }

  template <class V>
  void Fields(V& v) {
    v("_userId", _userId);
  }

 protected:
  void SetUserIdValue(const std::string& value) {
    _userId = value;
    AppBaseDetail::StoreUserId(value);
  }

  std::string _userId;  // editor preset; ships empty so installs never share an account

  static inline std::int64_t _dataVersion = -1;
  static inline bool _loaded = false;
  static inline bool _dirty = false;

 private:
  static SaveWriter& Writer() {
    static SaveWriter writer;
    return writer;
  }
  static void CollectSaveOutcomes() {
    for (auto& outcome : Writer().Poll()) {
      if (outcome.ok) {
        SetDataVersion(DataVersion() + 1);
        if (_failedWrites > 0) engine::Log::Info("The save file is written again");
        _failedWrites = 0;
        _retryAt = 0;
        continue;
      }
      _dirty = true;
      if (_failedWrites == 0) engine::Log::Error("Error writing savegame: {}", outcome.error);
      // 0.5 s, 1 s, 2 s ... 30 s between attempts while the disk refuses.
      _retryAt = engine::Time::UnscaledTime() +
                 std::min(30.0f, 0.5f * static_cast<float>(1 << std::min(_failedWrites, 6)));
      ++_failedWrites;
    }
  }

  static inline int _failedWrites = 0;  // in the current streak
  static inline float _retryAt = 0;     // unscaled seconds
  static inline bool _waitForWrites = false;
};

}  // namespace OVFramework::Core
