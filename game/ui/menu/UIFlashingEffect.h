#pragma once
// One-time fade-ins after a random delay, so several on a screen light up at scattered moments:
// a group's alpha (UIFlashingEffect) or one image's (UIFlashingImage). "StartEffect" replays it.
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

class UIFlashingEffect : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  float _duration = 0.5f;  // s
  float _delayMin = 0;     // s
  float _delayMax = 0.8f;  // s

  bool Running() const { return _isEffect; }
  void StartEffect();
  void OnEnable() override { StartEffect(); }
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_canvasGroup", _canvasGroup);
    v("_duration", _duration);
    v("_delayMin", _delayMin);
    v("_delayMax", _delayMax);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("StartEffect", &UIFlashingEffect::StartEffect);
  }

 private:
  bool _isEffect = false;
};

class UIFlashingImage : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _target;
  float _duration = 0.5f;  // s
  float _delayMin = 0;     // s
  float _delayMax = 0.8f;  // s

  bool Running() const { return _isEffect; }
  void StartEffect();
  void OnEnable() override { StartEffect(); }
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_target", _target);
    v("_duration", _duration);
    v("_delayMin", _delayMin);
    v("_delayMax", _delayMax);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("StartEffect", &UIFlashingImage::StartEffect);
  }

 private:
  bool _isEffect = false;
};
