/*
 * Builds one cell per squad member and shows the chosen one's stats, preview and buttons. Start
 * fills the list, a cell click runs its delegate into OnSelectTeam, and that updates the info,
 * stage, buy panel and selection marks. Choosing a member only displays it; OnEquip writes the
 * choice to the profile, whose change event then redraws cells and buttons. Subscriptions live
 * only while a cell or the window is enabled.
 */
#include "game/ui/menu/UITeamWindow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/core/App.h"
#include "game/core/IntFormattingExtension.h"
#include "game/model/Inventory.h"
#include "game/ui/menu/CellEntryEffect.h"

using OVFramework::Framework::App;
using namespace OVFramework::Framework::Store;

namespace {
// Gives null while the app is not up, so callers test the result before each use.
ProfileData* User() { return App::IsVaild() ? App::User() : nullptr; }
void SetActive(const engine::Ref<engine::GameObject>& g, bool v) {
  if (g) g->SetActive(v);
}
}  // namespace

void UITeamInfo::Set(TeamData* t) {
  if (!t || t == _data) return;
  _data = t;
  if (_titleText) _titleText->SetText(t->Title());
  for (auto& s : _teamSliders)
    if (s) s->Set(t->Params());
}

void UITeamScrollCell::Set(TeamData* data, std::function<void(TeamData*)> selectDelegate) {
  // Stored ahead of the early return, so setting the same member again still replaces the handler.
  _onSelect = std::move(selectDelegate);
  if (data == _data) return;
  _data = data;
  // Set after the clone came alive: follow the new member from now on, or a bought member keeps
  // its price until the screen opens again.
  if (IsActiveAndEnabled()) Follow();
  Redraw();
}

void UITeamScrollCell::Follow() {
  // Follow runs from both Set and OnEnable; without clearing first, each change would redraw the
  // cell twice.
  follows.Clear();
  if (ProfileData* user = User())
    follows += user->OnSelectedTeamChanged.Subscribe([this](TeamData*, TeamData*) { Redraw(); });
  if (_data) follows += _data->AmountChanged.Subscribe([this](int, int) { Redraw(); });
}

// An owned member shows no price and is marked equipped only if the profile has it selected. The
// other branch resets the same groups, because the cell may have drawn the opposite state before.
void UITeamScrollCell::Redraw() {
  if (!_data) return;
  if (_avater) _avater->SetSprite(_data->Avater128());
  if (_name) _name->SetText(_data->Title());
  ProfileData* user = User();
  if (_data->Owned()) {
    SetActive(_priceGroup, false);
    SetActive(_equippedGroup, user && user->SelectedTeam() == _data);
    return;
  }
  SetActive(_equippedGroup, false);
  SetActive(_priceGroup, true);
  auto price = _data->SoftCurrencyCost();
  // A missing price and a price of 0 are treated alike: _priceGroup stays on but the coin part is
  // hidden. A price of 500 turns both on and writes the formatted number.
  bool priced = price && *price > 0;
  SetActive(_softPriceGroup, priced);
  if (priced && _softPriceText)
    _softPriceText->SetText(OVFramework::Utilities::IntFormattingExtension::FormattedString(*price));
}

void UITeamScrollCell::OnEnable() {
  // On a fresh clone this can precede Set: only the profile is followed then, and Redraw returns
  // at once.
  Follow();
  Redraw();
  OVFramework::Framework::UI::PlayCellEntryEffect(_canvasGroup.get());
}

void UITeamScrollCell::OnDisable() { follows.Clear(); }

void UITeamScrollCell::OnClicked() {
  if (_onSelect) _onSelect(_data);
}

// The null test matters for a cell without data, which would otherwise match a null selection.
void UITeamScrollCell::Selected(TeamData* t) { SetActive(_selectedFlag, t && t == _data); }

void UITeamWindow::Start() {
  // Returning before _started is set lets a later call build the list once the inventory exists,
  // while a second call after success adds no duplicate cells.
  if (_started || !App::IsVaild() || !App::Inventory()) return;
  _started = true;
  if (_teamCellPrefab && _content)
    for (TeamData* member : App::Inventory()->AllTeams()) {
      engine::GameObject* g = engine::Instantiate(*_teamCellPrefab, _content.get());
      g->SetActive(true);
      g->transform().SetLocalScale({1, 1, 1});
      auto* cell = g->GetComponent<UITeamScrollCell>();
      if (!cell) continue;
      cell->Set(member, [this](TeamData* t) { OnSelectTeam(t); });
      _cells.emplace_back(cell);
    }
  // Comes after the loop because OnSelectTeam marks the cells, which have to exist by then.
  if (ProfileData* user = User()) OnSelectTeam(user->SelectedTeam());
}

