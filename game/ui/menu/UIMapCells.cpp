/*
 * Draws the map's region cards and level cells, builds the level list for a region and shares
 * drags between the map and that list. A card or cell keeps the data given to UpdateContent and
 * redraws from it, again on each activation. The list creates one cell per level, then scrolls
 * towards the current one. Drags that start on a cell go through UIMapDragable, which moves the
 * map sideways and passes the event on to the list's scroll area.
 */
#include "game/ui/menu/UIMapCells.h"

#include <algorithm>
#include <exception>

#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/App.h"
#include "game/services/Ads/Ads.h"
#include "game/services/Analystics/OVA.h"
#include "game/ui/menu/CellEntryEffect.h"
#include "game/ui/menu/MenuTexts.h"
#include "game/ui/menu/UIMapScrollView.h"

using OVFramework::Framework::App;
namespace Ads = OVFramework::Services::Ads;

// Level 3 of 7 gives 3 / 6 = 0.5; the clamp holds levels beyond the last at 1.
float MapRegionProgress(int currentLevel, int totalLevels) {
  if (totalLevels <= 1) return 1.0f;  // a one-level region has nothing left once entered
  float p = static_cast<float>(currentLevel) / static_cast<float>(totalLevels - 1);
  return std::clamp(p, 0.0f, 1.0f);
}

namespace {
Ads::Ads* TheAds() { return App::IsVaild() ? App::Ads() : nullptr; }
void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool value) {
  for (auto& o : objects)
    if (o) o->SetActive(value);
}
}  // namespace

// Region card.

void UIMapCell::UpdateContent(RegionData* region) {
  _region = region;
  Redraw();
}

void UIMapCell::OnEnable() {
  Redraw();
  OVFramework::Framework::UI::PlayCellEntryEffect(_canvasGroup.get());
}

void UIMapCell::OnDisable() {
  if (_canvasGroup) engine::Tweens::Kill(_canvasGroup.get());
}

void UIMapCell::Redraw() {
  if (!_region) return;
  if (_regionNumberText)
    _regionNumberText->SetText(MenuTexts::Format(_regionNumerString, _region->Number() + 1));
  if (_regionTitleText) _regionTitleText->SetText(_region->Title());
  if (_thumbnail) _thumbnail->SetSprite(_region->SceneThumbnail());
  bool locked = !_region->Unlocked();
  SetAll(_lockedObjects, locked);
  SetAll(_unlockedObjects, !locked);
  if (!locked) {
    float p = MapRegionProgress(_region->CurrentLevel(), _region->TotalLevel());
    if (_progressSlider) _progressSlider->SetFillAmount(p);
    if (_progressValue) _progressValue->SetText(engine::Format("{0:N0}%", p * 100));
    if (_videoUnlockObj) _videoUnlockObj->SetActive(false);
    return;
  }
  auto* ads = TheAds();
  bool video = ads && ads->CanShowIncentivizedVideo();
  if (_videoUnlockObj) _videoUnlockObj->SetActive(video);
  // The text and the video offer exclude each other, so the unlock condition is written only when
  // no video can show.
  if (_lockedText) {
    _lockedText->gameObject().SetActive(!video);
    if (!video)
      _lockedText->SetText(MenuTexts::Format(_lockedString, _region->Number(), _region->LevelToUnlockNext()));
  }
}

void UIMapCell::OnClicked() {
  if (_region && _region->Unlocked()) OnSelected.Invoke(_region);
}

void UIMapCell::OnVideoUnlockClicked() {
  auto* ads = TheAds();
  // One video at a time: a second tap while one is pending would unlock through two callbacks.
  if (!_region || videoPending || !ads || !ads->CanShowIncentivizedVideo()) return;
  videoPending = true;
  // life expires with the cell, which tells the callback that its card is gone.
  std::weak_ptr<int> alive = life;
  engine::Ref<UIMapCell> self(this);
  // Held apart from the cell, which may be given another region while the video plays: the unlock
  // goes to the region that was tapped.
  RegionData* region = _region;
  ads->ShowIncentivizedVideo(Ads::VideoLocation::Map, [alive, self, region](bool completed) {
    if (alive.expired()) return;
    try {
      // Cleared before the unlock, so an exception there doesn't leave the card refusing further
      // taps.
      if (self) self->videoPending = false;
      if (completed && region) region->Unlock();
      if (self) self->Redraw();
    } catch (const std::exception& e) {
      OVFramework::Services::Analystics::OVA::Log("MapCellException", {{{"source", std::string(e.what())}}});
    }
  });
}

// Level cell.

void UIMapLevelCell::UpdateContent(const LevelData& level) {
  _level = level;
  Redraw();
}

