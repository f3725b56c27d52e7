/*
 * Fills in the selected region's progress on activation, then walks through the list of regions,
 * one picture at a time. OnEnable clears both images and calls ShowRegion, and Update calls it
 * again with the next index once the wait is over. The two images swap roles at each change:
 * _current is the one in view and the other takes the next picture.
 */
#include "game/ui/menu/UIHomeCompainPin.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/App.h"
#include "game/model/RegionList.h"

using OVFramework::Framework::App;

namespace {
RegionList* Regions() { return App::IsVaild() && App::User() ? &App::User()->Regions() : nullptr; }
}  // namespace

// Level 3 of 7 gives 3 / 6 = 0.5, and level 6 gives a full bar.
float UIHomeCompainPin::Progress(int currentLevel, int totalLevels) {
  if (totalLevels <= 1) return currentLevel > 0 ? 1.0f : 0.0f;
  // A saved level is not clamped when it is read back: the bar never runs past its ends.
  return std::clamp(static_cast<float>(currentLevel) / static_cast<float>(totalLevels - 1), 0.0f, 1.0f);
}

void UIHomeCompainPin::OnEnable() {
  RegionList* regions = Regions();
  RegionData* region = regions ? regions->Selected() : nullptr;
  if (!region) return;
  float p = Progress(region->CurrentLevel(), region->TotalLevel());
  if (_progressSlider) _progressSlider->SetFillAmount(p);
  if (_progressValue) _progressValue->SetText(engine::Format("{0:N0}%", std::round(p * 100)));
  // Re-activation starts over from the selected region's picture.
  for (auto* t : {_thumbnail1.get(), _thumbnail2.get()})
    if (t) {
      engine::Tweens::Kill(t);
      t->gameObject().SetActive(false);
    }
  // With no current image ShowRegion puts the picture up at once instead of fading.
  _current = nullptr;
  ShowRegion(std::max(0, regions->IndexOf(region)));
}

void UIHomeCompainPin::OnDisable() {
  for (auto* t : {_thumbnail1.get(), _thumbnail2.get()})
    if (t) engine::Tweens::Kill(t);
}

void UIHomeCompainPin::Update() {
  if (engine::Time::GameTime() > _lastChangeTime + _duration) ShowRegion(_currentRegionIndex + 1);
}

void UIHomeCompainPin::ShowRegion(int index) {
  RegionList* regions = Regions();
  float now = engine::Time::GameTime();
  if (!regions || regions->Count() == 0) {
    _lastChangeTime = now;  // nothing to show; look again after a while
    return;
  }
  int count = regions->Count();
  // Wraps in both directions: with 4 regions, index 4 becomes 0 and -1 becomes 3.
  _currentRegionIndex = ((index % count) + count) % count;
  RegionData* region = (*regions)[_currentRegionIndex];
  engine::Sprite* picture = region ? region->SceneThumbnail() : nullptr;
  if (!_current) {
    if (!_thumbnail1) return;
    _thumbnail1->SetSprite(picture);
    _thumbnail1->SetColor(engine::Color::white);
    _thumbnail1->gameObject().SetActive(true);
    _current = _thumbnail1.get();
    _lastChangeTime = now;
    return;
  }
  engine::Image* next = _current.get() == _thumbnail1.get() ? _thumbnail2.get() : _thumbnail1.get();
  if (!next) return;
  engine::Image* old = _current.get();
  engine::Tweens::Kill(next);
  next->SetSprite(picture);
  next->SetColor(engine::Color::white);
  next->gameObject().SetActive(true);
  next->transform().SetAsFirstSibling();  // behind the one fading out
  engine::Ref<engine::Image> incoming(next);
  engine::Ref<engine::Image> outgoing(old);
  // _current changes only when the fade ends; with no tween to wait for, it changes at once.
  if (auto t = engine::Tweens::Fade(*old, 0, _fadeDuration))
    t->OnComplete([this, incoming, outgoing] {
      if (outgoing) outgoing->gameObject().SetActive(false);
      _current = incoming;
    });
  else
    _current = next;
  // Set ahead by the fade so the new picture gets its full stay: with 2 s and 5 s the next change
  // comes about 7 s from now.
  _lastChangeTime = now + _fadeDuration;
}
