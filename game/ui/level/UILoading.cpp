/*
 * Runs the loading screen on a timer and then activates the loaded scene. Awake subscribes to the
 * reported progress, OnEnable resets the timer and bar, and the first Update chooses between a
 * banner and the short path. Later updates move the bar from both time and progress until the
 * duration is over, when StartLevel activates the scene and hides the banners.
 */
#include "game/ui/level/UILoading.h"

#include "engine/base/Random.h"
#include "engine/scene/Time.h"
#include "game/core/App.h"
#include "game/core/SoundManager.h"
#include "game/services/Ads/Ads.h"
#include "game/ui/menu/UICrosspromotionRectBanner.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

namespace {
// Sets every object in the list on or off, so one left visible from before goes off when another
// is picked.
void ShowOne(std::vector<engine::Ref<engine::GameObject>>& list) {
  if (list.empty()) return;
  int pick = engine::Random::Range(0, static_cast<int>(list.size()));
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (engine::GameObject* go = list[static_cast<size_t>(i)].get()) go->SetActive(i == pick);
}
}  // namespace

// With progress 0.9, 2.5 s into 5 s gives 0.9 * 0.5 = 0.45. The first test also keeps a zero
// duration from dividing by zero.
float UILoading::BarValue(float progress, float t, float d) {
  if (d <= 0 || t > d) return 1;
  return progress * (t / d);
}

void UILoading::Awake() {
  progress = App::Progress().Subscribe([this](float p) { _currentLoadingProgress = p; });
}

void UILoading::OnDestroy() { progress.Reset(); }

void UILoading::OnEnable() {
  if (engine::Slider* s = _loadingSlider.get()) {
    s->gameObject().SetActive(true);
    s->SetValueWithoutNotify(0);
  }
  _timePasted = 0;
  _musicPaused = false;
  _canStart = false;
  ShowOne(_tips);
  pathChosen = false;
}

// At the first frame rather than on activation: the loading scene's promotion banner learns its
// picture when it starts, after every object of the scene was enabled.
void UILoading::ChoosePath() {
  pathChosen = true;
  Ads::Ads* ads = App::Ads();
  UICrosspromotionRectBanner* promotion = UICrosspromotionRectBanner::Instance();
  // The ad wins when both are ready. A first session takes the short path even then.
  bool rectangle = ads && ads->RectangleBannerReady();
  bool promoted = promotion && promotion->Loaded();
  if (!App::FirstSession() && (rectangle || promoted)) {
    if (rectangle)
      ads->TryShowRectangleBanner(Ads::BannerPosition::Center);
    else
      promotion->Show();
    _showingAds = true;
  } else {
    _showingAds = false;
    // Must be set before Update compares the time with it, which is why the path is chosen ahead
    // of the timer step.
    _duration = 2;
    ShowOne(_tipsBg);
  }
}

void UILoading::Update() {
  if (_canStart) return;
  if (!pathChosen) ChoosePath();
  _timePasted += engine::Time::DeltaTime();
  if (_timePasted <= _duration) {
    if (engine::Slider* s = _loadingSlider.get())
      s->SetValueWithoutNotify(BarValue(_currentLoadingProgress, _timePasted, _duration));
    // With 5 s the music stops at 3 s; on the 2 s path the threshold is 0, so it stops on the
    // first frame. The flag limits this to one call per enable.
    if (!_musicPaused && _timePasted >= _duration - 2) {
      _musicPaused = true;
      OVFramework::Framework::Audio::SoundManager::StopMusic();
    }
    return;
  }
  if (engine::Slider* s = _loadingSlider.get()) {
    s->SetValueWithoutNotify(1);
    s->gameObject().SetActive(false);
  }
  _canStart = true;
  StartLevel();
}

void UILoading::OnTap() {
  if (_canStart) StartLevel();
}

void UILoading::StartLevel() {
  // Runs once, whether the bar's end or a tap gets here first.
  if (started) return;
  started = true;
  App::ActivateScene();
  // Both kinds of banner are hidden whichever path was taken, so neither is left over the level.
  if (UICrosspromotionRectBanner* promotion = UICrosspromotionRectBanner::Instance()) promotion->Hide();
  if (Ads::Ads* ads = App::IsVaild() ? App::Ads() : nullptr) {
    ads->HideBanner();
    ads->HideRectangleBanner();
  }
}
