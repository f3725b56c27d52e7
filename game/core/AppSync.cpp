// The once-per-run backend sync, the callback of the start-up login: a new-game run pulls the
// backend's copy of the save and the online profile; any other run commits the save when the backend
// copy is older than the local data version. Never logs the user id, the ticket or the data.
#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/App.h"
#include "game/core/SaveFormatError.h"

namespace OVFramework::Framework {

void App::OnLogin(bool ok, const std::string& error) {
  if (!ok) {
    // An offline run by choice was already said by the client.
    if (error != "InvalidTitleId") engine::Log::Info("{}", error);
    return;
  }
  IAppBackend* backend = Backend();
  if (!backend) return;
  if (PlayerProfile* profile = _userData.Profile()) profile->SetId(backend->PlayfabId());
  auto& store = engine::KeyValueStore::Default();
  if (_firstSession || store.GetInt(PullPendingKey, 0) == 1) {
    engine::Ref<App> self(this);
    backend->ClientGetUserData(PlayFabRootKey, [self](bool done, const std::string& message,
                                                      const std::optional<IAppBackend::Dictionary>& values) {
      App* app = self.get();
      if (!app) return;
      if (done) {
        app->MergeBackendCopy(values);
        auto& prefs = engine::KeyValueStore::Default();
        prefs.DeleteKey(PullPendingKey);
        prefs.Save();
      } else {
        engine::Log::Info("{}", message);
      }
      app->FetchOnlineProfile();
    });
    return;
  }
  // Damaged preferences lost both versions (they read 0 and 0): the local save counts as newer until a
  // commit has gone through.
  if (store.LoadedDamaged()) {
    store.SetInt(PushPendingKey, 1);
    store.Save();
  }
  if (backend->DataVerion() < DataVersion() || store.GetInt(PushPendingKey, 0) == 1) CommitBackendCopy();
}

void App::MergeBackendCopy(const std::optional<IAppBackend::Dictionary>& values) {
  if (!values) return;
  auto entry = values->find(PlayFabRootKey);
  if (entry == values->end()) return;
  std::unique_ptr<Core::SaveObject> root;
  try {
    root = Core::SaveObject::FromBase64String(entry->second);
  } catch (const std::exception&) {
    engine::Log::Warning("The backend copy of the save cannot be read; it is ignored");
    return;
  }
  if (!root) return;
  Core::SaveDocument scratch;
  Load(*root, scratch);
  // The pulled CustomPrefs replace the settings, so the statics follow them.
  ReadSettings();
  // Written on the next physics step: otherwise a later start could commit this run's new-game
  // file over the progress just pulled.
  SaveGame();
}

void App::FetchOnlineProfile() {
  IAppBackend* backend = Backend();
  if (!backend) return;
  engine::Ref<App> self(this);
  backend->ClientGetPlayerProfile(
      [self](bool ok, const std::string& error, const std::optional<IAppBackend::Dictionary>& values) {
        App* app = self.get();
        if (!app) return;
        if (!ok) {
          engine::Log::Info("Update user info error:{}", error);
          return;
        }
        if (PlayerProfile* profile = app->_userData.Profile()) profile->Update(values ? &*values : nullptr);
      });
}

void App::CommitBackendCopy() {
  IAppBackend* backend = Backend();
  auto document = CreateGameSaveDocument();
  if (!backend || !document) return;
  backend->ClientUpdateUserData(PlayFabRootKey, document->Root().ToBase64String(),
                                [](bool ok, const std::string& error, std::int64_t version) {
                                  if (ok) {
                                    SetDataVersion(version);
                                    auto& prefs = engine::KeyValueStore::Default();
                                    prefs.DeleteKey(PushPendingKey);
                                    prefs.Save();
                                  } else
                                    engine::Log::Info("{}", error);
                                });
}

}  // namespace OVFramework::Framework