void UIMapLevelCell::OnEnable() {
  Redraw();
  OVFramework::Framework::UI::PlayCellEntryEffect(_canvasGroup.get());
}

void UIMapLevelCell::OnDisable() { StopCurrentAnimation(); }

void UIMapLevelCell::Redraw() {
  // A cell can be enabled before UpdateContent has given it a level; there is nothing to draw
  // until then.
  if (!_level.Region()) return;
  if (_levelText)
    _levelText->SetText(engine::Format("{0}-{1}", _level.Region()->NumberString(), _level.Level() + 1));
  bool locked = _level.IsLocked();
  if (_lockedGroup) _lockedGroup->SetActive(locked);
  if (_button) _button->SetInteractable(!locked);
  if (locked) {
    if (_currentGroup) _currentGroup->SetActive(false);
    if (_completedGroup) _completedGroup->SetActive(false);
    StopCurrentAnimation();
    return;
  }
  bool current = _level.IsCurrent();
  if (_currentGroup) _currentGroup->SetActive(current);
  if (_completedGroup) _completedGroup->SetActive(!current);
  if (current)
    PlayCurrentAnimation();
  else
    StopCurrentAnimation();
  // Rewound first, so each redraw of an unlocked cell plays it from the start.
  if (_tween) {
    _tween->Sample(0);
    _tween->PlayForward();
  }
}

// Can be called with nothing playing. The endless pulse starts after the sequence has completed
// and isn't part of it, so killing the sequence isn't enough: the image's own tweens are killed
// too, and the scale goes back to 1.
void UIMapLevelCell::StopCurrentAnimation() {
  if (currentAnimation) currentAnimation->Kill();
  currentAnimation.reset();
  if (_currentGroup) {
    _currentGroup->transform().SetLocalScale({1, 1, 1});
    if (auto* image = _currentGroup->GetComponent<engine::Image>()) engine::Tweens::Kill(image);
  }
}

void UIMapLevelCell::PlayCurrentAnimation() {
  // Repeated redraws restart the animation instead of stacking a second one on the same mark.
  StopCurrentAnimation();
  // An inactive cell starts nothing; OnEnable redraws it and gets here again.
  if (!_currentGroup || !gameObject().ActiveInHierarchy()) return;
  auto* image = _currentGroup->GetComponent<engine::Image>();
  engine::Transform& t = _currentGroup->transform();
  t.SetLocalScale({_pulseScale, _pulseScale, _pulseScale});
  auto seq = engine::Tweens::NewSequence();
  if (image) {
    image->SetAlpha(0);  // the mark fades in where it lands, rather than sitting enlarged at once
    auto fade = engine::Tweens::Fade(*image, 1, 0.5f);
    if (fade) {
      fade->SetEase(engine::Ease::InOutBounce).SetDelay(0.5f);
      seq->Append(fade);
    }
  }
  auto shrink = engine::Tweens::Scale(t, 1.0f, 1.0f);
  shrink->SetEase(engine::Ease::InExpo);
  seq->Append(shrink);
  engine::Ref<engine::Image> img(image);
  // The pulse swings between full alpha and 0.3 without end, so it waits for the fade and the
  // shrink to finish.
  seq->OnComplete([img] {
    if (!img) return;
    if (auto pulse = engine::Tweens::Fade(*img, 0.3f, 1.0f))
      pulse->SetEase(engine::Ease::OutQuad).SetLoops(-1, engine::LoopType::Yoyo);
  });
  seq->SetLink(&gameObject(), engine::LinkBehaviour::KillOnDisable);
  currentAnimation = seq;
}

void UIMapLevelCell::OnClicked() { UIMapWindow::TryStartLevel(_level); }

// A cell isn't the scroll area's own object, so its three drag handlers pass true to have the list
// scrolled as well as the map.
void UIMapLevelCell::OnBeginDrag(engine::PointerEventData& data) {
  if (_mapDragable) _mapDragable->Begin(data, true);
}
void UIMapLevelCell::OnDrag(engine::PointerEventData& data) {
  if (_mapDragable) _mapDragable->Move(data, true);
}
void UIMapLevelCell::OnEndDrag(engine::PointerEventData& data) {
  if (_mapDragable) _mapDragable->End(data, true);
}

// Level list.

