/*
 * Holds the cells that stand side by side in the campaign map's strip, plus the relay for drags. A
 * region card raises OnSelected with its region; the strip answers by filling the one level list
 * through UpdateContent and placing it right after that card. Card and list share the BaseCell
 * base, so the strip can keep both in one sequence and position them alike. A level cell carries
 * its region and level index, which is what UIMapWindow::TryStartLevel needs. Drags on the level
 * list go through UIMapDragable, which holds both the list's own scroll and the strip.
 */
#pragma once
// The campaign map's cells: a region card, the level list opened after it, one level, and the drag
// relay that lets the level list move the strip.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/model/LevelData.h"
#include "game/model/RegionData.h"
#include "game/ui/menu/BaseCell.h"

// Only declared here, because the strip's header includes this one.
class UIMapScrollView;
class UIMapDragable;

// The map's progress bar value for a region: won levels over the last index, kept in [0, 1].
float MapRegionProgress(int currentLevel, int totalLevels);

class UIMapCell : public OVFramework::Framework::UI::BaseCell<RegionData> {
 public:
  engine::Ref<engine::Image> _thumbnail;
  engine::Ref<engine::Text> _regionNumberText;
  std::string _regionNumerString = "menu.map.region";
  engine::Ref<engine::Text> _regionTitleText;
  std::vector<engine::Ref<engine::GameObject>> _lockedObjects;
  std::vector<engine::Ref<engine::GameObject>> _unlockedObjects;
  engine::Ref<engine::GameObject> _videoUnlockObj;
  engine::Ref<engine::Text> _lockedText;
  std::string _lockedString = "menu.map.locked";
  engine::Ref<engine::Image> _progressSlider;
  engine::Ref<engine::Text> _progressValue;
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  // The strip subscribes while it builds the card and calls SelectRegion with the region it is
  // handed.
  engine::Event<RegionData*> OnSelected;
  RegionData* Region() const { return _region; }

  void UpdateContent(RegionData* region) override;
  // Also called from code: SelectProfileRegion uses it to open the profile's region the way a tap
  // on the card would.
  void OnClicked();
  void OnVideoUnlockClicked();
  void Redraw();

  void OnEnable() override;
  void OnDisable() override;

  // Hands each layout setting to the visitor under a fixed name. A new setting has to be listed
  // here too, or a visitor does not see it; the private state is left out on purpose of being
  // runtime data.
  template <class V>
  void Fields(V& v) {
    v("_thumbnail", _thumbnail);
    v("_regionNumberText", _regionNumberText);
    v("_regionNumerString", _regionNumerString);
    v("_regionTitleText", _regionTitleText);
    v("_lockedObjects", _lockedObjects);
    v("_unlockedObjects", _unlockedObjects);
    v("_videoUnlockObj", _videoUnlockObj);
    v("_lockedText", _lockedText);
    v("_lockedString", _lockedString);
    v("_progressSlider", _progressSlider);
    v("_progressValue", _progressValue);
    v("_canvasGroup", _canvasGroup);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClicked", &UIMapCell::OnClicked);
    m.Add("OnVideoUnlockClicked", &UIMapCell::OnVideoUnlockClicked);
  }

 private:
  // Null at first. A plain pointer: the card does not own the region, and the strip uses the same
  // pointer as its lookup key.
  RegionData* _region = nullptr;
  bool videoPending = false;
  std::shared_ptr<int> life = std::make_shared<int>(0);
};

// Takes the drag events itself, so a drag that starts on a level would end here without
// _mapDragable to carry it on.
class UIMapLevelCell : public engine::Behaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  engine::Ref<engine::Text> _levelText;
  engine::Ref<engine::GameObject> _currentGroup;
  engine::Ref<engine::GameObject> _completedGroup;
  engine::Ref<engine::GameObject> _lockedGroup;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::TweenComponent> _tween;
  engine::Ref<engine::Button> _button;
  engine::Ref<UIMapDragable> _mapDragable;
  // The current level's mark starts this much larger and shrinks into place.
  float _pulseScale = 1.5f;

  void UpdateContent(const LevelData& level);
  // Refers to the cell's own copy, so it is good only as long as the cell and shows the new level
  // after a refill.
  const LevelData& Level() const { return _level; }
  void OnClicked();
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_levelText", _levelText);
    v("_currentGroup", _currentGroup);
    v("_completedGroup", _completedGroup);
    v("_lockedGroup", _lockedGroup);
    v("_canvasGroup", _canvasGroup);
    v("_tween", _tween);
    v("_button", _button);
    v("_mapDragable", _mapDragable);
    v("_pulseScale", _pulseScale);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClicked", &UIMapLevelCell::OnClicked);
  }

 private:
  void Redraw();
  void PlayCurrentAnimation();
  void StopCurrentAnimation();
  // TryStartLevel refuses a null region, so a cell that was not filled yet starts nothing.
  LevelData _level{nullptr, 0};
  std::shared_ptr<engine::Tween> currentAnimation;
};

// One list serves whichever region is open: the strip hides it on closing and refills it on the
// next opening.
class UIMapLevelList : public OVFramework::Framework::UI::BaseCell<RegionData> {
 public:
  engine::Ref<engine::Transform> _parent;
  engine::Ref<engine::GameObject> _cellPrefab;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> _maskTransform;
  engine::Ref<engine::RectTransform> _scrollTransform;
  engine::Ref<engine::RectTransform> _content;
  engine::Ref<UIMapDragable> _mapDragable;

  // The strip activates the list before this call and reads its Right() one frame later to place
  // the cards behind it, so the width has to be settled by then.
  void UpdateContent(RegionData* region) override;
  RegionData* Region() const { return _region; }
  // Callers have to allow for null, as TryStartGame does.
  UIMapLevelCell* GetCurrentLevelCell() const;
  const std::vector<engine::Ref<UIMapLevelCell>>& Cells() const { return _listCells; }
  void CenterOnItem(engine::RectTransform& target);

  template <class V>
  void Fields(V& v) {
    v("_parent", _parent);
    v("_cellPrefab", _cellPrefab);
    v("_scrollRect", _scrollRect);
    v("_maskTransform", _maskTransform);
    v("_scrollTransform", _scrollTransform);
    v("_content", _content);
    v("_mapDragable", _mapDragable);
  }

 private:
  RegionData* _region = nullptr;
  std::vector<engine::Ref<UIMapLevelCell>> _listCells;
};

// On the level list's scroll area: a drag there also moves the strip sideways. A drag that began
// on a level cell reaches the scroll area only through here, so each path moves the strip once.
class UIMapDragable : public engine::Behaviour,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  engine::Ref<engine::ScrollRect> _levelsScroll;
  engine::Ref<UIMapScrollView> _mapScrollView;

  // False because the event came to this object directly and the scroll area gets it as well;
  // passing it on would scroll the levels twice.
  void OnBeginDrag(engine::PointerEventData& data) override { Begin(data, false); }
  void OnDrag(engine::PointerEventData& data) override { Move(data, false); }
  void OnEndDrag(engine::PointerEventData& data) override { End(data, false); }
  // From a level cell: the scroll area has not seen the event.
  void Begin(engine::PointerEventData& data, bool toScroll);
  void Move(engine::PointerEventData& data, bool toScroll);
  void End(engine::PointerEventData& data, bool toScroll);

  template <class V>
  void Fields(V& v) {
    v("_levelsScroll", _levelsScroll);
    v("_mapScrollView", _mapScrollView);
  }

 private:
  engine::ScrollRect* Forward(bool toScroll) const;
};
