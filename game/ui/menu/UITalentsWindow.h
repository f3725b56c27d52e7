/*
 * Declares the views that draw talents: grid cells, an info popup, an upgrade result popup, the
 * window that drives them, a menu pin and the level's strip. They share the model's TalentData
 * objects through plain pointers, so a level change is made once in the model and each view
 * redraws from it. A cell reports its click through an event carrying its talent, and the window
 * keeps a map from talent back to cell. Fields hands the configurable members to a visitor under
 * text keys, and RegisterMessages ties message names to methods.
 */
#pragma once
// The talents screen: every talent in a grid, and one upgrade at a time for coins. The purchase
// raises a talent the model draws at once; the roulette that follows only reveals it, so leaving the
// screen midway loses nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/model/TalentData.h"
#include "game/ui/menu/UIBuyPanel.h"
#include "game/ui/menu/UIInfoPopup.h"
#include "game/ui/menu/UIWindow.h"

namespace OVFramework::Framework::Talents {

// One grid cell, reusable for another talent by calling Set again. It borrows the talent: the
// class has no destructor that frees it, so the model object has to outlive the cell or be
// replaced through Set.
class UITalentItem : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _lockedObj;
  engine::Ref<engine::GameObject> _unlockedObj;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _txtLv;

  // Carries the cell's current talent, which is null until Set has supplied one, so a subscriber
  // has to allow for null.
  engine::Event<TalentData*> OnClickedTalent;
  void Set(TalentData* data);
  TalentData* Data() const { return _talentData; }
  void OnClick() { OnClickedTalent.Invoke(_talentData); }
  // A cell enabled after being hidden shows the talent's present state instead of what it drew
  // last. This can also run on a fresh clone before Set, while _talentData is still null.
  void OnEnable() override { Redraw(); }
  void Redraw();

  // Passes each member by reference with its key, so one template serves visitors that read and
  // visitors that write. The key is a separate string: renaming a member does not rename its key,
  // and data stored under the old key needs the old text.
  template <class V>
  void Fields(V& v) {
    v("_lockedObj", _lockedObj);
    v("_unlockedObj", _unlockedObj);
    v("_txtTitle", _txtTitle);
    v("_icon", _icon);
    v("_txtLv", _txtLv);
  }
  // The string is the name a message is matched by, so it has to stay in step with whatever sends
  // it, whatever the method is called in C++.
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClick", &UITalentItem::OnClick);
  }

 private:
  TalentData* _talentData = nullptr;
};

// "Lv.3", or "Max" at the talent's maximum.
std::string TalentLevelText(const TalentData& talent);

// Shows one talent in detail, with the current level's values beside those of the next. It changes
// nothing in the talent itself; Set is its one entry point for new content.
class UITalentInfoPopup : public Framework::UI::UIInfoPopup {
 public:
  engine::Ref<engine::GameObject> _lockedObj;
  engine::Ref<engine::GameObject> _unlockedObj;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtDescription;
  engine::Ref<engine::Text> _txtCurrentLevel;
  // This key and the other _str members of this popup are not passed to the visitor in Fields, so
  // they keep the defaults given here unless code assigns them.
  std::string _strCurrntLevel = "menu.talents.level";
  engine::Ref<engine::Text> _txtNextLevel;
  std::string _strMax = "menu.talents.max";
  std::string _strMaxed = "menu.talents.maxed";
  engine::Ref<engine::Text> _currentLevelPropertyTitle;
  engine::Ref<engine::Text> _currentLevelPropertyValue;
  engine::Ref<engine::Text> _currentLevelCombatValue;
  std::string _strCombatValue = "menu.talents.combat";
  engine::Ref<engine::Text> _nextLevelPropertyValue;
  engine::Ref<engine::Text> _nextLevelCombatValue;

  void Set(TalentData* talentData);

