/*
 * Drives the first scene as a chain of routines: a delay, creation of the application object, a
 * wait for cross-promotion, then the menu step. That wait ends by the loaded event or by the
 * timeout, and both lead to StartMenuStep, whose flag lets only the first through. The menu step
 * shows the app-open ad, checks that the application is still on the splash, and opens the
 * requested level or the home screen.
 */
#include "game/core/Splash.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "game/core/App.h"
#include "game/core/AutoLoadSingleton.h"
#include "game/core/LevelStartup.h"
#include "game/services/Ads/AppOpenAdManager.h"
#include "game/services/Promotion/Crosspromotion.h"

using OVFramework::Framework::App;
using OVFramework::Framework::AppState;
using OVFramework::Services::Promotion::Crosspromotion;

void Splash::Start() { StartRoutine(StartSequence()); }

// The subscribed lambda holds this object's pointer, so the subscription must not outlast the
// object's active time.
void Splash::OnDisable() { crosspromotionLoaded.Reset(); }

engine::Routine Splash::StartSequence() {
  co_await engine::Wait::Seconds(StartDelay);
  OVFramework::Core::AutoLoadSingleton<App>::Create();
  co_await engine::Wait::NextFrame();
  // IsVaild, not Instance: only a registered service counts, as no search is made.
  if (!Crosspromotion::IsVaild() || Crosspromotion::Instance()->IsLoaded()) {
    StartMenuStep();
    co_return;
  }
  crosspromotionLoaded = Crosspromotion::Loaded.Subscribe([this] { OnCrosspromotionLoaded(); });
  waitCrosspromotionCo = StartRoutine(WaitCrosspromotion());
}

engine::Routine Splash::WaitCrosspromotion() {
  co_await engine::Wait::Seconds(CrosspromotionTimeout);
  StartMenuStep();
}

void Splash::OnCrosspromotionLoaded() {
  crosspromotionLoaded.Reset();
  // Ends the timeout routine, which has nothing left to do once the manifest is in.
  if (waitCrosspromotionCo) StopRoutine(waitCrosspromotionCo);
  StartMenuStep();
}

void Splash::StartMenuStep() {
  if (menuStepStarted) return;
  menuStepStarted = true;
  StartRoutine(MenuStep());
}

engine::Routine Splash::MenuStep() {
  // After a timeout the subscription is still held; dropping it here keeps a late manifest from
  // calling back.
  crosspromotionLoaded.Reset();
  // A level asked for on the command line is for play-testing: no app-open ad in front of it.
  if (!OVFramework::Framework::LevelStartup::Pending()) {
    AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Splash);
    co_await engine::Wait::Seconds(AdCheckDelay);
    while (AppOpenAdManager::IsAdShowing()) co_await engine::Wait::NextFrame();
  }
  if (!App::IsVaild()) {
    engine::Log::Error(
        "No application object (the \"App\" resource is missing or has no App); staying on the splash");
    co_return;
  }
  // The waits above span many frames; if something else has moved the application on by now, it is
  // left where it is.
  if (App::State() != AppState::Splash) co_return;
  if (StartRequestedLevel()) co_return;
  App::GoToMenu(OVFramework::Framework::UI::UIScreenType::Home);
}

namespace {
// Kept outside the Splash object because the level finishes loading later, when the splash may be
// gone. The handler resets it, so it fires for one level only.
engine::Subscription& levelActivation() {
  static engine::Subscription subscription;
  return subscription;
}
}  // namespace

bool Splash::StartRequestedLevel() {
  using OVFramework::Framework::LevelStartup;
  const auto& request = LevelStartup::Pending();
  if (!request || !App::User()) return false;
  RegionData* region = nullptr;
  // Only the last component of the asset path is compared: a path ending in "/Forest" matches the
  // request "Forest". With several matches the last one wins.
  for (RegionData* r : App::User()->Regions())
    if (r && std::filesystem::path(r->AssetPath()).filename() == request->region) region = r;
  if (!region) {
    // Logged before Clear, since request refers to the pending entry itself.
    engine::Log::Error("No region '{}' in the profile; opening the menus", request->region);
    LevelStartup::Clear();
    return false;
  }
  App::User()->Regions().SetSelected(region);
  // Nobody taps the loading screen on a direct start: the level starts as soon as it has loaded.
  levelActivation() = App::LevelLoaded().Subscribe([] {
    App::ActivateScene();
    levelActivation().Reset();
  });
  App::LoadingLevel();
  return true;
}
