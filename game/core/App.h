#pragma once
// The one application object of a run, made from the resource template "App" by the splash and kept
// across scene loads. Everything reaches the profile, the model's managers, the state, the settings,
// the scene calls and the save through its static members.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/Asset.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Ref.h"
#include "game/core/AppBase.h"
#include "game/core/AppState.h"
#include "game/core/IAppBackend.h"
#include "game/core/UIScreenType.h"
#include "game/model/ProfileData.h"

class TalenetManager;

namespace OVFramework::Framework {

namespace Inventory {
class Inventory;
}
namespace Daily {
class DailyBonus;
}
namespace Store {
class Store;
namespace Offer {
class Offers;
}
}  // namespace Store
namespace Statistic {
class StatisticManager;
}
namespace PlayFabSDK {
class PlayFabManager;
}

// The manager types under names that the static getters below do not hide.
namespace AppTypes {
using InventoryType = ::OVFramework::Framework::Inventory::Inventory;
using DailyBonusType = ::OVFramework::Framework::Daily::DailyBonus;
using StoreType = ::OVFramework::Framework::Store::Store;
using OffersType = ::OVFramework::Framework::Store::Offer::Offers;
using StatisticManagerType = ::OVFramework::Framework::Statistic::StatisticManager;
using PlayFabType = ::OVFramework::Framework::PlayFabSDK::PlayFabManager;
}  // namespace AppTypes

}  // namespace OVFramework::Framework

namespace OVFramework::Services::Ads {
class Ads;
}

namespace OVFramework::Framework {

class App : public Core::AppBase<App> {
 public:
  enum class SaveTag { User = 0, Inventory = 1, Ads = 2, DailyBonus = 3, Talents = 4, Offers = 5 };
  static constexpr const char* PlayFabRootKey = "App";

  App();
  ~App() override;

  // The creation sequence.
  void Awake() override;
  void OnDestroy() override;

  bool IsTestMode() override { return false; }
  bool IsFirstSession() override { return false; }
  // Levels won in the first region of the profile's list (the progress gate); 0 without regions.
  int CurrentLevelNumber() override;
  std::vector<std::pair<std::string, Core::ISaveable*>> Saveables() override;
  // Marks the run as a new-game run, then prepares the profile and grants the initial items.
  void NewGame() override;
  // Whether this run started a new game (drives the backend pull and the ads' first-session rule).
  bool NewGameRun() const { return _firstSession; }
  // Set by a new game, cleared once a login has read the backend copy (kept in the key/value store).
  static constexpr const char* PullPendingKey = "PlayFabPullPending";
  // Set when damaged preferences lost the data versions, cleared by the next successful commit.
  static constexpr const char* PushPendingKey = "PlayFabPushPending";

  // Static access; null without an application object (or without that component on it).
  static ProfileData* User();
  static AppTypes::InventoryType* Inventory();
  static AppTypes::DailyBonusType* DailyBonus();
  static ::TalenetManager* Talents();
  static AppTypes::OffersType* Offers();
  static AppTypes::StoreType* Store();
  static AppTypes::StatisticManagerType* StatisticManager();
  // Added to the application object when it has none.
  static Services::Ads::Ads* Ads();
  // The backend client, made on first use.
  static AppTypes::PlayFabType* PlayFab();
  // The backend calls of the start-up; by default over PlayFab(). Tests put a fake in (null restores).
  static IAppBackend* Backend();
  static void SetBackend(std::shared_ptr<IAppBackend> backend);
  // The texts in the language chosen at creation; null without an application object.
  static const engine::Localization* Texts();

  static AppState State();
  static void SetState(AppState value);

  // Settings, kept in CustomPrefs; a change writes them and marks the save dirty.
  static bool MusicEnable() { return _musicEnabled; }
  static void SetMusicEnable(bool value);
  static bool AudioEnabled() { return _audioEnabled; }
  static void SetAudioEnabled(bool value);
  static bool AssistTarget() { return _assistTarget; }
  static void SetAssistTarget(bool value);
  static bool AutoShot() { return _autoShot; }
  static void SetAutoShot(bool value);
  static float Sensitivity() { return _sensitivity; }
  static void SetSensitivity(float value);

  // Scene changes (the loads run on the application object). A request made while another load is
  // still running is ignored with a warning; a scene that fails to load leads back to the home screen.
  static void GoToMenu(UI::UIScreenType screen);
  static void LoadingLevel();
  static void ActivateScene();
  void GoToMenuInternal(UI::UIScreenType screen);
  void LoadingGameIntenal();
  // Whether a load runs or a held level waits for ActivateScene.
  bool SceneLoadPending() const;

  static void ShowLoadingPopup(bool show);
  static void OpenPrivacyPolicy();
  static void OpenFeedBack();
  static void UnlockSuperUser() {}

  static engine::Event<float>& Progress();
  static engine::Event<>& MenuLoaded();
  static engine::Event<>& LevelLoaded();
  static engine::Event<>& StartShowLoadingPopupEvent();
  static engine::Event<>& EndShowLoadingPopupEvent();

  // A new run in the same process (tests): the statics back to their start values.
  static void ResetRunState();

  template <class V>
  void Fields(V& v) {
    AppBase<App>::Fields(v);
    v("_userData", _userData);
    v("_supportedLanguage", _supportedLanguage);
    v("_menuScene", _menuScene);
    v("_loadingScene", _loadingScene);
    v("_localizationTable", _localizationTable);
    v("_privacyPolicyUrl", _privacyPolicyUrl);
    v("_feedbackUrl", _feedbackUrl);
  }

 private:
  class ModelBridge;

  void ReadSettings();
  void SelectLanguage();
  void InitializeAds();
  void WireModelEvents();
  void OnLogin(bool ok, const std::string& error);
  void MergeBackendCopy(const std::optional<IAppBackend::Dictionary>& values);
  void FetchOnlineProfile();
  void CommitBackendCopy();

  engine::RoutineT<bool> LoadSceneRoutine(std::string sceneName, bool activateNow, AppState target);
  engine::Routine MenuLoad(UI::UIScreenType screen);
  engine::Routine LevelLoad();
  engine::Routine LevelSceneLoad(std::string sceneName);
  // After a failed load: the menus, unless the menu scene itself failed.
  void ReturnToMenus(const std::string& failedScene);
  bool RefuseLoad(const char* request) const;

  AppState _appState = AppState::Splash;
  ProfileData _userData;
  std::vector<std::string> _supportedLanguage;
  std::string _menuScene = "Menu";
  std::string _loadingScene = "Loading";
  engine::TextAsset* _localizationTable = nullptr;
  std::string _privacyPolicyUrl;
  std::string _feedbackUrl;
  bool _firstSession = false;
  engine::Ref<Services::Ads::Ads> _ads;
  std::optional<engine::AsyncOperation> asyncOperation;  // the held background load, until activated
  bool loading = false;                                  // a load routine chain runs
  engine::Localization texts;
  std::unique_ptr<ModelBridge> modelBridge;
  engine::SubscriptionSet modelSubscriptions;

  static inline bool _musicEnabled = true;
  static inline bool _audioEnabled = true;
  static inline bool _assistTarget = true;
  static inline bool _autoShot = false;
  static inline float _sensitivity = 0.9f;
};

}  // namespace OVFramework::Framework

template <>
struct engine::EnumNames<OVFramework::Framework::App::SaveTag> {
  static constexpr std::string_view names[] = {"User", "Inventory", "Ads", "DailyBonus", "Talents", "Offers"};
};