  template <class V>
  void Fields(V& v) {
    // This template hides the base one of the same name, so the qualified call is what keeps the
    // inherited members visited. They come first, ahead of the popup's own.
    UIInfoPopup::Fields(v);
    v("_lockedObj", _lockedObj);
    v("_unlockedObj", _unlockedObj);
    v("_txtTitle", _txtTitle);
    v("_txtDescription", _txtDescription);
    v("_txtCurrentLevel", _txtCurrentLevel);
    v("_txtNextLevel", _txtNextLevel);
    v("_currentLevelPropertyTitle", _currentLevelPropertyTitle);
    v("_currentLevelPropertyValue", _currentLevelPropertyValue);
    v("_currentLevelCombatValue", _currentLevelCombatValue);
    v("_nextLevelPropertyValue", _nextLevelPropertyValue);
    v("_nextLevelCombatValue", _nextLevelCombatValue);
  }

 private:
  TalentData* _talentData = nullptr;
};

// Presents a finished upgrade as pairs of old and new figures for level, value and combat level.
// It is opened per talent, and Talent() tells which one it was last given.
class UITalentUpgradedPopup : public Framework::UI::UIPopupWindow {
 public:
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtDesc;
  engine::Ref<engine::Text> _txtPropName;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _txtLevelFrom;
  engine::Ref<engine::Text> _txtLevelTo;
  engine::Ref<engine::Text> _txtValFrom;
  engine::Ref<engine::Text> _txtValTo;
  engine::Ref<engine::Text> _txtCombatLevelFrom;
  engine::Ref<engine::Text> _txtCombatLevelTo;
  // Not visited by Fields, so this default stands unless code replaces it.
  std::string _strMax = "menu.talents.max";

  // Declaring this overload would by itself hide every Show inherited from UIPopupWindow; the
  // using declaration below keeps those callable on this type too.
  void Show(TalentData* talent, Callback callback);
  using UIPopupWindow::Show;
  TalentData* Talent() const { return _talentData; }

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_txtTitle", _txtTitle);
    v("_txtDesc", _txtDesc);
    v("_txtPropName", _txtPropName);
    v("_icon", _icon);
    v("_txtLevelFrom", _txtLevelFrom);
    v("_txtLevelTo", _txtLevelTo);
    v("_txtValFrom", _txtValFrom);
    v("_txtValTo", _txtValTo);
    v("_txtCombatLevelFrom", _txtCombatLevelFrom);
    v("_txtCombatLevelTo", _txtCombatLevelTo);
  }

 private:
  TalentData* _talentData = nullptr;
};

// Ties the purchase, the roulette and the popups together. The picked talent, the flash counters
// and the tween describe one run of the roulette and belong together: code that ends or skips a
// run has to leave all of them consistent.
class UITalentsWindow : public Framework::UI::UIWindow {
 public:
  engine::Ref<engine::Text> _txtCombatLevel;
  engine::Ref<engine::Text> _txtUpgradedTimes;
  // Unlike the popups' keys, this one is visited by Fields, so stored data can replace it.
  std::string _strUpgradedTimes = "menu.talents.upgrades";
  engine::Ref<engine::GameObject> _upgradeButton;
  engine::Ref<engine::GameObject> _maxedGroup;
  engine::Ref<Store::UI::UIBuyPanel> _buypanel;
  // Both limits go through Fields, so the defaults of 10 and 20 apply only where a visitor writes
  // no other value. Keep the minimum no larger than the maximum when changing either.
  int _minTimes = 10;
  int _maxTimes = 20;
  engine::Ref<engine::Image> _selectedImage;
  engine::Ref<engine::Transform> _parents;
  engine::Ref<engine::GameObject> _talentItemPrefab;
  engine::Ref<UITalentInfoPopup> _talentInfoPopup;
  engine::Ref<UITalentUpgradedPopup> _talentUpgradedPopup;
  // Plain pointers, not Refs, and null by default; a window without clips assigned is a valid
  // state to construct.
  engine::AudioClip* _audioNum = nullptr;
  engine::AudioClip* _audioUpgraded = nullptr;

