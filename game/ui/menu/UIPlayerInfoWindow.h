#pragma once
// The player's online identity: the backend id (copied to the clipboard on request), the display
// name (edited here, sent to the backend), the avatar (chosen in a popup) and the catalogue's weapons,
// owned ones first. A small badge with name, avatar and flag can stand on other screens.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UIPopupWindow.h"
#include "game/ui/menu/UIWindow.h"

class UISelectWeaponItem;

class UIAvatarItem : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _avatarImage;
  engine::Ref<engine::GameObject> _selectedObject;
  engine::Event<int> OnSelecet;

  void Set(int index, engine::Sprite* picture);
  int Index() const { return _index; }
  bool Selected() const;
  void SetSelected(bool value);
  void OnButtonClick();

  template <class V>
  void Fields(V& v) {
    v("_avatarImage", _avatarImage);
    v("_selectedObject", _selectedObject);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnButtonClick", &UIAvatarItem::OnButtonClick);
  }

 private:
  int _index = 0;
};

class UISelectedAvatarPopup : public OVFramework::Framework::UI::UIPopupWindow {
 public:
  engine::Ref<engine::GameObject> _avatarItemPrefab;

  int SelectedIndex() const { return _selectedIndex; }
  const std::vector<engine::Ref<UIAvatarItem>>& Items() const { return _avatarItems; }
  void OnConfirm();
  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_avatarItemPrefab", _avatarItemPrefab);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("OnConfirm", &UISelectedAvatarPopup::OnConfirm);
  }

 private:
  void Select(int index);
  void Redraw();
  std::vector<engine::Ref<UIAvatarItem>> _avatarItems;
  engine::SubscriptionSet itemSubscriptions;
  int _selectedIndex = 0;
  bool built = false;
};

class UIPlayerInfoWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  // The name field's limit in characters (code points); the length text shows it.
  static constexpr int NameLimit = 20;

  engine::Ref<engine::Text> _txtId;
  engine::Ref<engine::InputField> _inputName;
  engine::Ref<engine::Text> _txtNameLenght;
  engine::Ref<engine::Image> _imgAvater;
  engine::Ref<engine::GameObject> _copiedObject;
  engine::Ref<UISelectedAvatarPopup> _selectAvatarPopup;

  void UpdateUI();
  void OnEndEditorName(const std::string& name);
  void OnCopyClicked();
  void OnChangeAvatar();
  bool Copied() const { return _copied; }
  // What is sent for a typed name: surrounding spaces trimmed, runs of spaces kept, at most NameLimit
  // code points; empty when it holds a control or formatting character or is not valid UTF-8.
  static std::string CleanName(const std::string& typed);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_txtId", _txtId);
    v("_inputName", _inputName);
    v("_txtNameLenght", _txtNameLenght);
    v("_imgAvater", _imgAvater);
    v("_copiedObject", _copiedObject);
    v("_selectAvatarPopup", _selectAvatarPopup);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnEndEditorName", &UIPlayerInfoWindow::OnEndEditorName);
    m.Add("OnCopyClicked", &UIPlayerInfoWindow::OnCopyClicked);
    m.Add("OnChangeAvatar", &UIPlayerInfoWindow::OnChangeAvatar);
  }

 private:
  std::string IdText() const;
  bool _copied = false;
  engine::SubscriptionSet follows;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

class UIPlayerInfoWeapons : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _content;
  engine::Ref<engine::GameObject> _ownedItemPrefab;
  engine::Ref<engine::GameObject> _notOwendItemPrefab;

  const std::vector<engine::Ref<UISelectWeaponItem>>& Items() const { return _items; }
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_content", _content);
    v("_ownedItemPrefab", _ownedItemPrefab);
    v("_notOwendItemPrefab", _notOwendItemPrefab);
  }

 private:
  std::vector<engine::Ref<UISelectWeaponItem>> _items;
};

// The badge: name, avatar and flag of the player, each optional.
class UIPlayInfo : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Image> _imgAvater;
  engine::Ref<engine::Image> _flag;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_txtName", _txtName);
    v("_imgAvater", _imgAvater);
    v("_flag", _flag);
  }

 private:
  void Redraw();
  engine::SubscriptionSet follows;
};
