/*
 * Runs the weapon carousel, its cards and the turntable that shows the picked weapon. Build lays
 * out the cards and selects one; a card's Select raises OnSelected, and OnCellSelected turns that
 * into the current weapon, a Redraw of the panels and the SelectedWeapon event. Changes of the
 * equipped weapon or of item amounts reach the same Redraw through subscriptions. Carousel and
 * turntable move alike: a drag applies its steps directly, and Update then repeats the last step
 * while it decays.
 */
#include "game/ui/menu/UIWeaponScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/App.h"
#include "game/model/Inventory.h"
#include "game/ui/menu/CellEntryEffect.h"

using OVFramework::Framework::App;
using namespace OVFramework::Framework::Store;

// The remainder in C++ takes the sign of the dividend, hence the second step. With s = 0, c = 2, n
// = 5, card 0 gives -2, then 3, and card 2 gives 0, which is s itself. An empty catalogue gives
// -1.
int CarouselIndex(int s, int i, int c, int n) {
  if (n <= 0) return -1;
  return (((s + i - c) % n) + n) % n;
}

namespace {
ProfileData* User() { return App::IsVaild() ? App::User() : nullptr; }
void SetActive(const engine::Ref<engine::GameObject>& g, bool v) {
  if (g) g->SetActive(v);
}
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

// Turntable.

void UIWeaponTurnTable::Set(WeaponData* data) {
  // Redraw calls this at every change of an amount; returning for the same weapon keeps the model
  // and its rotation as they are.
  if (!data || data == _data) return;
  _data = data;
  if (_thumbnail) _thumbnail->SetSprite(data->Thumbnail());
  if (_currentWeaponObject) engine::Destroy(_currentWeaponObject.get());
  if (_currentAdditionalObject) engine::Destroy(_currentAdditionalObject.get());
  _currentWeaponObject = nullptr;
  _currentAdditionalObject = nullptr;
  // With a preview stage, its table is taken over as the one that Turn and Update rotate. The
  // thumbnail stands in if no model could be placed.
  if (UIModelPreview* preview = _preview.get(); preview && data->Preview()) {
    _table = preview->Table();
    _currentWeaponObject = preview->Place(*data->Preview(), data->PreviewAdditional());
    _currentAdditionalObject = preview->CurrentAdditional();
    if (_thumbnail) _thumbnail->gameObject().SetActive(!_currentWeaponObject);
    _force = 0;
    return;
  }
  // Reached when there is no stage or the weapon has no preview model; the stage is cleared so
  // that the former weapon's model does not linger.
  if (_preview) _preview->Clear();
  if (_thumbnail) _thumbnail->gameObject().SetActive(true);
  if (!_table) return;
  auto place = [this](engine::GameObject* templ) -> engine::GameObject* {
    if (!templ) return nullptr;
    engine::GameObject* g = engine::Instantiate(*templ, _table.get());
    g->transform().SetLocalPose({0, 0, 0}, engine::Quaternion::identity, {1, 1, 1});
    return g;
  };
  _currentWeaponObject = place(data->Preview());
  _currentAdditionalObject = place(data->PreviewAdditional());
  _force = 0;
  _table->SetLocalRotation(engine::Quaternion::identity);
}

void UIWeaponTurnTable::Turn(float degrees) {
  if (_table) _table->Rotate(engine::Vector3::up, degrees, engine::Space::World);
  // The last step is kept as speed, so that Update lets the table coast after a button press or
  // the end of a drag.
  _force = degrees;
}

void UIWeaponTurnTable::OnBeginDrag(engine::PointerEventData&) {
  _isDrag = true;
  _force = 0;
}
void UIWeaponTurnTable::OnDrag(engine::PointerEventData& data) {
  // Dividing by the width makes the same share of the screen turn the table equally far at every
  // resolution; the lower bound of 1 rules out a division by zero.
  float width = static_cast<float>(std::max(1, engine::Screen::Width()));
  Turn(-(data.delta.x * _sensitivity / width));
}
void UIWeaponTurnTable::OnEndDrag(engine::PointerEventData&) { _isDrag = false; }
void UIWeaponTurnTable::OnPointerDown(engine::PointerEventData&) { _force = 0; }
void UIWeaponTurnTable::OnEnable() {
  if (_table) _table->gameObject().SetActive(true);
}
void UIWeaponTurnTable::OnDisable() {
  if (_table) _table->gameObject().SetActive(false);
}
void UIWeaponTurnTable::Update() {
  // While a drag is on, OnDrag does the turning, and coasting as well would add to it. The
  // threshold ends a decay that would otherwise only approach 0.
  if (_isDrag || std::fabs(_force) < 1e-4f) return;
  // With friction 5 and a frame of 0.02 s the step loses a tenth: 5 degrees become 4.5.
  _force = Lerp(_force, 0, engine::Time::DeltaTime() * _firiction);
  if (_table) _table->Rotate(engine::Vector3::up, _force, engine::Space::World);
}

// Card.

void UIWeaponCell::UpdateContent(WeaponData* weapon) {
  _weapon = weapon;
  Redraw();
  // The subscriptions belong to a particular weapon, so an enabled card has to renew them for the
  // new one. A disabled card gets them when it is enabled.
  if (IsActiveAndEnabled()) OnEnable();
}

void UIWeaponCell::OnEnable() {
  // UpdateContent calls this on a card that is already enabled; without the clearing each event
  // would redraw it twice and the former weapon would still be followed.
  follows.Clear();
  if (ProfileData* user = User())
    follows += user->OnSelectedWeaponChanged.Subscribe([this](WeaponData*, WeaponData*) { Redraw(); });
  if (_weapon) follows += _weapon->AmountChanged.Subscribe([this](int, int) { Redraw(); });
  Redraw();
  OVFramework::Framework::UI::PlayCellEntryEffect(_canvasGroup.get());
}

void UIWeaponCell::OnDisable() { follows.Clear(); }

void UIWeaponCell::Redraw() {
  if (!_weapon) return;
  bool owned = _weapon->Owned();
  SetActive(_lockedObj, !owned);
  if (_weaponSprite) _weaponSprite->SetSprite(_weapon->Thumbnail());
  SetActive(_bgNormal, _weapon->Class() == WeaponClass::Normal);
  SetActive(_bgSpecial, _weapon->Class() == WeaponClass::Special);
  SetActive(_bgRare, _weapon->Class() == WeaponClass::Rare);
  ProfileData* user = User();
  // This mask marks the weapon equipped in the profile; the one set by SetSelectedMask marks the
  // card picked in the carousel.
  SetActive(_currentMask, user && user->SelectedWeapon() == _weapon);
  SetActive(_catagoryObject, owned);
  if (owned)
    for (auto& t : _catagoryToggles)
      if (t) t->Set(_weapon->Catagory());
}

void UIWeaponCell::Select() {
  // The mask goes on before the event, whose handler takes it off the card picked before. Picking
  // the same card again leaves it on.
  SetSelectedMask(true);
  OnSelected.Invoke(this);
}

void UIWeaponCell::SetSelectedMask(bool value) { SetActive(_selectedMask, value); }

// Carousel.

void UIWeaponScrollView::Awake() {
  // Both subscriptions capture this, so OnDestroy has to end them. A Redraw that comes before the
  // first pick returns without doing anything.
  if (ProfileData* user = User())
    follows += user->OnSelectedWeaponChanged.Subscribe([this](WeaponData*, WeaponData*) { Redraw(); });
  if (App::IsVaild())
    if (auto* inventory = App::Inventory())
      follows += inventory->ItemAmountChanged.Subscribe([this](auto*, int, int) { Redraw(); });
}

void UIWeaponScrollView::OnDestroy() { follows.Clear(); }

void UIWeaponScrollView::Start() { Build(); }

void UIWeaponScrollView::Build() {
  // The flag is set after these checks, so a call that fails them leaves the carousel unbuilt and
  // free to be built later.
  if (built || !_prefab || !_parentRect || !App::IsVaild() || !App::Inventory()) return;
  built = true;
  const auto& all = App::Inventory()->AllWeapons();
  int n = static_cast<int>(all.size());
  if (n == 0) return;  // an empty catalogue has no first card
  ProfileData* user = User();
  auto found = user ? std::find(all.begin(), all.end(), user->SelectedWeapon()) : all.end();
  // A selected weapon that is missing from the catalogue counts as the first one.
  int s = found != all.end() ? static_cast<int>(found - all.begin()) : 0;
  float W = _parentRect->Rect().width;
  float w = _prefabRect ? _prefabRect->SizeDelta().x : 200;
  // The number of cards left of the middle one. For a view 1000 wide and cards 200 wide this is
  // (500 - 100) / 200 = 2, so card 2 starts at 400, apart from the spacing, and sits in the
  // centre.
  int c = w > 0 ? static_cast<int>(std::ceil((W / 2 - w / 2) / w)) : 0;
  UIWeaponCell* previous = nullptr;
  for (int i = 0; i < n; ++i) {
    WeaponData* weapon = all[static_cast<std::size_t>(CarouselIndex(s, i, c, n))];
    engine::GameObject* g = engine::Instantiate(*_prefab, &_parentRect->transform());
    g->SetActive(true);
    auto* cell = g->GetComponent<UIWeaponCell>();
    if (!cell) continue;
    // Both anchors lie on the parent's left edge, so the positions set below count from there.
    cell->SetAnchors({0, 0.5f}, {0, 0.5f});
    if (_prefabRect) cell->SetSizeDelta(_prefabRect->SizeDelta());
    g->transform().SetLocalScale({1, 1, 1});
    cell->UpdateContent(weapon);
    cellSubscriptions +=
        cell->OnSelected.Subscribe([this](UIWeaponCell* selected) { OnCellSelected(selected); });
    cell->SetLeft(previous ? previous->Right() + _spacing : 0);
    _cells.emplace_back(cell);
    _weaponToCells[weapon] = cell;
    previous = cell;
  }
  // A row that fits into the view stays still: Scroll and Update both test this flag, and the two
  // buttons are hidden.
  _canScroll = previous && previous->Right() > W;
  SetActive(_nextWeaponBtn, _canScroll);
  SetActive(_prevWeaponBtn, _canScroll);
  UIWeaponCell* pick = nullptr;
  // The weapon picked before comes first, then the profile's, then the first card. Select goes
  // through OnCellSelected, so this also fills the panels for the first time.
  if (auto it = _weaponToCells.find(_currentSelectedWeapon); it != _weaponToCells.end())
    pick = it->second.get();
  if (!pick && user)
    if (auto it = _weaponToCells.find(user->SelectedWeapon()); it != _weaponToCells.end())
      pick = it->second.get();
  if (!pick && !_cells.empty()) pick = _cells.front().get();
  if (pick) pick->Select();
}

void UIWeaponScrollView::OnCellSelected(UIWeaponCell* cell) {
  WeaponData* weapon = cell ? cell->Weapon() : nullptr;
  if (!weapon || weapon == _currentSelectedWeapon) return;
  if (auto it = _weaponToCells.find(_currentSelectedWeapon); it != _weaponToCells.end() && it->second)
    it->second->SetSelectedMask(false);
  // Redraw reads this field, so it is set first; the event goes out last, when the panels already
  // show the new weapon.
  _currentSelectedWeapon = weapon;
  Redraw();
  SelectedWeapon.Invoke(weapon);
}

void UIWeaponScrollView::Redraw() {
  WeaponData* weapon = _currentSelectedWeapon;
  if (!weapon) return;
  // Every change of an amount redraws (the balance too): the fade-ins play only when the weapon or
  // the face shown changes, or the buy button would flash at each coin earned or spent.
  bool picked = weapon != flashedWeapon;
  flashedWeapon = weapon;
  if (_weaponInfo && picked) _weaponInfo->Set(weapon);
  if (_weaponTurnTable) _weaponTurnTable->Set(weapon);
  engine::GameObject* face = nullptr;
  if (weapon->Owned()) {
    if (_buyPanel) _buyPanel->gameObject().SetActive(false);
    ProfileData* user = User();
    bool selected = user && user->SelectedWeapon() == weapon;
    SetActive(_equipped, selected);
    SetActive(_equip, !selected);
    face = selected ? _equipped.get() : _equip.get();
    if (face && (picked || face != flashedFace)) face->SendMessage("StartEffect");
    flashedFace = face;
    return;
  }
  if (_buyPanel) {
    // The panel is given the weapon first, as the option read next decides whether it is shown at
    // all.
    _buyPanel->Set(weapon, nullptr, 1, BuyOption::All, false);
    bool offer = _buyPanel->EnabledOption() != BuyOption::None;
    _buyPanel->gameObject().SetActive(offer);
    if (offer) face = &_buyPanel->gameObject();
    if (face && (picked || face != flashedFace)) face->BroadcastMessage("StartEffect");
  }
  // Without an offer this becomes null, so an offer that appears later counts as a new face and
  // plays its fade-in.
  flashedFace = face;
  SetActive(_equip, false);
  SetActive(_equipped, false);
}

void UIWeaponScrollView::Equip() {
  // Only the profile is written here; swapping the equip button for the equipped mark is left to
  // the subscription made in Awake.
  if (ProfileData* user = User(); user && _currentSelectedWeapon)
    user->SetSelectedWeapon(_currentSelectedWeapon);
}

// Moves the row by x and then carries at most one card to the other end. The list is kept in order
// from left to right, so only its two ends need testing.
void UIWeaponScrollView::Scroll(float x) {
  if (!_canScroll || _cells.empty()) return;
  int n = 0;
  for (auto& c : _cells) {
    if (++n > 999) break;
    if (c) c->SetLeft(c->Left() + x);
  }
  float W = _parentRect ? _parentRect->Rect().width : 0;
  // A card must be past the edge by more than the spacing: with spacing 5, a right edge at -6
  // sends it behind the last card. Position and list order have to change together.
  if (x < 0 && _cells.front()->Right() < -_spacing) {
    auto first = _cells.front();
    first->SetLeft(_cells.back()->Right() + _spacing);
    _cells.pop_front();
    _cells.push_back(first);
  } else if (x > 0 && _cells.back()->Left() > W + _spacing) {
    auto last = _cells.back();
    last->SetRight(_cells.front()->Left() - _spacing);
    _cells.pop_back();
    _cells.push_front(last);
  }
  // Remembers the step so that Update can carry it on when the drag is over.
  if (!_scrolling) _moveX = x;
}

void UIWeaponScrollView::OnScrollButton(float x) { Scroll(x); }

void UIWeaponScrollView::OnBeginDrag(engine::PointerEventData&) {
  _isDrag = true;
  _moveX = 0;
}
void UIWeaponScrollView::OnDrag(engine::PointerEventData& data) { Scroll(data.delta.x); }
void UIWeaponScrollView::OnEndDrag(engine::PointerEventData&) { _isDrag = false; }

void UIWeaponScrollView::Update() {
  // Steps of 0.1 or less count as standing still. Above that, friction 10 and a frame of 0.02 s
  // take a fifth off, so a step of 20 becomes 16, which Scroll stores again.
  if (_isDrag || !_canScroll || std::fabs(_moveX) <= 0.1f || _scrolling) return;
  _moveX = Lerp(_moveX, 0, engine::Time::DeltaTime() * _friction);
  Scroll(_moveX);
}
