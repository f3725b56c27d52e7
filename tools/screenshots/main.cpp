// vardosk_screenshots: plays the game headless from a fresh data folder, taps through the menus
// into the first level, wins it, and writes a picture of each screen on the way (drawn offscreen).
//   vardosk_screenshots [--out DIR] [--size WxH] [--touch] [--extra] [--menus]
// --menus instead walks every menu screen and popup (menu_*.png), each left with the back key.
// The level is drawn twice: as a window shows it (the touch layout with its keyboard hints) and
// as a phone does, once a finger has played (level_touch). --touch draws the phone's look
// throughout; --extra adds the buy popup and its icons in flight, the pause panel and its popups,
// the weapon switch, a lost level's end screen and the loading screen of its retry.
#include <stdlib.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/render/FrameCapture.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTestDriver.h"
#include "game/core/App.h"
#include "game/core/AppState.h"
#include "game/core/CustomPrefs.h"
#include "game/gameplay/level/GameManager.h"
#include "game/model/PlayerProfile.h"
#include "game/model/PowerupData.h"
#include "game/model/RegionList.h"
#include "game/model/WeaponData.h"
#include "game/ui/level/UILoading.h"
#include "game/ui/level/UITouchControls.h"
#include "game/ui/menu/UIMapScrollView.h"
#include "game/ui/menu/UIRatePopup.h"
#include "game/ui/menu/UIWeaponScrollView.h"

namespace {

using OVFramework::Framework::App;
using OVFramework::Framework::AppState;

struct Options {
  std::filesystem::path out = "docs/images";
  int width = 1280, height = 720;
  bool touch = false, extra = false, menus = false;
};

bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc() && b.ec == std::errc() && a.ptr == s.data() + x &&
         b.ptr == s.data() + s.size() && w >= 320 && h >= 240 && w <= 4096 && h <= 4096;
}