void UITeamWindow::OnEnable() {
  follows.Clear();
  if (App::IsVaild() && App::Inventory())
    follows += App::Inventory()->ItemAmountChanged.Subscribe([this](auto* item, int, int) {
      if (item == _currentSelectedData) RedrawButtons();
    });
  if (ProfileData* user = User())
    follows += user->OnSelectedTeamChanged.Subscribe([this](TeamData*, TeamData*) { RedrawButtons(); });
  // Before the cells are built this is skipped, and Start makes the first selection itself.
  if (_started)
    if (ProfileData* user = User()) OnSelectTeam(user->SelectedTeam());
}

void UITeamWindow::OnDisable() {
  // OnSelectTeam ignores the member already shown. Forgetting it here lets the next opening select
  // the same one again and rebuild its preview.
  _currentSelectedData = nullptr;
  ClearPreview();
  follows.Clear();
}

void UITeamWindow::ClearPreview() {
  // The slide moves the preview's transform, so it is stopped before that object is destroyed.
  if (slide) slide->Kill();
  slide.reset();
  if (_currentTurnTableObject) engine::Destroy(_currentTurnTableObject.get());
  _currentTurnTableObject = nullptr;
}

void UITeamWindow::OnSelectTeam(TeamData* data) {
  if (!data || data == _currentSelectedData) return;
  _currentSelectedData = data;
  if (_teamInfo) _teamInfo->Set(data);
  if (_portrait) _portrait->SetSprite(data->Avater128());
  ClearPreview();
  engine::GameObject* g = nullptr;
  if (UIModelPreview* preview = _preview.get(); preview && data->Preview()) {
    // Remembers the stage's table, which the branch below uses as parent when there is no stage.
    _turnTable = preview->Table();
    g = preview->Place(*data->Preview());
  } else if (data->Preview() && _turnTable) {
    g = engine::Instantiate(*data->Preview(), _turnTable.get());
    g->transform().SetLocalPosition({0, 0, 0});
  }
  if (g) {
    // Slides onto its place (the stage centres it there).
    engine::Vector3 place = g->transform().LocalPosition();
    // Starts one unit back on z and tweens to the original place: from (0, 0, 0) it begins at (0,
    // 0, -1) and ends at (0, 0, 0).
    g->transform().SetLocalPosition(place + engine::Vector3{0, 0, -1});
    slide = engine::Tweens::LocalMove(g->transform(), place, 1.3f);
    _currentTurnTableObject = g;
  }
  // The picture is hidden only when a model was placed on the stage. With no model, or with one on
  // a bare turntable, it stays visible.
  if (_portrait) _portrait->gameObject().SetActive(!g || !_preview);
  RedrawButtons();
  if (_buyPanel) _buyPanel->Set(data, nullptr, 1, BuyOption::All, false);
  for (auto& c : _cells)
    if (c) c->Selected(data);
}

// At most one button shows. Owned but not equipped gives equip, unowned with a price above 0 gives
// buy; the equipped member and an unowned one without a price give neither.
void UITeamWindow::RedrawButtons() {
  TeamData* t = _currentSelectedData;
  if (!t) return;
  ProfileData* user = User();
  if (t->Owned()) {
    SetActive(_equipButton, !(user && user->SelectedTeam() == t));
    SetActive(_buyButton, false);
  } else {
    SetActive(_equipButton, false);
    auto price = t->SoftCurrencyCost();
    SetActive(_buyButton, price && *price > 0);
  }
}

void UITeamWindow::OnEquip() {
  // No redraw here: OnSelectedTeamChanged reaches the window and the cells through their
  // subscriptions.
  if (ProfileData* user = User(); user && _currentSelectedData) user->SetSelectedTeam(_currentSelectedData);
}

void UITeamWindow::OnBack() {
  if (_control) _control->BackAction();
}
