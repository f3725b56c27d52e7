/*
 * Shows the player's profile and sends edits back to it. The window and the badge subscribe to
 * profile events while enabled and redraw from the profile when one fires, so they keep no copy of
 * the name or avatar. A typed name passes through CleanName to UpdateName, then a profile event or
 * the failure callback refreshes the field. In the avatar popup a cell's click raises its event,
 * Select moves the mark, and only OnConfirm sends the choice. The weapon list is built on enable
 * and destroyed on disable.
 */
#include "game/ui/menu/UIPlayerInfoWindow.h"

#include <exception>

#include "engine/platform/Utf8.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/core/App.h"
#include "game/model/Flags.h"
#include "game/model/Inventory.h"
#include "game/model/ModelServices.h"
#include "game/model/ProfileData.h"
#include "game/ui/level/UISelectWeaponItem.h"
#include "game/ui/menu/UIControl.h"

using OVFramework::Framework::App;

namespace {

ProfileData* User() { return App::IsVaild() ? App::User() : nullptr; }
// Null when the app, the user or the profile is missing, so callers test this one pointer.
PlayerProfile* Profile() {
  ProfileData* user = User();
  return user ? user->Profile() : nullptr;
}
void SetActive(const engine::Ref<engine::GameObject>& g, bool v) {
  if (g) g->SetActive(v);
}

// Characters a name must not carry: controls, and the invisible ones that reorder or hide text
// (bidirectional overrides and isolates, zero-width joiners, the byte order mark).
bool Unwanted(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  if (c == 0x200B || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029)
    return true;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF) return true;
  // The replacement character is refused too, even where it was typed as valid UTF-8.
  return c == engine::Utf8::kReplacement;
}

}  // namespace

// Avatar cell.

void UIAvatarItem::Set(int index, engine::Sprite* picture) {
  _index = index;
  if (_avatarImage) _avatarImage->SetSprite(picture);
}

// Also false when the mark is switched on but the cell sits under an inactive parent.
bool UIAvatarItem::Selected() const { return _selectedObject && _selectedObject->ActiveInHierarchy(); }

void UIAvatarItem::SetSelected(bool value) { SetActive(_selectedObject, value); }

void UIAvatarItem::OnButtonClick() { OnSelecet(_index); }

// Avatar chooser.

void UISelectedAvatarPopup::OnEnable() {
  UIPopupWindow::OnEnable();
  ProfileData* user = User();
  // The cells are made once and kept for later openings. With no user yet, built stays false and
  // the next enable tries again.
  if (!built && user && _avatarItemPrefab) {
    built = true;
    engine::Transform* parent = _avatarItemPrefab->transform().Parent();
    const auto& avatars = user->Avatars();
    for (std::size_t i = 0; i < avatars.size(); ++i) {
      engine::GameObject* copy = engine::Instantiate(*_avatarItemPrefab, parent);
      copy->transform().SetLocalScale({1, 1, 1});
      auto* item = copy->GetComponent<UIAvatarItem>();
      if (!item) continue;
      int index = static_cast<int>(i);
      item->Set(index, user->GetAvatar(index));
      copy->SetActive(true);
      itemSubscriptions += item->OnSelecet.Subscribe([this](int picked) { Select(picked); });
      _avatarItems.emplace_back(item);
    }
  }
  // Each opening starts from the profile's avatar, so a pick that was never confirmed is
  // forgotten.
  if (PlayerProfile* profile = Profile()) _selectedIndex = profile->AvatarIndex();
  Redraw();
}

void UISelectedAvatarPopup::Select(int index) {
  if (index == _selectedIndex) return;
  _selectedIndex = index;
  Redraw();
}

void UISelectedAvatarPopup::Redraw() {
  for (std::size_t i = 0; i < _avatarItems.size(); ++i)
    if (UIAvatarItem* item = _avatarItems[i].get()) item->SetSelected(static_cast<int>(i) == _selectedIndex);
}

void UISelectedAvatarPopup::OnConfirm() {
  // The profile takes the index only once the backend has it.
  if (PlayerProfile* profile = Profile()) profile->UpdateAvatar(_selectedIndex, nullptr);
  Dismiss();
}

// Profile screen.

std::string UIPlayerInfoWindow::CleanName(const std::string& typed) {
  if (!engine::Utf8::IsValid(typed)) return {};
  std::u32string points = engine::Utf8::ToCodePoints(typed);
  for (char32_t c : points)
    if (Unwanted(c)) return {};
  std::size_t first = points.find_first_not_of(U' ');
  // A name made of nothing but spaces comes back empty, which the caller treats as unusable.
  if (first == std::u32string::npos) return {};
  std::size_t last = points.find_last_not_of(U' ');
  points = points.substr(first, last - first + 1);
  if (points.size() > static_cast<std::size_t>(NameLimit)) {
    points.resize(static_cast<std::size_t>(NameLimit));
    // The cut can expose a space inside the name. With 19 letters, a space and more letters, the
    // first 20 points end in that space; the last other character is at 18, so erasing from 19
    // leaves the 19 letters. The first point is never a space here, so the search always finds
    // something.
    points.erase(points.find_last_not_of(U' ') + 1);
  }
  return engine::Utf8::FromCodePoints(points);
}

std::string UIPlayerInfoWindow::IdText() const {
  PlayerProfile* profile = Profile();
  // The profile's own id wins; the app's user id stands in while the profile is missing or its id
  // is empty.
  if (profile && !profile->Id().empty()) return profile->Id();
  return App::IsVaild() ? App::UserId() : std::string();
}

