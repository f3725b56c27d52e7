/*
 * Declares the card, the turntable and the scroll view that joins them. The view creates the
 * cards, listens to their OnSelected events and holds the picked weapon, which it hands to the
 * info panel, the turntable and the buy panel. Weapons are held as plain pointers and compared by
 * address, while scene objects are held through Ref. Each component lists its layout fields in
 * Fields and the commands it can be sent by name in RegisterMessages.
 */
#pragma once
// The weapons screen: an endless carousel of weapon cards (a card leaving one side comes back on the
// other), the chosen weapon's info and preview, and its equip or buy buttons.
#include <list>
#include <map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "game/model/WeaponData.h"
#include "game/ui/menu/BaseCell.h"
#include "game/ui/menu/UIBuyPanel.h"
#include "game/ui/menu/UIModelPreview.h"
#include "game/ui/menu/UIWeaponInfo.h"

class UIWeaponCell;

// Which weapon card i of n shows when the selected weapon s sits c places from the left: a true
// modulo, so any c and any s stay inside the catalogue.
int CarouselIndex(int s, int i, int c, int n);

// Shows one weapon and lets it be turned by dragging or by two buttons. Both ways go through Turn,
// which rotates at once and leaves a speed for Update to wear down; a press of the pointer stops
// the motion.
class UIWeaponTurnTable : public engine::Behaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::Transform> _table;
  // The weapon's picture where it has no model to show.
  engine::Ref<engine::Image> _thumbnail;
  // The 3D stage the model turns on; its table replaces `_table`.
  engine::Ref<UIModelPreview> _preview;
  // Degrees turned by a drag across the full width of the screen.
  float _sensitivity = 0.8f;
  // Share of the coasting step lost per second, applied frame by frame; a higher value stops the
  // table sooner.
  float _firiction = 5;
  // Degrees of the first step after a button press; the coasting that follows adds more.
  float _turnButtonForce = 5;

  void Set(WeaponData* data);
  void OnLeftTurn() { Turn(-_turnButtonForce); }
  void OnRightTurn() { Turn(_turnButtonForce); }
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  float Force() const { return _force; }

  template <class V>
  void Fields(V& v) {
    v("_table", _table);
    v("_thumbnail", _thumbnail);
    v("_preview", _preview);
    v("_sensitivity", _sensitivity);
    v("_firiction", _firiction);
    v("_turnButtonForce", _turnButtonForce);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    // The message names are plain strings, so renaming a method does not rename its message.
    m.Add("OnLeftTurn", &UIWeaponTurnTable::OnLeftTurn);
    m.Add("OnRightTurn", &UIWeaponTurnTable::OnRightTurn);
  }

 private:
  void Turn(float degrees);
  // Kept to tell a new weapon from a repeated Set, which is ignored.
  WeaponData* _data = nullptr;
  // The models on show; the next Set with a different weapon destroys both before placing its own.
  engine::Ref<engine::GameObject> _currentWeaponObject;
  engine::Ref<engine::GameObject> _currentAdditionalObject;
  bool _isDrag = false;
  // Degrees per frame, with the sign giving the direction: written by Turn, decayed by Update and
  // zeroed by a press, a new drag or a new weapon.
  float _force = 0;
};

// One card of the carousel. It redraws itself when the equipped weapon or the amount of its own
// weapon changes, but leaves the picked mark to the scroll view, which alone knows the card picked
// before.
class UIWeaponCell : public OVFramework::Framework::UI::BaseCell<WeaponData> {
 public:
  engine::Ref<engine::Image> _weaponSprite;
  engine::Ref<engine::GameObject> _bgNormal;
  engine::Ref<engine::GameObject> _bgSpecial;
  engine::Ref<engine::GameObject> _bgRare;
  engine::Ref<engine::GameObject> _lockedObj;
  // On for the card picked in the carousel, whether or not its weapon is owned.
  engine::Ref<engine::GameObject> _selectedMask;
  // On for the weapon equipped in the profile.
  engine::Ref<engine::GameObject> _currentMask;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  // Shown for owned weapons; the toggles below are updated in that case alone.
  engine::Ref<engine::GameObject> _catagoryObject;
  std::vector<engine::Ref<UIWeaponInfoCatagoryToggle>> _catagoryToggles;

