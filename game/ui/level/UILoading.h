#pragma once
// The loading screen: a random tip, a bar filled over a fixed time toward the progress the
// application reports (which holds at 0.9 until the level may activate), a rectangle ad or a
// promotion picture meanwhile when one is ready, the music stopped 2 s before the end, and then
// the level's activation.
// The bar counts game time; the loaders reset the time scale to 1 before coming here.
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"

class UILoading : public engine::Behaviour {
 public:
  // The bar for a time into the load: progress × t / d while t ≤ d, then 1.
  static float BarValue(float progress, float timePassed, float duration);

  void OnTap();
  bool CanStart() const { return _canStart; }
  bool Started() const { return started; }
  float Duration() const { return _duration; }
  bool MusicStopped() const { return _musicPaused; }
  float Progress() const { return _currentLoadingProgress; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

  engine::Ref<engine::Slider> _loadingSlider;
  float _duration = 5;  // seconds; 2 on the short path
  std::vector<engine::Ref<engine::GameObject>> _tips;
  std::vector<engine::Ref<engine::GameObject>> _tipsBg;

  template <class V>
  void Fields(V& v) {
    v("_loadingSlider", _loadingSlider);
    v("_duration", _duration);
    v("_tips", _tips);
    v("_tipsBg", _tipsBg);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnTap", &UILoading::OnTap);
  }

 private:
  void StartLevel();
  void ChoosePath();

  float _currentLoadingProgress = 0;
  float _timePasted = 0;
  bool _musicPaused = false;
  bool _showingAds = false;
  bool _canStart = false;
  bool started = false;
  bool pathChosen = false;
  engine::Subscription progress;
};