class Shooter {
 public:
  Shooter(const Options& o, const std::filesystem::path& home) : options(o) {
    engine::Log::SetConsole(false);
    engine::MainThreadDispatcher::MarkMainThread();
    engine::Device::SetMachineIdFiles({home / "machine-id"});
    engine::DataFolder::SetOverride(home / "data");
    engine::KeyValueStore::SetDefault(std::make_unique<engine::KeyValueStore>(home / "data" / "prefs.json"));
    OVFramework::Core::CustomPrefs::Clear();
    App::ResetRunState();
    App::SetWaitForWrites(true);
    engine::WindowOptions window;
    window.width = o.width;
    window.height = o.height;
    backend.Open(window);  // the screen size the layouts and the pictures follow
    app::RegisterAllTypes();
    engine::Random::InitState(1);  // the new player's name, the spawns, the soldiers' choices
    UITouchControls::SetTouchMode(o.touch);
    engine::WorldOptions wo;
    wo.assets = VARDOSK_SOURCE_DIR "/assets";
    world = std::make_unique<engine::World>(std::move(wo));
    drain = world->AddPhaseHandler(engine::FramePhase::Input,
                                   [] { engine::MainThreadDispatcher::Default().Drain(); });
    audio = std::make_unique<engine::AudioSystem>(*world);
    ui = std::make_unique<engine::UiTestDriver>(*world);
  }
  ~Shooter() {
    ui.reset();
    audio.reset();
    drain.Reset();
    world.reset();
    App::ResetRunState();
    OVFramework::Core::CustomPrefs::Clear();
    engine::KeyValueStore::SetDefault(nullptr);
    engine::DataFolder::SetOverride({});
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame();
  }
  bool Until(const std::function<bool()>& done, int maxFrames = 3600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world->Frame();
    }
    return done();
  }
  bool InMenus() {
    return App::IsVaild() && App::State() == AppState::Menus &&
           world->Scenes().GetActiveScene().Name() == "Menu" && !world->Scenes().IsLoading();
  }
  bool InLevel() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Playing() && !world->Scenes().IsLoading();
  }
  bool Tap(const std::string& path, int settle = 60) {
    if (!ui->Click(path)) {
      std::fprintf(stderr, "vardosk_screenshots: cannot tap %s\n", path.c_str());
      return false;
    }
    Frames(settle);
    return true;
  }
  bool Shot(const std::string& name) {
    engine::CapturedFrame frame;
    std::string why;
    if (!engine::CaptureFrame(*world, frame, &why)) {
      std::fprintf(stderr, "vardosk_screenshots: cannot draw %s: %s\n", name.c_str(), why.c_str());
      return false;
    }
    auto file = options.out / (name + ".png");
    if (!frame.WritePng(file)) {
      std::fprintf(stderr, "vardosk_screenshots: cannot write %s\n", file.c_str());
      return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
  }

  int Run() {
    if (!world->Scenes().LoadSceneNow(world->Scenes().BuildScenes().front())) return 1;
    if (!Until([this] { return InMenus(); })) return Fail("the menus never came up");
    Frames(90);  // the balance counts up
    const std::string w = "Canvas/Windows/";
    if (options.menus) return MenuTour();
    if (!Shot("home")) return 1;
    if (!Tap(w + "HomeWindow/Weapons", 90) || !Shot("weapons")) return 1;
    // The first region's card opens its levels; the first level is the one to play.
    if (!Tap(w + "ShopWindow/Header/Back") || !Tap(w + "HomeWindow/Campaign", 60)) return 1;
    if (!ui->IsVisible(w + "MapWindow/Start") && !Tap(w + "MapWindow/Strip/CardTemplate(Clone)", 90))
      return 1;
    if (!Shot("map") || !Tap(w + "MapWindow/Start", 1)) return 1;
    if (!Until([this] { return InLevel(); })) return Fail("the level never started");
    Frames(150);
    if (!Shot("level")) return 1;
    if (!options.touch) {
      UITouchControls::SetTouchMode(true);
      Frames(2);
      if (!Shot("level_touch")) return 1;
      UITouchControls::SetTouchMode(false);
      Frames(2);
    }
    GameManager* gm = GameManager::Instance();
    if (options.extra) {
      if (auto* medkit =
              engine::Resources::Load<OVFramework::Framework::Powerup::PowerupData>("Powerups/Medkit")) {
        int units = medkit->Amount();
        medkit->SetAmount(0);
        Frames(2);
        if (!Tap("LevelUI/Touch/Powerups/Powerup1", 30) || !Shot("buy_powerup")) return 1;
        if (!Tap("LevelUI/BuyPowerup/Panel/Close", 30)) return 1;
        // Bought: the pack's icons fly from the popup's icon to the powerup button.
        int coins = App::User()->SoftCurrency();
        App::User()->SetSoftCurrency(100000);
        if (!Tap("LevelUI/Touch/Powerups/Powerup1", 30) || !Tap("LevelUI/BuyPowerup/Panel/Pack/Buy", 12) ||
            !Shot("powerup_bought"))
          return 1;
        Frames(60);
        App::User()->SetSoftCurrency(coins);
        medkit->SetAmount(units);
      }
      gm->Pause();
      Frames(30);
      if (!Shot("pause")) return 1;
      if (!Tap("LevelUI/Pause/Panel/Powerups", 30) || !Shot("powerups")) return 1;
      if (!Tap("LevelUI/PowerupsPopup/Panel/Cards/Medkit/Pack/Buy", 30) || !Shot("thanks")) return 1;
      if (!Tap("LevelUI/Thanks/Panel/Ok", 30)) return 1;
      if (!Tap("LevelUI/PowerupsPopup/Panel/Close", 30) || !Tap("LevelUI/Pause/Panel/More", 30) ||
          !Shot("options"))
        return 1;
      gm->Resume();
      Frames(5);
      if (!Tap("LevelUI/Touch/Controls/SwitchWeapon", 30) || !Shot("weapon_switch")) return 1;
      if (!Tap("LevelUI/WeaponSwitch/Panel/Close", 30)) return 1;
      // A lost level, then Retry through the loading screen into the level again.
      gm->GameOver();
      if (!Until([this] { return ui->IsVisible("LevelUI/EndScreen/Panel/Buttons"); }))
        return Fail("the lost level's end screen never offered its buttons");
      Frames(30);
      if (!Shot("end_lost") || !Tap("LevelUI/EndScreen/Panel/Buttons/Retry", 1)) return 1;
      if (!Until([] { return engine::FindObjectOfType<UILoading>() != nullptr; }))
        return Fail("no loading screen");
      Frames(45);
      if (!Shot("loading")) return 1;
      if (!Until([this] { return InLevel(); })) return Fail("the level never started again");
      Frames(30);
      gm = GameManager::Instance();
    }
    for (int i = 0, n = gm->TotalEnemiesCount(); i < n; ++i) gm->OnEnemyDeath(nullptr, i == 0);
    if (!Until([this] { return ui->IsVisible("LevelUI/EndScreen/Panel/Buttons"); }))
      return Fail("the end screen never offered its buttons");
    Frames(30);
    return Shot("end") ? 0 : 1;
  }
  // Each stop: the taps from the home screen, a picture, then back home with the back key.
  int MenuTour() {
    const std::string w = "Canvas/Windows/", p = "Canvas/Popups/", bar = w + "TopBar/Bar/";
    auto back = [this](int n) {
      for (int i = 0; i < n; ++i) {
        ui->Back();
        Frames(30);
      }
    };
    // Every fifth change of screen may bring the rectangle ad: closed as a player would.
    auto tap = [&](const std::string& path, int settle = 60) {
      if (!Tap(path, settle)) return false;
      if (ui->IsVisible(p + "SplashAdPopup/Panel/Close")) return Tap(p + "SplashAdPopup/Panel/Close", settle);
      return true;
    };
    auto stop = [&](const std::vector<std::string>& taps, const std::string& name, int backs,
                    int settle = 60) {
      for (auto& t : taps)
        if (!tap(t, settle)) return false;
      if (!Shot("menu_" + name)) return false;
      back(backs);
      return true;
    };
    ProfileData* user = App::User();
    if (!user) return Fail("no profile");
    // The names players type, in several scripts at once (the badge, the profile, the leaderboard).
    if (PlayerProfile* profile = user->Profile()) profile->SetDisplayName("王小明 さくら 김민준 Дима");
    if (!Shot("menu_home") || !stop({bar + "Exit"}, "quit", 1)) return 1;
    if (!stop({w + "HomeWindow/Weapons"}, "weapons", 0, 90)) return 1;
    // A weapon not owned yet: its buy panel, the thanks for it, and the shortfall for another.
    auto* strip = ui->Get<UIWeaponScrollView>(w + "ShopWindow/Strip");
    std::vector<UIWeaponCell*> forSale;
    if (strip)
      for (auto& c : strip->Cells())
        if (c && c->Weapon() && !c->Weapon()->Owned()) forSale.push_back(c.get());
    if (forSale.size() >= 2) {
      user->SetSoftCurrency(*forSale[0]->Weapon()->SoftCurrencyCost() + 50);
      forSale[0]->Select();
      Frames(90);
      if (!Shot("menu_weapons_buy") || !stop({w + "ShopWindow/Actions/Buy/Soft"}, "thanks_weapon", 1))
        return 1;
      forSale[1]->Select();
      Frames(30);
      if (!stop({w + "ShopWindow/Actions/Buy/Soft"}, "shortfall", 1)) return 1;
    }
    back(1);
    // The current level's pulse while it plays, and at rest.
    if (!stop({w + "HomeWindow/Campaign"}, "map", 0) ||
        !stop({w + "MapWindow/Strip/CardTemplate(Clone)"}, "map_opening", 0, 50))
      return 1;
    Frames(90);
    if (!Shot("menu_map_open")) return 1;
    // The last region open, as a player far into the campaign finds it.
    if (auto* strip = ui->Get<UIMapScrollView>(w + "MapWindow/Strip")) {
      RegionList& regions = user->Regions();
      for (int i = 0; i < regions.Count(); ++i) regions[i]->Unlock();
      if (regions.Count() > 0) {
        for (auto& c : strip->Cells())
          if (auto* card = dynamic_cast<UIMapCell*>(c.get())) card->Redraw();
        strip->SelectRegion(regions[regions.Count() - 1]);
        Frames(150);
        if (!Shot("menu_map_last_open")) return 1;
      }
    }
    back(1);
    user->SetSoftCurrency(100000);
    if (!stop({w + "HomeWindow/TalentsBig"}, "talents", 0) ||
        !stop({w + "TalentsWindow/Grid/CellTemplate(Clone)"}, "talent_tooltip", 0) ||
        !tap(w + "TalentsWindow/Info/Close", 30) ||
        !stop({w + "TalentsWindow/Upgrade/Soft"}, "roulette", 0, 40) ||
        !Until([&] { return ui->IsVisible(p + "TalentUpgradedPopup/Panel/Ok"); }, 900))
      return Fail("the roulette never ended");
    Frames(30);
    if (!Shot("menu_talent_upgraded")) return 1;
    back(2);
    if (!stop({w + "HomeWindow/Team"}, "squad", 1, 90) ||
        !stop({w + "HomeWindow/RankingBig"}, "statistics", 1, 90) || !stop({bar + "Profile"}, "profile", 0) ||
        !stop({w + "PlayerInfoWindow/Card/Avatar/Change"}, "avatar", 2) ||
        !stop({bar + "Options"}, "options", 1) || !stop({bar + "Package"}, "packstore_packages", 0) ||
        !stop({w + "PackStoreWindow/Scroll/Content/Medkits/Soft"}, "thanks_pack", 2) ||
        !stop({bar + "Coins/Plus"}, "packstore_coins", 1))
      return 1;
    if (RegionData* first = user->Regions()[0]) first->SetCurrentLevel(5);  // the daily bonus opens
    if (!tap(bar + "Options")) return 1;
    back(1);
    if (!stop({w + "HomeWindow/Daily"}, "daily", 1)) return 1;
    // The rating popup (the end screen's, drawn here over home) and the wait cover of its review.
    if (auto* prefab = engine::Resources::Load<engine::GameObject>("UI/Menu/RatePopup"))
      if (engine::GameObject* popups = world->Scenes().GetActiveScene().FindPath("Canvas/Popups")) {
        auto* rate = engine::Instantiate(*prefab, &popups->transform())
                         ->GetComponent<OVFramework::Framework::Rater::UIRatePopup>();
        if (!rate) return Fail("the rating popup has no UIRatePopup");
        rate->Show();
        Frames(30);
        rate->OnStarNamed("4");
        Frames(5);
        if (!Shot("menu_rate")) return 1;
        rate->Dismiss(true);
        Frames(5);
      }
    App::ShowLoadingPopup(true);
    Frames(20);
    if (!Shot("menu_wait")) return 1;
    App::ShowLoadingPopup(false);
    Frames(2);
    return 0;
  }
  int Fail(const char* why) {
    std::fprintf(stderr, "vardosk_screenshots: %s\n", why);
    return 1;
  }

  Options options;
  engine::HeadlessBackend backend;
  std::unique_ptr<engine::World> world;
  engine::Subscription drain;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::UiTestDriver> ui;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      o.out = args[++i];
    } else if (args[i] == "--size" && i + 1 < args.size()) {
      if (!ParseSize(args[++i], o.width, o.height)) {
        std::fprintf(stderr, "vardosk_screenshots: --size needs WxH (320x240 to 4096x4096), not '%s'\n",
                     args[i].c_str());
        return 2;
      }
    } else if (args[i] == "--touch") {
      o.touch = true;
    } else if (args[i] == "--extra") {
      o.extra = true;
    } else if (args[i] == "--menus") {
      o.menus = true;
    } else {
      std::fprintf(stderr,
                   "usage: vardosk_screenshots [--out DIR] [--size WxH] [--touch] [--extra] [--menus]\n");
      return 2;
    }
  }
  std::string why;
  if (!engine::OffscreenRenderingAvailable(&why)) {
    std::fprintf(stderr, "vardosk_screenshots: cannot draw offscreen here: %s\n", why.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  // A fresh installation each run, so the pictures show a new player's game.
  std::string pattern = (std::filesystem::temp_directory_path() / "vardosk-shots-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "vardosk_screenshots: cannot make a temporary folder\n");
    return 1;
  }
  std::filesystem::path home = pattern;
  std::ofstream(home / "machine-id") << "0123456789abcdef0123456789abcdef\n";
  int rc;
  {
    Shooter shooter(o, home);
    rc = shooter.Run();
  }
  std::filesystem::remove_all(home, ec);
  return rc;
}