  void OnBuyUpgrade();
  // Derived from the picked talent instead of a flag of its own, so the two cannot disagree.
  bool RouletteRunning() const { return _tempPickedTalent != nullptr; }
  // Flashes planned by the last purchase (tests).
  int TotalTimes() const { return _totalTimes; }
  UITalentItem* CellOf(TalentData* talent) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_txtCombatLevel", _txtCombatLevel);
    v("_txtUpgradedTimes", _txtUpgradedTimes);
    v("_strUpgradedTimes", _strUpgradedTimes);
    v("_upgradeButton", _upgradeButton);
    v("_maxedGroup", _maxedGroup);
    v("_buypanel", _buypanel);
    v("_minTimes", _minTimes);
    v("_maxTimes", _maxTimes);
    v("_selectedImage", _selectedImage);
    v("_parents", _parents);
    v("_talentItemPrefab", _talentItemPrefab);
    v("_talentInfoPopup", _talentInfoPopup);
    v("_talentUpgradedPopup", _talentUpgradedPopup);
    v("_audioNum", _audioNum);
    v("_audioUpgraded", _audioUpgraded);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    // Registers the inherited messages as well; without this call the base window's names would be
    // absent from the map.
    UIWindow::RegisterMessages(m);
    m.Add("OnBuyUpgrade", &UITalentsWindow::OnBuyUpgrade);
  }

 private:
  void Redraw();
  void StartRoulette();
  void FlashStep();
  void Landing();
  void Landed();
  void FinishNow();
  void Highlight(TalentData* talent);
  void ShowTooltip(TalentData* talent);
  // Non-null means a roulette is in progress. Whatever ends the run has to set this back to null,
  // or RouletteRunning() goes on reporting true.
  TalentData* _tempPickedTalent = nullptr;
  // Keyed by the talent's address, so lookup is by identity. Iteration follows pointer order,
  // which says nothing about the order of the grid.
  std::map<TalentData*, engine::Ref<UITalentItem>> _dictTalentItems;
  int _totalTimes = 0;
  int _currentAnimtionTime = 0;
  TalentData* _lastAnimationTalentData = nullptr;
  std::shared_ptr<engine::Tween> flash;
  // Kept apart from cellSubscriptions so that either set can be cleared without dropping the
  // other's handlers.
  engine::SubscriptionSet follows;
  engine::SubscriptionSet cellSubscriptions;
};

// On the talents button: whether talents are open and whether an upgrade is affordable.
class UITalentPin : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _lockedObj;
  engine::Ref<engine::Text> _txtLocked;
  // Visited by Fields below, so the text key can differ from one pin to another.
  std::string _strLocked = "menu.talents.locked";
  engine::Ref<engine::GameObject> _upgradableObj;
  engine::Ref<engine::Selectable> _btton;

  void OnEnable() override;
  void OnDisable() override;
  void Redraw();

  template <class V>
  void Fields(V& v) {
    v("_lockedObj", _lockedObj);
    v("_txtLocked", _txtLocked);
    v("_strLocked", _strLocked);
    v("_upgradableObj", _upgradableObj);
    v("_btton", _btton);
  }

 private:
  // One handle is enough here because the pin keeps a single subscription; assigning a new one
  // takes the place of the old.
  engine::Subscription balance;
};

// The level's plain counterpart to UITalentItem: icon, level and value, with no click event, no
// message and no locked state.
class UITalentItemGamePlay : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtVal;

  void Set(TalentData* data);

  template <class V>
  void Fields(V& v) {
    v("_icon", _icon);
    v("_txtLevel", _txtLevel);
    v("_txtVal", _txtVal);
  }

 private:
  TalentData* _data = nullptr;
};

// The level's strip of owned talents, shown briefly at the start.
class UITalentZone : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _rectZone;
  engine::Ref<engine::GameObject> _itemPrefab;
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  void Start() override;
  void FadeEffect(float delay);
  // Counts the entries held, including any whose Ref has become empty since.
  int ItemCount() const { return static_cast<int>(_items.size()); }

  template <class V>
  void Fields(V& v) {
    v("_rectZone", _rectZone);
    v("_itemPrefab", _itemPrefab);
    v("_canvasGroup", _canvasGroup);
  }

 private:
  std::vector<engine::Ref<UITalentItemGamePlay>> _items;
  std::shared_ptr<engine::Tween> sequence;
};

}  // namespace OVFramework::Framework::Talents