void UIPlayerInfoWindow::OnEnable() {
  UIWindow::OnEnable();
  if (_inputName) _inputName->SetCharacterLimit(NameLimit);
  // Clearing first keeps a repeated enable from subscribing twice and redrawing twice for one
  // event.
  follows.Clear();
  if (PlayerProfile* profile = Profile()) {
    follows += profile->OnAvatarChanged.Subscribe([this] { UpdateUI(); });
    follows += profile->OnDisplayNameChanged.Subscribe([this] { UpdateUI(); });
  }
  UpdateUI();
}

void UIPlayerInfoWindow::OnDisable() {
  follows.Clear();
  // Resets the copied mark, so the next opening starts without it.
  _copied = false;
  UIWindow::OnDisable();
}

void UIPlayerInfoWindow::OnDestroy() {
  follows.Clear();
  UIWindow::OnDestroy();
}

void UIPlayerInfoWindow::UpdateUI() {
  PlayerProfile* profile = Profile();
  if (_txtId) _txtId->SetText(IdText());
  std::string name = profile ? profile->DisplayName() : std::string();
  if (_inputName) _inputName->SetTextWithoutNotify(name);
  if (_imgAvater)
    if (ProfileData* user = User())
      _imgAvater->SetSprite(user->GetAvatar(profile ? profile->AvatarIndex() : 0));
  if (_txtNameLenght)
    _txtNameLenght->SetText(std::to_string(engine::Utf8::ToCodePoints(name).size()) + "/" +
                            std::to_string(NameLimit));
  SetActive(_copiedObject, _copied);
}

void UIPlayerInfoWindow::OnEndEditorName(const std::string& typed) {
  PlayerProfile* profile = Profile();
  std::string name = CleanName(typed);
  // Nothing usable, or no change: the field shows the stored name again.
  if (!profile || name.empty() || name == profile->DisplayName()) {
    UpdateUI();
    return;
  }
  // The field shows the cleaned name while the request is under way; if it fails, UpdateUI puts
  // the stored name back.
  if (_inputName) _inputName->SetTextWithoutNotify(name);
  // The reply may come after the window is destroyed; the token is tested before this is used.
  std::weak_ptr<int> token = alive;
  profile->UpdateName(name, [this, token](bool ok, const std::string&) {
    if (ok || token.expired()) return;  // a success redraws through the profile's event
    try {
      UpdateUI();
    } catch (const std::exception&) {
      OVFramework::Framework::ModelServices::LogEvent("PlayerInfoException",
                                                      {{"source", std::string("UIPlayerInfoWindow")}});
    }
  });
}

void UIPlayerInfoWindow::OnCopyClicked() {
  // Set before UpdateUI, which reads it to show the copied mark.
  _copied = true;
  engine::Clipboard::SetText(IdText());
  UpdateUI();
}

void UIPlayerInfoWindow::OnChangeAvatar() {
  // A popup assigned to this window is preferred; otherwise the shared control looks one up by
  // type.
  if (_selectAvatarPopup) {
    _selectAvatarPopup->Show();
    return;
  }
  if (auto* control = OVFramework::Framework::UI::UIControl::Instance())
    control->ShowPopup<UISelectedAvatarPopup>();
}

// Weapon list.

void UIPlayerInfoWeapons::OnEnable() {
  auto* inventory = App::IsVaild() ? App::Inventory() : nullptr;
  if (!inventory || !_content) return;
  // Two lists put the owned weapons first while each group keeps the inventory's order.
  std::vector<WeaponData*> owned, others;
  for (WeaponData* w : inventory->AllWeapons())
    if (w) (w->Owned() ? owned : others).push_back(w);
  auto add = [this](WeaponData* weapon, const engine::Ref<engine::GameObject>& prefab) {
    // A missing prefab leaves out its own group only; the other is still listed.
    if (!prefab) return;
    engine::GameObject* copy = engine::Instantiate(*prefab, _content.get());
    copy->transform().SetLocalScale({1, 1, 1});
    copy->SetActive(true);
    if (auto* item = copy->GetComponent<UISelectWeaponItem>()) {
      item->Set(weapon, nullptr);
      _items.emplace_back(item);
    }
  };
  for (WeaponData* w : owned) add(w, _ownedItemPrefab);
  for (WeaponData* w : others) add(w, _notOwendItemPrefab);
}

void UIPlayerInfoWeapons::OnDisable() {
  // OnEnable builds the list afresh, so rows left here would appear twice. A rebuild also moves
  // newly owned weapons to the first group.
  for (auto& item : _items)
    if (item) engine::Destroy(&item->gameObject());
  _items.clear();
}

// Badge.

void UIPlayInfo::OnEnable() {
  follows.Clear();
  if (PlayerProfile* profile = Profile()) {
    follows += profile->OnAvatarChanged.Subscribe([this] { Redraw(); });
    follows += profile->OnDisplayNameChanged.Subscribe([this] { Redraw(); });
    follows += profile->OnUserInfoUpdated.Subscribe([this] { Redraw(); });
  }
  Redraw();
}

void UIPlayInfo::OnDisable() { follows.Clear(); }

void UIPlayInfo::Redraw() {
  PlayerProfile* profile = Profile();
  // Without a profile the badge keeps whatever it showed before.
  if (!profile) return;
  if (_txtName) _txtName->SetText(profile->DisplayName());
  if (_imgAvater)
    if (ProfileData* user = User()) _imgAvater->SetSprite(user->GetAvatar(profile->AvatarIndex()));
  if (_flag) {
    // The flag object is hidden both for an empty country code and for a code that yields no
    // sprite.
    engine::Sprite* flag = profile->CountryCode().empty() ? nullptr : Flags::Get(profile->CountryCode());
    _flag->gameObject().SetActive(flag != nullptr);
    if (flag) _flag->SetSprite(flag);
  }
}
