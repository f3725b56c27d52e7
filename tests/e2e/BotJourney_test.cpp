// The built-in player's whole way from a fresh data folder: splash and ad, home, map, the first level
// node, loading, the level, the end screen and back to the map, with every step a touch; then a
// second start of the same installation finds the win and its coins in the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/sdk/Sdks.h"
#include "engine/sdk/WindowAdPresenter.h"
#include "engine/ui/Button.h"
#include "game/gameplay/ai/SoldierAgent.h"
#include "game/gameplay/bot/LevelBot.h"
#include "game/gameplay/level/GameManager.h"
#include "game/gameplay/player/INC.h"
#include "game/model/ProfileData.h"
#include "game/model/RegionList.h"
#include "game/services/Ads/AppOpenAdManager.h"
#include "game/ui/bot/MenuBot.h"
#include "game/ui/menu/UIHomeWindow.h"
#include "game/ui/menu/UIMapCells.h"
#include "game/ui/menu/UIMapScrollView.h"
#include "tests/e2e/E2eApp.h"

namespace e2e {
namespace {

using Ferrox::Runtime::MenuBot;

// A run of the bot over the real start with device input and the ad placeholder a window shows.
class BotRun {
 public:
  BotRun(const Installation& install, MenuBot::Settings settings) : run(install), input(*run.world) {
    // Fresh stand-ins, as in a new process, showing their ads the way a window does.
    engine::Sdks::ResetAll();
    engine::Sdks::SetAdPresenter(std::make_shared<engine::WindowAdPresenter>());
    AppOpenAdManager::SetSplashAdShown(false);
    bot = std::make_unique<MenuBot>(*run.world, settings);
    run.world->Scenes().LoadSceneNow(run.world->Scenes().BuildScenes().front());
  }
  ~BotRun() {
    bot.reset();
    // The ad stand-ins keep the presenter they were made with.
    engine::Sdks::ResetAll();
    // The virtual controls outlive the world; a later world counts its frames from 0 again.
    for (auto name : Ferrox::INC::GetAxes()) engine::CrossPlatformInputManager::UnRegisterVirtualAxis(name);
    for (auto name : Ferrox::INC::GetButtons())
      engine::CrossPlatformInputManager::UnRegisterVirtualButton(name);
    engine::CrossPlatformInputManager::SwitchActiveInputMethod(engine::ActiveInputMethod::Hardware);
  }
  // Frames until the predicate holds or the bot is done; false when the frames ran out first.
  bool Until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      run.world->Frame();
    }
    return done();
  }
  std::vector<std::string> Steps() const {
    std::vector<std::string> out;
    for (auto& s : bot->Journey()) out.push_back(s.what);
    return out;
  }

  GameRun run;
  engine::InputSystem input;
  std::unique_ptr<MenuBot> bot;
};

