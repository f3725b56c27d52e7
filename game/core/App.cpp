/*
 * Starts the application object and gives the rest of the game static access to its parts. Awake
 * installs the model bridge, then runs the load, settings, login and wiring steps in a fixed
 * order, with exceptions contained by Step. Afterwards model events and the settings setters both
 * end in SaveGame, which marks the document for the next physics step. Managers and backend
 * clients sit in file-level variables that can outlive the application object, so ResetRunState
 * has to clear them between runs.
 */
#include "game/core/App.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/CustomPrefs.h"
#include "game/core/Music.h"
#include "game/core/PlayFabAppBackend.h"
#include "game/core/ServiceWiring.h"
#include "game/model/DailyBonus.h"
#include "game/model/Inventory.h"
#include "game/model/ModelApp.h"
#include "game/model/Offers.h"
#include "game/model/PlayFabManager.h"
#include "game/model/StatisticManager.h"
#include "game/model/Store.h"
#include "game/model/TalenetManager.h"
#include "game/model/WeaponData.h"
#include "game/services/Ads/Ads.h"

namespace OVFramework::Framework {

using Core::CustomPrefs;

namespace {

// Cached managers of the application object; fetched again while the cached one is gone.
template <class T>
T* Cached(engine::Ref<T>& cache) {
  // A reference whose component is gone yields null and leads to a new lookup. A failed lookup is
  // not remembered as final: the next call tries again.
  if (T* found = cache.get()) return found;
  App* app = App::Instance();
  cache = app ? app->GetComponent<T>() : nullptr;
  return cache.get();
}

engine::Ref<AppTypes::StoreType> _store;
engine::Ref<AppTypes::InventoryType> _inventory;
engine::Ref<AppTypes::DailyBonusType> _dailyBonus;
engine::Ref<AppTypes::StatisticManagerType> _statisticManager;
engine::Ref<TalenetManager> _talents;
engine::Ref<AppTypes::OffersType> _offers;
// Declared before playfabBackend, which is built over it, so that at exit the backend is destroyed
// first.
std::unique_ptr<AppTypes::PlayFabType> _playfab;
std::unique_ptr<PlayFabAppBackend> playfabBackend;
std::shared_ptr<IAppBackend> backendOverride;

// One step of the creation sequence: a failure is logged and the sequence goes on.
void Step(const char* name, const std::function<void()>& step) {
  // Whatever the step did before throwing stays in place, so later steps must cope with a
  // half-finished predecessor.
  try {
    step();
  } catch (const std::exception& e) {
    engine::Log::Error("App creation step '{}' failed: {}", name, e.what());
  }
}

}  // namespace

// What the model asks of the application object, forwarded to the statics.
class App::ModelBridge : public IModelApp {
 public:
  void SaveGame() override { App::SaveGame(); }
  int CurrentLevel() const override { return App::CurrentLevel(); }
  // Ends in IsFirstSession, which App answers with false. The new-game flag is a different value,
  // read through NewGameRun.
  bool FirstSession() const override { return App::FirstSession(); }
  ProfileData* GetUser() override { return App::User(); }
  AppTypes::InventoryType* GetInventory() override { return App::Inventory(); }
  AppTypes::StoreType* GetStore() override { return App::Store(); }
  ::TalenetManager* GetTalents() override { return App::Talents(); }
  PlayFabSDK::IPlayFabClient* GetPlayFab() override { return App::PlayFab(); }
  const engine::Localization* GetLocalization() override { return App::Texts(); }
};

// The constructor and destructor are defined here because the header only declares ModelBridge,
// and the unique_ptr to it needs the complete type.
App::App() = default;
App::~App() = default;

void App::Awake() {
  engine::Application::SetRunInBackground(false);
  engine::Application::SetTargetFrameRate(60);
  // Step 2: the duplicate check (which throws and ends the hook) and the user id.
  AppBase<App>::Awake();
  modelBridge = std::make_unique<ModelBridge>();
  // A duplicate has already left through the exception above, so it cannot replace the first
  // instance's bridge. The bridge is in place before the steps, since loading may run model code
  // that asks for it.
  ModelApp::SetInstance(modelBridge.get());
  // A template without a manager would fail its callers much later; say so now.
  const std::pair<const char*, bool> managers[] = {
      {"Inventory", GetComponent<AppTypes::InventoryType>() != nullptr},
      {"DailyBonus", GetComponent<AppTypes::DailyBonusType>() != nullptr},
      {"TalenetManager", GetComponent<::TalenetManager>() != nullptr},
      {"Offers", GetComponent<AppTypes::OffersType>() != nullptr},
      {"Store", GetComponent<AppTypes::StoreType>() != nullptr},
      {"StatisticManager", GetComponent<AppTypes::StatisticManagerType>() != nullptr}};
  // A missing manager is only reported; creation continues and its getter returns null.
  for (const auto& [name, present] : managers)
    if (!present) engine::Log::Error("The application object has no {} component", name);
  Step("profile", [this] { _userData.Prepare(); });
  Step("load", [this] { LoadGame(); });
  // Must follow the load, which restores CustomPrefs from the save file; read earlier, the
  // settings would miss the saved values.
  Step("settings", [this] { ReadSettings(); });
  Step("language", [this] { SelectLanguage(); });
  Step("ads", [this] { InitializeAds(); });
  Step("login", [this] {
    // The answer may arrive after the application object is destroyed, so the callback holds a
    // reference it can test instead of a bare this.
    engine::Ref<App> self(this);
    if (IAppBackend* backend = Backend())
      backend->Login(UserId(), [self](bool ok, const std::string& error) {
        if (App* app = self.get()) app->OnLogin(ok, error);
      });
  });
  // Wired after the load so that changes made while restoring the profile do not mark the save
  // dirty through these subscriptions.
  Step("events", [this] { WireModelEvents(); });
  Step("services", [this] { WireServices(*this); });
}

void App::OnDestroy() {
  modelSubscriptions.Clear();
  // A duplicate that threw in Awake has no bridge and fails this test, so its destruction leaves
  // the model and the services of the real instance connected.
  if (modelBridge && ModelApp::Instance() == modelBridge.get()) {
    ModelApp::SetInstance(nullptr);
    UnwireServices();
  }
  AppBase<App>::OnDestroy();
}

int App::CurrentLevelNumber() {
  RegionList& regions = _userData.Regions();
  if (regions.Count() == 0 || !regions[0]) return 0;
  return regions[0]->CurrentLevel();
}

std::vector<std::pair<std::string, Core::ISaveable*>> App::Saveables() {
  using Core::EnumName;
  // The enumerator names are the keys in the save file, so renaming one makes the old data under
  // it unreachable. A manager that is missing gives a null entry, which loading and saving skip.
  return {{EnumName(SaveTag::User), &_userData},
          {EnumName(SaveTag::Inventory), Inventory()},
          {EnumName(SaveTag::DailyBonus), DailyBonus()},
          {EnumName(SaveTag::Talents), Talents()},
          {EnumName(SaveTag::Offers), Offers()}};
}

void App::NewGame() {
  _firstSession = true;
  // Until a login has checked the backend copy, later runs pull too: an offline first run must not make
  // the next one commit this fresh profile over the progress kept online.
  auto& store = engine::KeyValueStore::Default();
  store.SetInt(PullPendingKey, 1);
  // Written out before the profile is filled, so the mark survives even if the run ends early.
  store.Save();
  _userData.Initialize();
  if (auto* inventory = Inventory()) inventory->Initial();
}

void App::ReadSettings() {
  // The keys must match those in the setters below. The second argument applies when nothing is
  // stored, and for the switches any stored number other than 1 reads as off.
  _musicEnabled = CustomPrefs::GetInt("MusicEnabled", 1) == 1;
  _audioEnabled = CustomPrefs::GetInt("AudioEnabled", 1) == 1;
  _assistTarget = CustomPrefs::GetInt("AutoFire", 1) == 1;
  _sensitivity = CustomPrefs::GetFloat("Sensitivity", 0.9f);
  _autoShot = CustomPrefs::GetInt("AutoShotEx", 0) == 1;
  Audio::Music::SetMute(!_musicEnabled);
}

void App::SelectLanguage() {
  if (_localizationTable) texts.Table().LoadFromText(_localizationTable->Text());
  std::string language = engine::Device::SystemLanguage();
  // An empty list also falls back: with {"English", "German"} a French device gets English, and so
  // does every device when nothing is listed.
  if (std::find(_supportedLanguage.begin(), _supportedLanguage.end(), language) == _supportedLanguage.end())
    language = "English";
  texts.SetLanguage(language);
}

void App::InitializeAds() {
  Services::Ads::Ads* ads = Ads();
  if (!ads) return;
  // Passed as functions so the answers reflect the moment of asking: the level and the ad-free
  // state can change after start-up. They look the instance up themselves and give false or 0
  // without one.
  ads->Initialize([] { return App::User() && App::User()->AdsFree(); },
                  [] {
                    App* app = App::Instance();
                    return app && app->_firstSession;
                  },
                  [] {
                    App* app = App::Instance();
                    return app ? app->CurrentLevelNumber() : 0;
                  });
}

void App::WireModelEvents() {
  // Costs little per event because it only sets a mark; several changes before the next physics
  // step end in one write.
  auto dirty = [] { SaveGame(); };
  // Dropping the old subscriptions first keeps a repeated call from handling the same event twice.
  modelSubscriptions.Clear();
  modelSubscriptions += _userData.OnSoftCurrencyChanged.Subscribe([dirty](int, int) { dirty(); });
  RegionList& regions = _userData.Regions();
  modelSubscriptions += regions.LevelWin.Subscribe([dirty](RegionData*) { dirty(); });
  if (auto* inventory = Inventory())
    modelSubscriptions +=
        inventory->ItemAmountChanged.Subscribe([dirty](Data::ItemData*, int, int) { dirty(); });
  modelSubscriptions += regions.RegionUnlocked.Subscribe([dirty](RegionData*) { dirty(); });
  if (PlayerProfile* profile = _userData.Profile()) {
    modelSubscriptions += profile->OnAvatarChanged.Subscribe(dirty);
    modelSubscriptions += profile->OnDisplayNameChanged.Subscribe(dirty);
  }
  if (auto* talents = Talents())
    modelSubscriptions += talents->TalentLevelChanged.Subscribe([] {
      // Looked up when the event fires, so a missing inventory skips the weapons but still marks
      // the save.
      if (auto* inventory = App::Inventory())
        for (WeaponData* weapon : inventory->AllWeapons())
          if (weapon) weapon->ResetParamMod();
      SaveGame();
    });
  if (auto* ads = Ads()) {
    modelSubscriptions += ads->OnVideoStart.Subscribe([] { Audio::Music::SetPause(true); });
    modelSubscriptions += ads->OnVideoClosed.Subscribe([] { Audio::Music::SetPause(false); });
  }
}

ProfileData* App::User() {
  App* app = Instance();
  // Points into the application object, so callers must not keep it beyond that object's life.
  return app ? &app->_userData : nullptr;
}

AppTypes::InventoryType* App::Inventory() { return Cached(_inventory); }
AppTypes::DailyBonusType* App::DailyBonus() { return Cached(_dailyBonus); }
::TalenetManager* App::Talents() { return Cached(_talents); }
AppTypes::OffersType* App::Offers() { return Cached(_offers); }
AppTypes::StoreType* App::Store() { return Cached(_store); }
AppTypes::StatisticManagerType* App::StatisticManager() { return Cached(_statisticManager); }

Services::Ads::Ads* App::Ads() {
  App* app = Instance();
  if (!app) return nullptr;
  // An Ads component already on the object wins; adding happens only when there is none, and a
  // destroyed one is replaced on the next call.
  if (!app->_ads) {
    auto* ads = app->GetComponent<Services::Ads::Ads>();
    app->_ads = ads ? ads : app->gameObject().AddComponent<Services::Ads::Ads>();
  }
  return app->_ads.get();
}

AppTypes::PlayFabType* App::PlayFab() {
  if (!_playfab) _playfab = std::make_unique<AppTypes::PlayFabType>();
  return _playfab.get();
}

IAppBackend* App::Backend() {
  // The override is checked on each call and leaves the default backend untouched, so passing null
  // to SetBackend brings the default back.
  if (backendOverride) return backendOverride.get();
  if (!playfabBackend) playfabBackend = std::make_unique<PlayFabAppBackend>(*PlayFab());
  return playfabBackend.get();
}

// Releases the previous override, so a raw pointer from Backend must not be kept across this call
// unless the caller shares ownership.
void App::SetBackend(std::shared_ptr<IAppBackend> backend) { backendOverride = std::move(backend); }

const engine::Localization* App::Texts() {
  App* app = Instance();
  return app ? &app->texts : nullptr;
}

AppState App::State() {
  App* app = Instance();
  return app ? app->_appState : AppState::None;
}

void App::SetState(AppState value) {
  if (App* app = Instance()) app->_appState = value;
}

void App::SetMusicEnable(bool value) {
  // An unchanged value leaves the save unmarked. The other setters follow the same pattern: update
  // the static, store it in CustomPrefs, then mark the save, because CustomPrefs are part of the
  // saved document.
  if (value == _musicEnabled) return;
  _musicEnabled = value;
  CustomPrefs::SetInt("MusicEnabled", value ? 1 : 0);
  SaveGame();
  Audio::Music::SetMute(!value);
}

void App::SetAudioEnabled(bool value) {
  if (value == _audioEnabled) return;
  _audioEnabled = value;
  CustomPrefs::SetInt("AudioEnabled", value ? 1 : 0);
  SaveGame();
}

void App::SetAssistTarget(bool value) {
  if (value == _assistTarget) return;
  _assistTarget = value;
  CustomPrefs::SetInt("AutoFire", value ? 1 : 0);
  SaveGame();
}

void App::SetAutoShot(bool value) {
  if (value == _autoShot) return;
  _autoShot = value;
  CustomPrefs::SetInt("AutoShotEx", value ? 1 : 0);
  SaveGame();
}

void App::SetSensitivity(float value) {
  if (value == _sensitivity) return;  // exact, as stored
  _sensitivity = value;
  CustomPrefs::SetFloat("Sensitivity", value);
  SaveGame();
}

// Shows are not counted: two shows and one hide raise the end event once.
void App::ShowLoadingPopup(bool show) {
  if (show)
    StartShowLoadingPopupEvent()();
  else
    EndShowLoadingPopupEvent()();
}

void App::OpenPrivacyPolicy() {
  if (App* app = Instance(); app && !app->_privacyPolicyUrl.empty())
    engine::Device::OpenUrl(app->_privacyPolicyUrl);
}

void App::OpenFeedBack() {
  if (App* app = Instance(); app && !app->_feedbackUrl.empty()) engine::Device::OpenUrl(app->_feedbackUrl);
}

engine::Event<float>& App::Progress() {
  // Created on first use and independent of the application object, so listeners can subscribe
  // before it exists.
  static engine::Event<float> event;
  return event;
}
engine::Event<>& App::MenuLoaded() { return ModelApp::MenuLoaded(); }
engine::Event<>& App::LevelLoaded() { return ModelApp::LevelLoaded(); }
engine::Event<>& App::StartShowLoadingPopupEvent() {
  static engine::Event<> event;
  return event;
}
engine::Event<>& App::EndShowLoadingPopupEvent() {
  static engine::Event<> event;
  return event;
}

void App::ResetRunState() {
  // The base waits for a write in flight and discards its outcome, so it cannot mark the new run
  // dirty.
  AppBase<App>::ResetRunState();
  Clear();
  // These repeat the initial values in the class declaration and have to be changed together with
  // them.
  _musicEnabled = true;
  _audioEnabled = true;
  _assistTarget = true;
  _autoShot = false;
  _sensitivity = 0.9f;
  _store.Reset();
  _inventory.Reset();
  _dailyBonus.Reset();
  _statisticManager.Reset();
  _talents.Reset();
  _offers.Reset();
  // Released before the client it is built over.
  playfabBackend.reset();
  _playfab.reset();
  backendOverride.reset();
  Audio::Music::ResetRunState();
}

}  // namespace OVFramework::Framework