void UIMapLevelList::UpdateContent(RegionData* region) {
  // The same region again keeps the cells and the scroll position as they are.
  if (region == _region) return;
  _region = region;
  for (auto it = _listCells.rbegin(); it != _listCells.rend(); ++it)
    if (*it) engine::DestroyImmediate(&(*it)->gameObject());
  _listCells.clear();
  if (!_region || !_cellPrefab || !_parent) return;
  for (int i = 0; i < _region->TotalLevel(); ++i) {
    engine::GameObject* g = engine::Instantiate(*_cellPrefab, _parent.get());
    g->SetActive(true);
    g->transform().SetLocalScale({1, 1, 1});
    auto* cell = g->GetComponent<UIMapLevelCell>();
    if (!cell) continue;
    cell->UpdateContent(LevelData(_region, i));
    _listCells.emplace_back(cell);
  }
  // Centring needs the cells placed in this frame.
  if (_content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_content);
  // The first ten levels (0 to 9) open the list at position 1; from level 10 on, the current cell
  // is centred.
  if (_region->CurrentLevel() < 10) {
    if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(1);
  } else if (UIMapLevelCell* current = GetCurrentLevelCell()) {
    if (auto* r = current->GetComponent<engine::RectTransform>()) CenterOnItem(*r);
  }
}

UIMapLevelCell* UIMapLevelList::GetCurrentLevelCell() const {
  if (!_region) return nullptr;
  int i = _region->CurrentLevel();
  // CurrentLevel can lie outside the list: with 20 cells, level 20 has no cell and the caller
  // leaves the scroll alone.
  if (i < 0 || i >= static_cast<int>(_listCells.size())) return nullptr;
  return _listCells[static_cast<std::size_t>(i)].get();
}

namespace {
// The centre of a rectangle in the space of `space`.
engine::Vector3 CentreIn(const engine::RectTransform& rect, const engine::Transform& space) {
  // The rectangle's own coordinates start at its pivot, so the centre is worked out from its
  // corner and size before going through world space.
  engine::Rect r = rect.Rect();
  engine::Vector3 local{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
  return space.InverseTransformPoint(rect.transform().TransformPoint(local));
}
}  // namespace

// Turns the distance between the two centres into a share of the scrollable length. With content
// 2000 high, a view of 500 and the item 300 below the view's centre, the position drops by 300 /
// 1500 = 0.2.
void UIMapLevelList::CenterOnItem(engine::RectTransform& target) {
  if (!_scrollRect || !_content || !_maskTransform) return;
  engine::Transform& space = _scrollRect->transform();
  engine::Vector3 item = CentreIn(target, space);
  engine::Vector3 view = CentreIn(*_maskTransform, space);
  engine::Vector2 diff{view.x - item.x, view.y - item.y};
  engine::Vector2 contentSize = _content->Rect().Size();
  engine::Vector2 viewSize = _maskTransform->Rect().Size();
  engine::Vector2 pos = _scrollRect->NormalizedPosition();
  // A content no larger than its view cannot scroll on that axis.
  if (_scrollRect->Horizontal() && contentSize.x - viewSize.x != 0)
    pos.x -= diff.x / (contentSize.x - viewSize.x);
  if (_scrollRect->Vertical() && contentSize.y - viewSize.y != 0)
    pos.y -= diff.y / (contentSize.y - viewSize.y);
  // Near either end the item stays off centre rather than pulling the content past its edge.
  if (_scrollRect->GetMovementType() != engine::ScrollRect::MovementType::Unrestricted) {
    pos.x = std::clamp(pos.x, 0.0f, 1.0f);
    pos.y = std::clamp(pos.y, 0.0f, 1.0f);
  }
  _scrollRect->SetNormalizedPosition(pos);
}

// Drag relay.

engine::ScrollRect* UIMapDragable::Forward(bool toScroll) const {
  // Gives the scroll area that should be sent the event, or null when there is none or it needs no
  // relay.
  engine::ScrollRect* s = _levelsScroll.get();
  if (!s) return nullptr;
  // On our own object the event system already gave the scroll area the event.
  if (!toScroll && &s->gameObject() == &gameObject()) return nullptr;
  return s;
}

void UIMapDragable::Begin(engine::PointerEventData& data, bool toScroll) {
  if (_mapScrollView) _mapScrollView->BeginDrag();
  if (auto* s = Forward(toScroll)) s->OnBeginDrag(data);
}

void UIMapDragable::Move(engine::PointerEventData& data, bool toScroll) {
  // The map takes only the sideways part of the move, while the scroll area gets the whole event.
  if (_mapScrollView) _mapScrollView->Scroll(data.delta.x);
  if (auto* s = Forward(toScroll)) s->OnDrag(data);
}

void UIMapDragable::End(engine::PointerEventData& data, bool toScroll) {
  if (_mapScrollView) _mapScrollView->EndDrag();
  if (auto* s = Forward(toScroll)) s->OnEndDrag(data);
}