// Whether `wanted` appears in `steps` in this order (other steps may come between).
bool InOrder(const std::vector<std::string>& steps, const std::vector<std::string>& wanted) {
  auto at = steps.begin();
  for (const auto& w : wanted) {
    at = std::find(at, steps.end(), w);
    if (at == steps.end()) return false;
    ++at;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& steps) {
  std::string out;
  for (const auto& s : steps) out += s + "; ";
  return out;
}

RegionData* Harbor() {
  for (RegionData* r : App::User()->Regions())
    if (r && GameManager::RegionName(r) == "Harbor") return r;
  return nullptr;
}

// The draws of a run (spawns, spread, the soldiers and the bot's aim) from one seed, as --seed does.
struct Seeded {
  explicit Seeded(int seed) {
    engine::Random::InitState(seed);
    Ferrox::Runtime::LevelBot::SetSeed(static_cast<std::uint32_t>(seed));
    GameManager::SetRunSeed(seed);
    SoldierAI::SoldierAgent::SetFirstSeed(seed * 64 + 1);
  }
  ~Seeded() { GameManager::SetRunSeed(std::nullopt); }
};

TEST(BotJourney, FromAFreshFolderTheBotWinsHarborOneThroughTheScreensAndASecondStartKeepsIt) {
  ::unsetenv("VARDOSK_TITLE_ID");
  Installation install;
  Seeded seeded(1);
  int coinsAfter = 0;
  {
    BotRun run(install, {});
    int coinsBefore = -1, reward = -1, talentReward = -1;
    bool backOnMap = run.Until(
        [&] {
          if (coinsBefore < 0 && App::IsVaild() && App::User()) coinsBefore = App::User()->SoftCurrency();
          if (GameManager* gm = GameManager::Instance();
              gm && gm->GetGameState() == GameState::COMPLETED && reward < 0) {
            reward = gm->Reward();
            talentReward = gm->TalentReward();
          }
          return run.bot->Finished() || InOrder(run.Steps(), {"won Harbor 1", "map"});
        },
        60 * 240);
    auto steps = run.Steps();
    ASSERT_TRUE(backOnMap) << Joined(steps);
    EXPECT_FALSE(run.bot->Finished()) << run.bot->Reason();
    EXPECT_TRUE(InOrder(
        steps, {"splash", "ad", "tap ad close", "home", "tap Campaign", "map", "tap level node Harbor 1",
                "loading", "level Harbor 1", "won Harbor 1", "end screen", "tap end screen Home", "map"}))
        << Joined(steps);
    EXPECT_EQ(run.bot->LevelsWon(), 1);
    ASSERT_GT(reward, 0);
    coinsAfter = App::User()->SoftCurrency();
    EXPECT_EQ(coinsAfter, coinsBefore + 2 * reward + talentReward)
        << "the win's reward, doubled for the video";
    ASSERT_NE(Harbor(), nullptr);
    EXPECT_EQ(Harbor()->CurrentLevel(), 1) << "level 1 won, level 2 is next";
  }
  // The second start reads the profile back from the save the first one wrote.
  GameRun again(install);
  ASSERT_GT(again.Start(), 0);
  ASSERT_NE(Harbor(), nullptr);
  EXPECT_EQ(Harbor()->CurrentLevel(), 1);
  EXPECT_EQ(App::User()->SoftCurrency(), coinsAfter);
}

TEST(BotJourney, ABotThatStandsStillInTheLevelLosesItAndTheRunEnds) {
  ::unsetenv("VARDOSK_TITLE_ID");
  Installation install;
  MenuBot::Settings idle;
  idle.idle = true;
  BotRun run(install, idle);
  ASSERT_TRUE(run.Until([&] { return run.bot->Finished(); }, 60 * 400)) << Joined(run.Steps());
  EXPECT_EQ(run.bot->Reason(), "lost Harbor 1") << Joined(run.Steps());
  EXPECT_TRUE(
      InOrder(run.Steps(), {"home", "map", "tap level node Harbor 1", "level Harbor 1", "lost Harbor 1"}));
  EXPECT_EQ(run.bot->LevelsWon(), 0);
  EXPECT_EQ(Harbor()->CurrentLevel(), 0) << "nothing won";
}

// A button the player cannot press stops the bot too: it has no way round the screens, and the run
// ends saying where it stuck.
TEST(BotJourney, ADisabledButtonStopsTheBotWhereItStands) {
  ::unsetenv("VARDOSK_TITLE_ID");
  Installation install;
  MenuBot::Settings settings;
  settings.stuckSeconds = 3;
  BotRun run(install, settings);
  engine::Button* campaign = nullptr;
  ASSERT_TRUE(run.Until(
      [&] {
        if (auto* home = engine::FindObjectOfType<UIHomeWindow>(); home && !campaign)
          if (engine::Transform* t = home->transform().Find("Campaign"))
            if ((campaign = t->gameObject().GetComponent<engine::Button>())) campaign->SetInteractable(false);
        return run.bot->Finished();
      },
      60 * 60))
      << Joined(run.Steps());
  ASSERT_NE(campaign, nullptr);
  EXPECT_TRUE(run.bot->Stuck());
  EXPECT_EQ(run.bot->Reason(), "stuck at home") << Joined(run.Steps());
  EXPECT_FALSE(run.bot->Saw("map"));
  EXPECT_FALSE(run.bot->Saw("tap Campaign"));
}

// Deeper in a region the wanted node starts out of the level list's view, and the end screen's way
// out passes its dialogs (rating, gift, an interstitial to close). The test wins the level for the
// bot, which stands still, so only the screens are on trial here.
TEST(BotJourney, DeepInTheRegionTheBotScrollsToTheNodeAndLeavesTheEndScreenPastItsDialogs) {
  ::unsetenv("VARDOSK_TITLE_ID");
  Installation install;
  MenuBot::Settings idle;
  idle.idle = true;
  idle.doubleReward = false;  // a doubled reward skips the interstitial
  BotRun run(install, idle);
  constexpr int kLevel = 12;  // 0-based 11: several rows below the list's first view
  bool placed = false, scrolled = false, ended = false;
  bool backOnMap = run.Until(
      [&] {
        if (!placed && run.bot->Saw("home")) {
          Harbor()->SetCurrentLevel(kLevel - 1);
          placed = true;
        }
        // The list opens centred on the wanted node; flicked back to its top, as a player might.
        if (auto* map = engine::FindObjectOfType<UIMapScrollView>();
            !scrolled && map && run.bot->Saw("map")) {
          UIMapLevelList* list = map->_levelList.get();
          if (list && list->gameObject().ActiveInHierarchy() && list->_scrollRect) {
            list->_scrollRect->SetVerticalNormalizedPosition(1);
            scrolled = true;
          }
        }
        if (GameManager* gm = GameManager::Instance();
            !ended && gm && gm->Playing() && gm->TotalEnemiesCount() > 0) {
          for (int i = gm->Killed(); i < gm->TotalEnemiesCount(); ++i) gm->OnEnemyDeath(nullptr, false);
          ended = true;
        }
        return run.bot->Finished() || InOrder(run.Steps(), {"won Harbor 12", "map"});
      },
      60 * 240);
  auto steps = run.Steps();
  ASSERT_TRUE(backOnMap) << Joined(steps);
  EXPECT_TRUE(scrolled);
  EXPECT_TRUE(InOrder(steps, {"map", "drag level list", "tap level node Harbor 12", "loading",
                              "level Harbor 12", "won Harbor 12", "end screen", "tap end screen Home",
                              "tap RatePopup/Later", "ad", "tap ad close", "map"}))
      << Joined(steps);
  EXPECT_EQ(Harbor()->CurrentLevel(), kLevel);
}

}  // namespace
}  // namespace e2e
