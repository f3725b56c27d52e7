#pragma once
// What the model asks of the application object. The application object implements IModelApp and
// registers itself with ModelApp::SetInstance in its creation step (and clears it when it goes); until
// then, and in tests, the model runs alone: saving is a no-op, the progress gate is 0 and the managers
// are absent. The menu-loaded and level-loaded events live here so the application raises them and
// the model's listeners need no application object.
#include <string>
#include <string_view>

#include "engine/base/Event.h"

class ProfileData;
class TalenetManager;

namespace engine {
class Localization;
}

namespace OVFramework::Framework {

namespace Inventory {
class Inventory;
}
namespace Store {
class Store;
}
namespace PlayFabSDK {
class IPlayFabClient;
}

class IModelApp {
 public:
  virtual ~IModelApp() = default;
  // Marks the save dirty (AppBase.SaveGame).
  virtual void SaveGame() = 0;
  // The progress gate: levels won in the first region (AppBase.CurrentLevel).
  virtual int CurrentLevel() const = 0;
  // AppBase.FirstSession.
  virtual bool FirstSession() const = 0;
  virtual ProfileData* GetUser() = 0;
  virtual Inventory::Inventory* GetInventory() = 0;
  virtual Store::Store* GetStore() = 0;
  virtual TalenetManager* GetTalents() = 0;
  virtual PlayFabSDK::IPlayFabClient* GetPlayFab() = 0;
  // The texts in the current language; null shows keys as they are.
  virtual const engine::Localization* GetLocalization() = 0;
};

class ModelApp {
 public:
  static void SetInstance(IModelApp* app);
  static IModelApp* Instance();
  // Whether the application object still exists (components skip unsubscribing when it is gone).
  static bool Exists() { return Instance() != nullptr; }

  static void SaveGame();
  static int CurrentLevel();
  static bool FirstSession();
  static ProfileData* User();
  static Inventory::Inventory* GetInventory();
  static Store::Store* GetStore();
  static TalenetManager* Talents();
  static PlayFabSDK::IPlayFabClient* PlayFab();
  // The localised text of a key; the key itself without a table.
  static std::string Localize(std::string_view key);
  static const engine::Localization* Texts();

  // Raised by the application object: after the menu scene loaded, and when a level scene reached
  // its held-back 0.9 (App.MenuLoaded, App.LevelLoaded).
  static engine::Event<>& MenuLoaded();
  static engine::Event<>& LevelLoaded();
};

}  // namespace OVFramework::Framework
