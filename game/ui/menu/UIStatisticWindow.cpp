/*
 * Drives the leaderboard from tab to rows. A tab raises OnSelected, the window makes that
 * statistic _current, shows the loading object and asks the manager for its ranks; the answer
 * brings up the table or the empty object. An answer counts only while the window exists and its
 * statistic is still _current, and one that comes while the window is inactive is asked for again
 * on the next enable. The player's own row is built from the profile and the statistic's rank,
 * apart from the table. The labels at the end work without the window.
 */
#include "game/ui/menu/UIStatisticWindow.h"

#include <charconv>
#include <exception>

#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/core/App.h"
#include "game/core/BigNumberFormatter.h"
#include "game/model/Flags.h"
#include "game/model/ModelServices.h"
#include "game/model/ProfileData.h"
#include "game/model/StatisticManager.h"

using OVFramework::Framework::App;
using OVFramework::Framework::PlayFabSDK::PlayFabStatistic;
using OVFramework::Framework::PlayFabSDK::PlayFabStatisticPlayer;
using OVFramework::Framework::Statistic::StatisticItemData;

namespace {

ProfileData* User() { return App::IsVaild() ? App::User() : nullptr; }
PlayerProfile* Profile() {
  ProfileData* user = User();
  return user ? user->Profile() : nullptr;
}
void SetActive(const engine::Ref<engine::GameObject>& g, bool v) {
  if (g) g->SetActive(v);
}

// The avatar text of a row is outside data: a decimal index, anything else means none.
std::optional<int> AvatarIndex(const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars stops at the first character that does not fit a number, so the end check turns
  // "12a" into none while "12" gives 12. For none the row falls back to a random avatar.
  auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

// Tab.

void UIStatisticItem::Wire() {
  // Wired in code: the window selects a tab while the tab itself is not yet active, when messages
  // bound in a layout would not arrive.
  if (_toggle.get() == wiredToggle) return;
  // Remembering the toggle lets Awake, OnEnable and Selected all call this without a second
  // subscription, and still follows a toggle that was replaced.
  wiredToggle = _toggle.get();
  toggleChanged.Reset();
  if (wiredToggle)
    toggleChanged = wiredToggle->onValueChanged.Subscribe([this](bool on) { OnToggleValueChanged(on); });
}

void UIStatisticItem::Awake() { Wire(); }

void UIStatisticItem::OnEnable() {
  Wire();
  if (_label && _data) _label->SetText(_data->Title());
}

void UIStatisticItem::Selected() {
  Wire();
  if (!_toggle) {
    OnSelected(_data);  // a tab without a toggle still selects
    return;
  }
  // Turning the toggle on raises OnSelected through OnToggleValueChanged, so invoking it here as
  // well would select twice.
  if (!_toggle->IsOn())
    _toggle->SetIsOn(true);
  else
    OnSelected(_data);  // on already (a group's first toggle starts on): select all the same
}

void UIStatisticItem::OnToggleValueChanged(bool on) {
  // The tab being left reports off; passing that on would select the old statistic again.
  if (on) OnSelected(_data);
}

// Row.

int UIStatisicRankItem::IconIndex(int position) {
  // Positions 1 to 3 give 0 to 2, position 7 gives 3 and position 11 gives 4. The -1 for zero or
  // less matches no index, so Redraw lights no icon.
  if (position <= 0) return -1;
  if (position < 4) return position - 1;
  return position <= 10 ? 3 : 4;
}

void UIStatisicRankItem::Set(const PlayFabStatisticPlayer& item) {
  _data = item;
  Redraw();
}

void UIStatisicRankItem::Redraw() {
  if (!_data) return;
  // A copy, because the player's own row gets a new avatar and name below while _data must keep
  // what was set.
  PlayFabStatisticPlayer row = *_data;
  int position = row.Position;
  if (_bg)
    _bg->SetColor(position == 1   ? _bgColor1
                  : position == 2 ? _bgColor2
                  : position == 3 ? _bgColor3
                                  : _bgColor4);
  int icon = IconIndex(position);
  for (std::size_t i = 0; i < _rankIcons.size(); ++i) SetActive(_rankIcons[i], static_cast<int>(i) == icon);
  if (_rankText) {
    // Icons 0 to 2 stand for the place by themselves; from position 4 on the number is written as
    // well.
    bool number = icon >= 3;
    _rankText->gameObject().SetActive(number);
    if (number) _rankText->SetText(std::to_string(position));
  }
  if (_pointValue) _pointValue->SetText(std::to_string(row.Value));

  PlayerProfile* profile = Profile();
  // Without the check for an empty id, a profile that has none would claim each row that has none.
  bool mine = profile && !row.PlayFabId.empty() && row.PlayFabId == profile->Id();
  SetActive(_myObject, mine);
  if (mine) {
    row.AvatarUrl = std::to_string(profile->AvatarIndex());
    row.DisplayName = profile->DisplayName();
  }
  // A row without a name gets a made-up one, drawn anew at each Redraw.
  if (_name)
    _name->SetText(row.DisplayName.empty() ? "Player" + std::to_string(engine::Random::Range(10000, 1000000))
                                           : row.DisplayName);
  if (_avatar)
    if (ProfileData* user = User()) {
      auto index = AvatarIndex(row.AvatarUrl);
      _avatar->SetSprite(user->GetAvatar(index ? *index : user->GetRandomAvatar()));
    }
  if (_countryFlag) {
    engine::Sprite* flag = Flags::Get(row.CountryCode);
    _countryFlag->gameObject().SetActive(flag != nullptr);
    if (flag) _countryFlag->SetSprite(flag);
  }
}

// Window.

void UIStatisticWindow::OnEnable() {
  UIWindow::OnEnable();
  // Cleared before subscribing, so that a tab is not followed twice.
  tabSubscriptions.Clear();
  for (auto& tab : _statisticItems)
    if (tab) tabSubscriptions += tab->OnSelected.Subscribe([this](StatisticItemData* s) { OnSelectItem(s); });
  // The first opening selects the front tab. A later one returns to _current, which asks the
  // manager again only if its answer was missed.
  if (!_current) {
    if (!_statisticItems.empty() && _statisticItems.front()) _statisticItems.front()->Selected();
  } else {
    OnSelectItem(_current);
  }
}

void UIStatisticWindow::OnDisable() {
  tabSubscriptions.Clear();
  UIWindow::OnDisable();
}

void UIStatisticWindow::OnDestroy() {
  // OnDisable leaves this subscription running, so the player's row keeps following the rank while
  // the window is closed; it ends here.
  rankChanged.Reset();
  UIWindow::OnDestroy();
}

void UIStatisticWindow::OnSelectItem(StatisticItemData* statistic) {
  OnSelectItem(statistic, false);
  // Also runs when the tab on show is picked again, although the call above then returns early.
  if (_scroll) _scroll->SetNormalizedPosition(engine::Vector2{0, 1});
}

void UIStatisticWindow::OnRefresh() { OnSelectItem(_current, true); }

void UIStatisticWindow::OnSelectItem(StatisticItemData* statistic, bool force) {
  if (!statistic) return;
  // The board on show is asked again only when forced, or when its answer never reached the screen
  // (it closed before the answer came).
  if (!force && statistic == _current && !answerMissed) return;
  // Cleared before the request, since a callback that runs at once may set it again.
  answerMissed = false;
  rankChanged.Reset();
  SetActive(_loadingGo, true);
  SetActive(_emptyGo, false);
  SetActive(_tableGo, false);
  // Must be set before the request: the callback compares its own statistic with _current and can
  // run within this call.
  _current = statistic;
  rankChanged = statistic->OnRankChanged.Subscribe([this](int, int) { UpdateMyRank(); });
  auto* manager = App::IsVaild() ? App::StatisticManager() : nullptr;
  // A weak pointer, so a pending request does not keep the token alive; it expires with the window
  // and is tested before any member is touched.
  std::weak_ptr<int> token = alive;
  auto callback = [this, token, statistic](bool ok, std::shared_ptr<PlayFabStatistic> snapshot) {
    // Gone, or the player picked another tab meanwhile: that tab's own answer fills the table.
    if (token.expired() || statistic != _current) return;
    OnGetStatisticRankCallback(ok, snapshot);
  };
  // With no manager the callback runs at once as a failure, so the empty object replaces the
  // loading one.
  if (manager)
    manager->GetStatisticRank(statistic, callback, force);
  else
    callback(false, nullptr);
}

void UIStatisticWindow::OnGetStatisticRankCallback(bool ok,
                                                   const std::shared_ptr<PlayFabStatistic>& snapshot) {
  // The loading object stays on, and the flag makes the next OnEnable ask again.
  if (!gameObject().ActiveInHierarchy()) {
    answerMissed = true;
    return;
  }
  try {
    SetActive(_loadingGo, false);
    if (!ok || !snapshot || snapshot->StatisticPlayers.empty()) {
      SetActive(_emptyGo, true);
      // The player's row is filled after an empty or failed answer too, as it does not come from
      // the snapshot.
      UpdateMyRank();
      return;
    }
    Fill(*snapshot);
    UpdateMyRank();
  } catch (const std::exception&) {
    OVFramework::Framework::ModelServices::LogEvent("StatisticException",
                                                    {{"source", std::string("UIStatisticWindow")}});
  }
}

void UIStatisticWindow::Fill(const PlayFabStatistic& snapshot) {
  SetActive(_tableGo, true);
  const auto& rows = snapshot.StatisticPlayers;
  if (_rankItemPrefab) {
    engine::Transform* parent = _rankItemPrefab->transform().Parent();
    // The pool only grows. After a board of 50, one of 30 reuses the first 30 copies and the loop
    // below hides the other 20.
    while (_rankItems.size() < rows.size()) {
      engine::GameObject* copy = engine::Instantiate(*_rankItemPrefab, parent);
      copy->transform().SetLocalScale({1, 1, 1});
      auto* row = copy->GetComponent<UIStatisicRankItem>();
      if (!row) break;
      _rankItems.emplace_back(row);
    }
  }
  for (std::size_t i = 0; i < _rankItems.size(); ++i) {
    UIStatisicRankItem* row = _rankItems[i].get();
    if (!row) continue;
    bool shown = i < rows.size();
    row->gameObject().SetActive(shown);
    if (shown) row->Set(rows[i]);
  }
}

// The row carries the profile's own id, so Set marks it as the player's. A rank of -1 leaves it
// without icon or number.
void UIStatisticWindow::UpdateMyRank() {
  if (!_myRankItem || !_current) return;
  PlayerProfile* profile = Profile();
  PlayFabStatisticPlayer mine;
  if (profile) {
    mine.PlayFabId = profile->Id();
    mine.AvatarUrl = std::to_string(profile->AvatarIndex());
    mine.CountryCode = profile->CountryCode();
    mine.DisplayName = profile->DisplayName();
  }
  mine.Position = _current->Rank();
  mine.Value = _current->RankValue();
  _myRankItem->Set(mine);
}

// Labels.

namespace OVFramework::Framework::Statistic {

void UIStatisticItemDataRank::OnEnable() {
  rankChanged.Reset();
  if (!_item) return;
  rankChanged = _item->OnRankChanged.Subscribe([this](int, int) { Redraw(); });
  // Comes after the subscription, so a change raised by UpdateRank is drawn; the Redraw below
  // shows the rank known right now.
  _item->UpdateRank();
  Redraw();
}

void UIStatisticItemDataRank::OnDisable() { rankChanged.Reset(); }

void UIStatisticItemDataRank::Redraw() {
  if (!_txtValue || !_item) return;
  int rank = _item->Rank();
  if (rank == -1)
    _txtValue->SetText("-");
  else
    _txtValue->SetText(_format.empty() ? std::to_string(rank) : engine::Format(_format, rank));
}

void UIStatisticItemDataValue::OnEnable() {
  if (!_item || !_txtValue) return;
  // Read once per enable; a later change of the amount shows at the next one.
  int amount = _item->Amount();
  _txtValue->SetText(_format.empty() ? Utilities::BigNumberFormatter::Shared().Format(amount)
                                     : engine::Format(_format, amount));
}

}  // namespace OVFramework::Framework::Statistic
