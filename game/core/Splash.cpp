#include "game/core/Splash.h"

#include "engine/base/Log.h"
#include "game/core/App.h"
#include "game/core/AutoLoadSingleton.h"
#include "game/core/CrosspromotionAccess.h"
#include "game/services/Ads/AppOpenAdManager.h"

using OVFramework::Framework::App;
using OVFramework::Framework::AppState;
using OVFramework::Services::CrosspromotionAccess;

void Splash::Start() { StartRoutine(StartSequence()); }

void Splash::OnDisable() { crosspromotionLoaded.Reset(); }

engine::Routine Splash::StartSequence() {
  co_await engine::Wait::Seconds(StartDelay);
  OVFramework::Core::AutoLoadSingleton<App>::Create();
  co_await engine::Wait::NextFrame();
  auto* crosspromotion = CrosspromotionAccess::Instance();
  if (!crosspromotion || crosspromotion->IsLoaded()) {
    StartMenuStep();
    co_return;
  }
  crosspromotionLoaded = crosspromotion->Loaded().Subscribe([this] { OnCrosspromotionLoaded(); });
  waitCrosspromotionCo = StartRoutine(WaitCrosspromotion());
}

engine::Routine Splash::WaitCrosspromotion() {
  co_await engine::Wait::Seconds(CrosspromotionTimeout);
  StartMenuStep();
}

void Splash::OnCrosspromotionLoaded() {
  crosspromotionLoaded.Reset();
  if (waitCrosspromotionCo) StopRoutine(waitCrosspromotionCo);
  StartMenuStep();
}

void Splash::StartMenuStep() {
  if (menuStepStarted) return;
  menuStepStarted = true;
  StartRoutine(MenuStep());
}

engine::Routine Splash::MenuStep() {
  crosspromotionLoaded.Reset();
  AppOpenAdManager::ShowAd(AppOpenAdManager::Location::Splash);
  co_await engine::Wait::Seconds(AdCheckDelay);
  while (AppOpenAdManager::IsAdShowing()) co_await engine::Wait::NextFrame();
  if (!App::IsVaild()) {
    engine::Log::Error(
        "No application object (the \"App\" resource is missing or has no App); staying on the splash");
    co_return;
  }
  if (App::State() == AppState::Splash) App::GoToMenu(OVFramework::Framework::UI::UIScreenType::Home);
}
