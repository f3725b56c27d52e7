#include "game/ui/menu/UIFlashingEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/RandomGenerator.h"

namespace {

// Fades the target in after a random delay; `running` is set until the fade ends or is cut short.
template <class Target>
void FadeIn(engine::Behaviour& owner, Target* target, float duration, float delayMin, float delayMax,
            bool& running) {
  if (!owner.gameObject().ActiveInHierarchy() || !target || running) return;
  target->SetAlpha(0);
  float delay = OVFramework::Framework::RandomGenerator::Global().Range(delayMin, delayMax);
  running = true;
  auto t = engine::Tweens::Fade(*target, 1, duration);
  if (!t) {
    target->SetAlpha(1);
    running = false;
    return;
  }
  bool* flag = &running;
  engine::Ref<engine::Behaviour> self(&owner);
  t->SetEase(engine::Ease::InOutBounce).SetDelay(delay).OnComplete([flag, self] {
    if (self) *flag = false;
  });
}

// A fade cut short (the object went inactive) shows the target whole and may start again.
template <class Target>
void StopFade(Target* target, bool& running) {
  if (!running) return;
  running = false;
  if (target) {
    engine::Tweens::Kill(target);
    target->SetAlpha(1);
  }
}

}  // namespace

void UIFlashingEffect::StartEffect() {
  FadeIn(*this, _canvasGroup.get(), _duration, _delayMin, _delayMax, _isEffect);
}
void UIFlashingEffect::OnDisable() { StopFade(_canvasGroup.get(), _isEffect); }

void UIFlashingImage::StartEffect() {
  FadeIn(*this, _target.get(), _duration, _delayMin, _delayMax, _isEffect);
}
void UIFlashingImage::OnDisable() { StopFade(_target.get(), _isEffect); }
