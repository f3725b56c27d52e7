#pragma once
// The home screen's campaign pin: the selected region's progress and the regions' pictures taking
// turns, each cross-fading into the next.
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIHomeCompainPin : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _progressSlider;  // a filled image
  engine::Ref<engine::Text> _progressValue;
  engine::Ref<engine::Image> _thumbnail1;
  engine::Ref<engine::Image> _thumbnail2;
  float _fadeDuration = 2;  // s
  float _duration = 5;      // s a picture stays before the next fades in

  int CurrentRegionIndex() const { return _currentRegionIndex; }
  engine::Image* Current() const { return _current.get(); }
  // Progress of a region as a fraction: won levels over the last level's index (a region of one level
  // has nothing left to win when its level is won).
  static float Progress(int currentLevel, int totalLevels);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_progressSlider", _progressSlider);
    v("_progressValue", _progressValue);
    v("_thumbnail1", _thumbnail1);
    v("_thumbnail2", _thumbnail2);
    v("_fadeDuration", _fadeDuration);
    v("_duration", _duration);
  }

 private:
  void ShowRegion(int index);
  int _currentRegionIndex = 0;
  engine::Ref<engine::Image> _current;
  float _lastChangeTime = 0;  // game time
};