  // Carries the card itself, so that the listener can reach both its weapon and its mask.
  engine::Event<UIWeaponCell*> OnSelected;
  WeaponData* Weapon() const { return _weapon; }
  void UpdateContent(WeaponData* weapon) override;
  void OnClicked() { Select(); }
  void Select();
  void SetSelectedMask(bool value);
  void Redraw();

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_weaponSprite", _weaponSprite);
    v("_bgNormal", _bgNormal);
    v("_bgSpecial", _bgSpecial);
    v("_bgRare", _bgRare);
    v("_lockedObj", _lockedObj);
    v("_selectedMask", _selectedMask);
    v("_currentMask", _currentMask);
    v("_canvasGroup", _canvasGroup);
    v("_catagoryObject", _catagoryObject);
    v("_catagoryToggles", _catagoryToggles);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClicked", &UIWeaponCell::OnClicked);
  }

 private:
  WeaponData* _weapon = nullptr;
  // Held from OnEnable to OnDisable, so a hidden card does not redraw; OnEnable redraws to catch
  // up.
  engine::SubscriptionSet follows;
};

// Owns the row of cards and the choice among them. Awake subscribes to the profile and the
// inventory, and Start builds the row, which picks the first weapon and so fills the panels.
class UIWeaponScrollView : public engine::Behaviour,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
 public:
  engine::Ref<engine::RectTransform> _parentRect;
  // Gives the cards their size; without it a width of 200 is assumed for centring and the cards
  // keep the size they have.
  engine::Ref<engine::RectTransform> _prefabRect;
  engine::Ref<engine::GameObject> _prefab;
  float _friction = 10;
  // The gap between cards, and also how far a card must be outside the view before it changes
  // sides.
  float _spacing = 5;
  engine::Ref<engine::GameObject> _nextWeaponBtn;
  engine::Ref<engine::GameObject> _prevWeaponBtn;
  engine::Ref<UIWeaponInfo> _weaponInfo;
  engine::Ref<UIWeaponTurnTable> _weaponTurnTable;
  engine::Ref<OVFramework::Framework::Store::UI::UIBuyPanel> _buyPanel;
  // For an owned weapon one of these two is shown, depending on whether it is equipped; for one
  // not owned both are hidden.
  engine::Ref<engine::GameObject> _equipped;
  engine::Ref<engine::GameObject> _equip;

  // Raised when the picked weapon changes, after the panels are redrawn; a second click on the
  // same card does not raise it.
  engine::Event<WeaponData*> SelectedWeapon;
  // Null until a card has been picked.
  WeaponData* CurrentWeapon() const { return _currentSelectedWeapon; }
  // From left to right as on screen, so the order changes while scrolling.
  const std::list<engine::Ref<UIWeaponCell>>& Cells() const { return _cells; }
  bool CanScroll() const { return _canScroll; }

  void Scroll(float x);
  void OnScrollButton(float x);
  void Equip();
  void Redraw();
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("_parentRect", _parentRect);
    v("_prefabRect", _prefabRect);
    v("_prefab", _prefab);
    v("_friction", _friction);
    v("_spacing", _spacing);
    v("_nextWeaponBtn", _nextWeaponBtn);
    v("_prevWeaponBtn", _prevWeaponBtn);
    v("_weaponInfo", _weaponInfo);
    v("_weaponTurnTable", _weaponTurnTable);
    v("_buyPanel", _buyPanel);
    v("_equipped", _equipped);
    v("_equip", _equip);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnScrollButton", &UIWeaponScrollView::OnScrollButton);
    m.Add("Equip", &UIWeaponScrollView::Equip);
  }

 private:
  void Build();
  void OnCellSelected(UIWeaponCell* cell);
  std::list<engine::Ref<UIWeaponCell>> _cells;
  // Finds a card by its weapon wherever scrolling has moved it in the list.
  std::map<WeaponData*, engine::Ref<UIWeaponCell>> _weaponToCells;
  bool _isDrag = false;
  // The last scroll step, in the units of the card positions per frame; Update decays it.
  float _moveX = 0;
  bool _canScroll = false;
  bool _scrolling = false;
  bool built = false;
  WeaponData* _currentSelectedWeapon = nullptr;
  WeaponData* flashedWeapon = nullptr;  // what the last redraw showed
  // Compared by address and not dereferenced, so it may outlive the object it points to.
  const engine::GameObject* flashedFace = nullptr;
  engine::SubscriptionSet follows;
  engine::SubscriptionSet cellSubscriptions;
};
