/*
 * Declares the window, its list cell, and the stats panel with its sliders. The window owns the
 * flow: it clones cells, gives each a delegate back to OnSelectTeam, and passes the chosen member
 * to the panel. Cells and window each follow the model by subscription, so neither has to tell the
 * other about a purchase or an equip.
 */
#pragma once
// The squad screen: one cell per squad member, the chosen one's stats and preview, equip or buy.
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/TeamData.h"
#include "game/ui/menu/UIBuyPanel.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UIModelPreview.h"
#include "game/ui/menu/UIWeaponInfo.h"
#include "game/ui/menu/UIWindow.h"

// Adds nothing to the template; it gives this instantiation a class of its own that a Ref can
// name.
class UITeamInfoSlider : public StatSlider<TeamParam, TeamParams> {};

// Title and stat sliders for one member. Setting null or the member already shown leaves
// everything as it is.
class UITeamInfo : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _titleText;
  std::vector<engine::Ref<UITeamInfoSlider>> _teamSliders;

  void Set(TeamData* teamData);

  template <class V>
  void Fields(V& v) {
    v("_titleText", _titleText);
    v("_teamSliders", _teamSliders);
  }

 private:
  TeamData* _data = nullptr;
};

// A list entry that keeps itself current while enabled. The selection mark is the exception: the
// window sets it through Selected, since a cell does not know what the others show.
class UITeamScrollCell : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _avater;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::GameObject> _equippedGroup;
  engine::Ref<engine::GameObject> _priceGroup;
  engine::Ref<engine::GameObject> _softPriceGroup;
  engine::Ref<engine::Text> _softPriceText;
  engine::Ref<engine::GameObject> _selectedFlag;
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  void Set(TeamData* data, std::function<void(TeamData*)> selectDelegate);
  void Selected(TeamData* teamData);
  void OnClicked();
  TeamData* Data() const { return _data; }
  void Redraw();
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_avater", _avater);
    v("_name", _name);
    v("_equippedGroup", _equippedGroup);
    v("_priceGroup", _priceGroup);
    v("_softPriceGroup", _softPriceGroup);
    v("_softPriceText", _softPriceText);
    v("_selectedFlag", _selectedFlag);
    v("_canvasGroup", _canvasGroup);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClicked", &UITeamScrollCell::OnClicked);
  }

 private:
  // Called with _data even if that is null; the window's handler ignores null.
  std::function<void(TeamData*)> _onSelect;
  TeamData* _data = nullptr;
  // Has to be called again whenever _data changes on an enabled cell, since the amount
  // subscription belongs to one particular member.
  void Follow();
  engine::SubscriptionSet follows;
};

class UITeamWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  engine::Ref<OVFramework::Framework::UI::UIControl> _control;
  engine::Ref<engine::Transform> _content;
  engine::Ref<engine::GameObject> _teamCellPrefab;
  engine::Ref<UITeamInfo> _teamInfo;
  // May be set in the scene, but is overwritten as soon as a model is placed on the preview stage.
  engine::Ref<engine::Transform> _turnTable;
  engine::Ref<engine::Image> _portrait;  // the member's picture where it has no model to show
  engine::Ref<UIModelPreview> _preview;  // the 3D stage; its table replaces `_turnTable`
  engine::Ref<engine::GameObject> _buyButton;
  engine::Ref<engine::GameObject> _equipButton;
  engine::Ref<OVFramework::Framework::Store::UI::UIBuyPanel> _buyPanel;

  void OnSelectTeam(TeamData* data);
  void OnEquip();
  void OnBack();
  // The member on display, which need not be the equipped one; null after the window is disabled.
  TeamData* Current() const { return _currentSelectedData; }
  const std::vector<engine::Ref<UITeamScrollCell>>& Cells() const { return _cells; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_control", _control);
    v("_content", _content);
    v("_teamCellPrefab", _teamCellPrefab);
    v("_teamInfo", _teamInfo);
    v("_turnTable", _turnTable);
    v("_portrait", _portrait);
    v("_preview", _preview);
    v("_buyButton", _buyButton);
    v("_equipButton", _equipButton);
    v("_buyPanel", _buyPanel);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    // Keeps the base window's messages available next to the two added here.
    UIWindow::RegisterMessages(m);
    m.Add("OnEquip", &UITeamWindow::OnEquip);
    m.Add("OnBack", &UITeamWindow::OnBack);
  }

 private:
  void RedrawButtons();
  void ClearPreview();
  std::vector<engine::Ref<UITeamScrollCell>> _cells;
  TeamData* _currentSelectedData = nullptr;
  // The clone currently on the table. ClearPreview destroys it, so at most one model stands there
  // at a time.
  engine::Ref<engine::GameObject> _currentTurnTableObject;
  // Held so the movement can be killed before its target goes away.
  std::shared_ptr<engine::Tween> slide;
  // Set once the list is being built and not reset on disable, so reopening reuses the cells.
  bool _started = false;
  engine::SubscriptionSet follows;
};
