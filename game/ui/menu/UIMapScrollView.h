/*
 * Keeps the strip's state and connects it to the engine's drag, frame and message calls. There is
 * no separate scroll offset: the left edges of the cells are the position, and moving the strip
 * means rewriting them. A finger, its inertia and a running selection can all move it, and _isDrag
 * and _scrolling keep Update's coasting out of the other two. UIMapWindow stands around it, asks
 * CurrentRegion what going back should do, and starts levels.
 */
#pragma once
// The campaign map: a strip of region cards dragged sideways with inertia. Tapping an unlocked card
// opens its level list right after it and scrolls the card into view.
#include <list>
#include <map>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIMapCells.h"
#include "game/ui/menu/UIWindow.h"

class UIMapScrollView : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  // Parent of the cards; its width is also the visible width that the end tests use.
  engine::Ref<engine::RectTransform> _parentRect;
  engine::Ref<engine::GameObject> _cellPrefab;
  float _spacing = 24;
  float _padding = 40;
  engine::Ref<UIMapLevelList> _levelList;
  // Share of the remaining way covered per second: at 1, a frame of 0.02 s takes 2% of what is
  // left.
  float _scrollVelocity = 1;
  // Higher values end the coasting sooner.
  float _friction = 10;
  engine::Ref<engine::Image> _mapBgRenderer;
  engine::Ref<engine::GameObject> _btnStartGame;

  RegionData* CurrentRegion() const { return _currentSelectedRegion; }
  void TryStartGame();
  void SelectRegion(RegionData* region);
  void Scroll(float x);
  bool Scrolling() const { return _scrolling; }
  float MoveX() const { return _moveX; }
  UIMapCell* CellOf(RegionData* region) const;
  const std::list<engine::Ref<OVFramework::Framework::UI::BaseCellBase>>& Cells() const { return _cells; }
  float VisibleWidth() const;

  void BeginDrag();
  void EndDrag() { _isDrag = false; }
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_parentRect", _parentRect);
    v("_cellPrefab", _cellPrefab);
    v("_spacing", _spacing);
    v("_padding", _padding);
    v("_levelList", _levelList);
    v("_scrollVelocity", _scrollVelocity);
    v("_friction", _friction);
    v("_mapBgRenderer", _mapBgRenderer);
    v("_btnStartGame", _btnStartGame);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("TryStartGame", &UIMapScrollView::TryStartGame);
  }

 private:
  void Build();
  void SelectProfileRegion();
  engine::Routine SelectionRoutine(RegionData* region);
  void CloseOpenRegion();
  void CenterRegion(RegionData* region);
  void ChangeBackground(RegionData* region);
  void ApplyBackground(RegionData* region);
  void PlaceAfter(std::list<engine::Ref<OVFramework::Framework::UI::BaseCellBase>>::iterator it, float left);

  bool built = false;
  bool _isDrag = false;
  // While false, Scroll moves nothing, for drags, inertia and selections alike.
  bool _canDrag = true;
  // A distance per frame, not per second.
  float _moveX = 0;
  bool _scrolling = false;
  // Ordered from left to right, as the end tests use the front and back. The level list is in it
  // only while a region is open.
  std::list<engine::Ref<OVFramework::Framework::UI::BaseCellBase>> _cells;
  // Holds the cards only, keyed by the pointers RegionList handed out.
  std::map<RegionData*, engine::Ref<UIMapCell>> _regionToCells;
  // The open region, null when none is. The profile's selected region is separate and survives
  // closing.
  RegionData* _currentSelectedRegion = nullptr;
  engine::SubscriptionSet cellSubscriptions;
  std::shared_ptr<engine::Tween> bgTween;
  // Kept so that a new selection can stop the one still running.
  engine::RoutineHandle selection;
};

class UIMapWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  engine::Ref<OVFramework::Framework::UI::UIControl> _control;
  engine::Ref<UIMapScrollView> _mapScrollView;

  // Selects the level's region and level in the profile and loads it through the loading screen.
  static bool TryStartLevel(const LevelData& level);
  void OnBack();

  template <class V>
  void Fields(V& v) {
    // The base window's settings are visited first, then this window's own.
    UIWindow::Fields(v);
    v("_control", _control);
    v("_mapScrollView", _mapScrollView);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnBack", &UIMapWindow::OnBack);
  }
};
