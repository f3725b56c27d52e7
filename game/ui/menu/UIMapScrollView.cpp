/*
 * Builds the strip of region cards, moves it, and opens and closes the level list inside it. Taps
 * arrive through each card's OnSelected and end in SelectRegion, which runs SelectionRoutine over
 * several frames: close the old region, open the new one, then scroll. Drags and inertia both go
 * through Scroll, which shifts the cells by a step and tests the strip's ends. Build has to come
 * before any selection, since cards are looked up in the map it fills.
 */
#include "game/ui/menu/UIMapScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/App.h"
#include "game/model/RegionList.h"

using OVFramework::Framework::App;
using OVFramework::Framework::UI::BaseCellBase;

namespace {
// Null while there is no app or no user, so callers test the result before using it.
RegionList* Regions() {
  if (!App::IsVaild() || !App::User()) return nullptr;
  return &App::User()->Regions();
}
// The clamp keeps a long frame from overshooting: with t = 1.5 the result is b, not a point beyond
// it.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// Accepts indexes from 0 to TotalLevel() - 1: a region of 10 levels takes 0 to 9. LoadingLevel
// gets no argument, so the region and level are stored before it is called.
bool UIMapWindow::TryStartLevel(const LevelData& level) {
  RegionData* region = level.Region();
  RegionList* regions = Regions();
  if (!region || !regions || level.Level() < 0 || level.Level() >= region->TotalLevel()) return false;
  regions->SetSelected(region);
  region->SetSelecetdLevel(level.Level());
  App::LoadingLevel();
  return true;
}

// Goes back one step at a time: an open region is closed first, and only with none open does the
// window's control go back.
void UIMapWindow::OnBack() {
  if (_mapScrollView && _mapScrollView->CurrentRegion()) {
    _mapScrollView->SelectRegion(nullptr);
    return;
  }
  if (_control) _control->BackAction();
}

float UIMapScrollView::VisibleWidth() const { return _parentRect ? _parentRect->Rect().width : 0; }

UIMapCell* UIMapScrollView::CellOf(RegionData* region) const {
  auto it = _regionToCells.find(region);
  return it != _regionToCells.end() ? it->second.get() : nullptr;
}

void UIMapScrollView::Start() {
  Build();
  SelectProfileRegion();
}

void UIMapScrollView::Build() {
  // The flag is set only after the tests pass, and it keeps a second call from adding another set
  // of cards.
  if (built || !_cellPrefab || !_parentRect || !App::IsVaild() || !App::User()) return;
  built = true;
  RegionList& regions = App::User()->Regions();
  BaseCellBase* previous = nullptr;
  for (int i = 0; i < regions.Count(); ++i) {
    RegionData* region = regions[i];
    engine::GameObject* g = engine::Instantiate(*_cellPrefab, &_parentRect->transform());
    g->SetActive(true);
    auto* cell = g->GetComponent<UIMapCell>();
    if (!cell) continue;
    // Both anchors sit at the parent's left edge, halfway up, so a later change of the parent's
    // width does not stretch the card.
    cell->SetAnchors({0, 0.5f}, {0, 0.5f});
    g->transform().SetLocalScale({1, 1, 1});
    cell->UpdateContent(region);
    cellSubscriptions += cell->OnSelected.Subscribe([this](RegionData* r) { SelectRegion(r); });
    // With 300 wide cards and the default spacing and padding, the first covers 40 to 340 and the
    // second starts at 364.
    cell->SetLeft(previous ? previous->Right() + _spacing : _padding);
    _cells.emplace_back(cell);
    _regionToCells[region] = cell;
    previous = cell;
  }
}

void UIMapScrollView::OnEnable() {
  _scrolling = false;
  // Before Start has built the strip there are no cards to select; Start makes that first
  // selection itself.
  if (built) SelectProfileRegion();
}

void UIMapScrollView::OnDisable() {
  // A selection stopped midway would leave the strip believing it still scrolls.
  _scrolling = false;
  _isDrag = false;
  ApplyBackground(nullptr);
}

void UIMapScrollView::SelectProfileRegion() {
  // A region left open stays as it is, so enabling the map again does not toggle it shut.
  if (_currentSelectedRegion || App::CurrentLevel() <= 0) return;
  RegionList* regions = Regions();
  if (!regions) return;
  if (UIMapCell* cell = CellOf(regions->Selected())) cell->OnClicked();
}

// Moves the cells by x unless the strip's end on that side is already inside the view. The test
// looks at the position before the step, so with a width of 800 and a last edge at 810, a step of
// -30 is still taken and ends at 780; the next one is refused.
void UIMapScrollView::Scroll(float x) {
  if (!_canDrag || _cells.empty()) return;
  float width = VisibleWidth();
  if (x < 0 && _cells.back()->Right() < width) return;
  if (x > 0 && _cells.front()->Left() > 0) return;
  int n = 0;
  for (auto& c : _cells) {
    if (++n > 999) break;
    if (c) c->SetLeft(c->Left() + x);
  }
  // The step becomes the inertia for Update, but not during a selection, whose scroll must not
  // coast on afterwards.
  if (!_scrolling) _moveX = x;
}

void UIMapScrollView::BeginDrag() {
  _isDrag = true;
  // Drops the remaining inertia, so touching the strip stops it and a release without movement
  // leaves it still.
  _moveX = 0;
}

void UIMapScrollView::OnBeginDrag(engine::PointerEventData&) { BeginDrag(); }
void UIMapScrollView::OnDrag(engine::PointerEventData& data) { Scroll(data.delta.x); }
void UIMapScrollView::OnEndDrag(engine::PointerEventData&) { EndDrag(); }

// Coasts after a drag. With _moveX = 20, friction 10 and a frame of 0.02 s, the step shrinks by a
// fifth to 16; at 0.1 or less it stops.
void UIMapScrollView::Update() {
  if (_isDrag || _scrolling || std::fabs(_moveX) <= 0.1f) return;
  _moveX = Lerp(_moveX, 0, engine::Time::DeltaTime() * _friction);
  Scroll(_moveX);
}

// Stores the choice in the profile at once, while the view follows over the next frames. Null only
// closes what is open and leaves the profile alone.
void UIMapScrollView::SelectRegion(RegionData* region) {
  if (region)
    if (RegionList* regions = Regions()) regions->SetSelected(region);
  // Two routines at once would both insert the list and move the cells.
  StopRoutine(selection);
  selection = StartRoutine(SelectionRoutine(region));
}

// Chains the cells from it onwards, each starting where the one before ended plus the spacing;
// cells before it stay put.
void UIMapScrollView::PlaceAfter(std::list<engine::Ref<BaseCellBase>>::iterator it, float left) {
  for (; it != _cells.end(); ++it) {
    if (!*it) continue;
    (*it)->SetLeft(left);
    left = (*it)->Right() + _spacing;
  }
}

void UIMapScrollView::CloseOpenRegion() {
  if (_levelList) _levelList->gameObject().SetActive(false);
  if (_btnStartGame) _btnStartGame->SetActive(false);
  UIMapCell* card = CellOf(_currentSelectedRegion);
  // A selection stopped before it inserted the list leaves nothing to remove here, which does no
  // harm.
  _cells.remove_if([this](const engine::Ref<BaseCellBase>& c) { return c.get() == _levelList.get(); });
  if (card) {
    auto it = std::find_if(_cells.begin(), _cells.end(), [card](auto& c) { return c.get() == card; });
    if (it != _cells.end()) PlaceAfter(std::next(it), card->Right() + _spacing);
  }
  // Cleared last, because the card is looked up by this region above.
  _currentSelectedRegion = nullptr;
}

engine::Routine UIMapScrollView::SelectionRoutine(RegionData* region) {
  // Worked out before CloseOpenRegion clears the current region; it makes a second tap on an open
  // card close it.
  bool wasOpen = region && region == _currentSelectedRegion;
  if (_currentSelectedRegion) {
    CloseOpenRegion();
    co_await engine::Wait::NextFrame();
  }
  ChangeBackground(wasOpen ? nullptr : region);
  if (wasOpen || !region) {
    CenterRegion(Regions() ? Regions()->Selected() : nullptr);
    co_return;
  }
  UIMapCell* card = CellOf(region);
  if (!card || !_levelList) co_return;
  // Set before the next wait, so a selection that interrupts this one finds the region and closes
  // it.
  _currentSelectedRegion = region;
  _levelList->gameObject().SetActive(true);
  if (_btnStartGame) _btnStartGame->SetActive(true);
  _levelList->SetAnchors({0, 0.5f}, {0, 0.5f});
  _levelList->UpdateContent(region);
  co_await engine::Wait::NextFrame();

  _levelList->SetLeft(card->Right() + _spacing);
  auto it = std::find_if(_cells.begin(), _cells.end(), [card](auto& c) { return c.get() == card; });
  if (it == _cells.end()) co_return;
  // Once in _cells, the list moves with the strip and counts in the test of its ends.
  auto listIt = _cells.insert(std::next(it), engine::Ref<BaseCellBase>(_levelList.get()));
  PlaceAfter(std::next(listIt), _levelList->Right() + _spacing);
  co_await engine::Wait::NextFrame();

  _scrolling = true;
  float L = card->Left(), W = VisibleWidth();
  float o = L > W ? L - W / 2 : 0;
  // For a card whose left lies within the visible width, o is 0 and the card heads for the
  // padding: at L = 300, T is -260 and the card would end at 40.
  float T = _padding - L - o;
  float d = 0;
  // d follows the planned way even when Scroll refuses a step, so the loop ends at the strip's
  // edge too. The 100 steps bound it when slow progress never reaches the tolerance.
  for (int step = 0; step < 100; ++step) {
    float next = Lerp(d, T, engine::Time::DeltaTime() * _scrollVelocity);
    float move = next - d;
    d = next;
    // Through the edge stops: a region near the end scrolls only until the strip's end is in view.
    Scroll(move);
    if (std::fabs(d - T) <= 1e-6f * std::max(1.0f, std::fabs(T))) break;
    co_await engine::Wait::NextFrame();
  }
  _scrolling = false;
}

// Jumps in one step and aims the card at the left padding, not the middle. An unknown or null
// region falls back to the first cell.
void UIMapScrollView::CenterRegion(RegionData* region) {
  if (_cells.empty()) return;
  _scrolling = true;
  BaseCellBase* card = CellOf(region);
  if (!card) card = _cells.front().get();
  float W = VisibleWidth();
  float L = card->Left();
  float a = _padding - L;
  float first = _cells.front()->Left(), last = _cells.back()->Right();
  // Moving right stops when the first cell reaches the padding. If the strip would leave room at
  // the right, it moves further: W = 800, last = 700 and a = 40 give F = 60, and with enough strip
  // hidden on the left the end lands at 760.
  if (a > 0) {
    a = std::min(a, _padding - first);
    float F = W - (last + _padding);
    if (F > 0) a = std::max(a, std::min(_padding - first, F));
  } else if (a < 0) {
    // Moving left stops with the strip's end one spacing inside the view: W = 800 and last = 1200
    // allow -424 at most.
    a = std::max(W - last - _spacing, a);
  }
  // Set directly, since a is already limited and Scroll could refuse it.
  for (auto& c : _cells)
    if (c) c->SetLeft(c->Left() + a);
  _scrolling = false;
}

// Dims the present picture to 0.3 and swaps it when that fade completes; with no visible picture
// it swaps at once.
void UIMapScrollView::ChangeBackground(RegionData* region) {
  engine::Image* bg = _mapBgRenderer.get();
  if (bgTween) bgTween->Kill();
  if (bg && bg->gameObject().ActiveInHierarchy() && bg->GetSprite()) {
    // The view may be gone when the fade ends, so the callback tests this reference first.
    engine::Ref<UIMapScrollView> self(this);
    bgTween = engine::Tweens::Fade(*bg, 0.3f, 0.3f);
    if (bgTween) {
      bgTween->OnComplete([self, region] {
        if (self) self->ApplyBackground(region);
      });
      return;
    }
  }
  ApplyBackground(region);
}

void UIMapScrollView::ApplyBackground(RegionData* region) {
  engine::Image* bg = _mapBgRenderer.get();
  if (!bg) return;
  if (!region || !region->SceneBackground()) {
    bg->gameObject().SetActive(false);
    return;
  }
  bg->gameObject().SetActive(true);
  bg->SetSprite(region->SceneBackground());
  // Starts from the alpha the image has, which is 0.3 after a completed dimming.
  bgTween = engine::Tweens::Fade(*bg, 1, 0.3f);
}

void UIMapScrollView::TryStartGame() {
  // A hidden list means no region is open, so there is no level to start.
  if (!_levelList || !_levelList->gameObject().ActiveInHierarchy()) return;
  if (UIMapLevelCell* cell = _levelList->GetCurrentLevelCell()) UIMapWindow::TryStartLevel(cell->Level());
}
