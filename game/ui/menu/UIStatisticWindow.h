#pragma once
// The leaderboards: one tab per statistic, the top rows of the selected one (position, name, avatar,
// flag, value) and the player's own row. Rows are copies of one inactive template, kept and reused.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/model/IPlayFabClient.h"
#include "game/model/StatisticItemData.h"
#include "game/ui/menu/UIWindow.h"

class UIStatisticItem : public engine::Behaviour {
 public:
  OVFramework::Framework::Statistic::StatisticItemData* _data = nullptr;
  engine::Ref<engine::Toggle> _toggle;
  engine::Ref<engine::Text> _label;  // the statistic's title; may be absent

  engine::Event<OVFramework::Framework::Statistic::StatisticItemData*> OnSelected;

  // Turns the tab on (which selects it) unless it is on already.
  void Selected();
  // The toggle's changes (followed in code; a layout must not bind them again).
  void OnToggleValueChanged(bool on);
  void Awake() override;
  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    v("_data", _data);
    v("_toggle", _toggle);
    v("_label", _label);
  }

 private:
  void Wire();
  engine::Toggle* wiredToggle = nullptr;
  engine::Subscription toggleChanged;
};

class UIStatisicRankItem : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> _bg;
  engine::Color _bgColor1, _bgColor2, _bgColor3, _bgColor4;
  engine::Ref<engine::GameObject> _myObject;
  std::vector<engine::Ref<engine::GameObject>> _rankIcons;  // 1, 2, 3, 4 to 10, beyond 10
  engine::Ref<engine::Text> _rankText;
  engine::Ref<engine::Image> _countryFlag;
  engine::Ref<engine::Image> _avatar;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Text> _pointValue;

  void Set(const OVFramework::Framework::PlayFabSDK::PlayFabStatisticPlayer& item);
  const OVFramework::Framework::PlayFabSDK::PlayFabStatisticPlayer* Data() const {
    return _data ? &*_data : nullptr;
  }
  // Which of _rankIcons a position shows; -1 for none (an unknown position).
  static int IconIndex(int position);

  template <class V>
  void Fields(V& v) {
    v("_bg", _bg);
    v("_bgColor1", _bgColor1);
    v("_bgColor2", _bgColor2);
    v("_bgColor3", _bgColor3);
    v("_bgColor4", _bgColor4);
    v("_myObject", _myObject);
    v("_rankIcons", _rankIcons);
    v("_rankText", _rankText);
    v("_countryFlag", _countryFlag);
    v("_avatar", _avatar);
    v("_name", _name);
    v("_pointValue", _pointValue);
  }

 private:
  void Redraw();
  std::optional<OVFramework::Framework::PlayFabSDK::PlayFabStatisticPlayer> _data;
};

class UIStatisticWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  std::vector<engine::Ref<UIStatisticItem>> _statisticItems;
  engine::Ref<engine::GameObject> _tableGo;
  engine::Ref<engine::GameObject> _loadingGo;
  engine::Ref<engine::GameObject> _emptyGo;
  engine::Ref<engine::ScrollRect> _scroll;
  engine::Ref<engine::GameObject> _rankItemPrefab;
  engine::Ref<UIStatisicRankItem> _myRankItem;

  OVFramework::Framework::Statistic::StatisticItemData* Current() const { return _current; }
  const std::vector<engine::Ref<UIStatisicRankItem>>& RankItems() const { return _rankItems; }

  void OnSelectItem(OVFramework::Framework::Statistic::StatisticItemData* statistic);
  void OnSelectItem(OVFramework::Framework::Statistic::StatisticItemData* statistic, bool force);
  void OnRefresh();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_statisticItems", _statisticItems);
    v("_tableGo", _tableGo);
    v("_loadingGo", _loadingGo);
    v("_emptyGo", _emptyGo);
    v("_scroll", _scroll);
    v("_rankItemPrefab", _rankItemPrefab);
    v("_myRankItem", _myRankItem);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnRefresh", &UIStatisticWindow::OnRefresh);
  }

 private:
  void OnGetStatisticRankCallback(
      bool ok, const std::shared_ptr<OVFramework::Framework::PlayFabSDK::PlayFabStatistic>& snapshot);
  void Fill(const OVFramework::Framework::PlayFabSDK::PlayFabStatistic& snapshot);
  void UpdateMyRank();

  OVFramework::Framework::Statistic::StatisticItemData* _current =
      nullptr;                // catalogue entry: lives for the run
  bool answerMissed = false;  // the answer for _current arrived while the window was closed
  std::vector<engine::Ref<UIStatisicRankItem>> _rankItems;
  engine::SubscriptionSet tabSubscriptions;
  engine::Subscription rankChanged;
  // A request's answer checks it, so one arriving after this window is gone does nothing.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

namespace OVFramework::Framework::Statistic {

// A label with one figure of a statistic, wherever a layout places it.
class UIStatisticItemDataBase : public engine::Behaviour {
 public:
  StatisticItemData* _item = nullptr;
  engine::Ref<engine::Text> _txtValue;
  std::string _format;  // a format with {0}; empty: the plain figure

  template <class V>
  void Fields(V& v) {
    v("_item", _item);
    v("_txtValue", _txtValue);
    v("_format", _format);
  }
};

// The player's rank on the statistic's board ("-" without one).
class UIStatisticItemDataRank : public UIStatisticItemDataBase {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Redraw();

 private:
  engine::Subscription rankChanged;
};

// The statistic's own amount.
class UIStatisticItemDataValue : public UIStatisticItemDataBase {
 public:
  void OnEnable() override;
};

}  // namespace OVFramework::Framework::Statistic
