/*
 * Sells talent upgrades and plays each as a roulette over the talent cells. A successful purchase
 * picks the talent at once; FlashStep then lights random cells, Landing blinks on the picked one,
 * and Landed reports it to the manager, shows the popup and redraws. _tempPickedTalent holds the
 * paid upgrade meanwhile, and whichever of Landed and FinishNow clears it also reports it, so it
 * is applied once. Cells are made when Redraw first meets a talent and are reused through
 * _dictTalentItems. The pin and the in-level strip read the same manager on their own.
 */
#include "game/ui/menu/UITalentsWindow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/App.h"
#include "game/core/RandomGenerator.h"
#include "game/core/SoundManager.h"
#include "game/model/TalenetManager.h"
#include "game/ui/menu/MenuTexts.h"
#include "game/ui/menu/UIControl.h"

namespace OVFramework::Framework::Talents {

namespace {
::TalenetManager* Manager() { return App::IsVaild() ? App::Talents() : nullptr; }
void SetActive(const engine::Ref<engine::GameObject>& g, bool v) {
  if (g) g->SetActive(v);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
void PlayClip(engine::AudioClip* clip) {
  if (clip) Audio::SoundManager::Play(clip, 1);
}
}  // namespace

std::string TalentLevelText(const TalentData& talent) {
  // Not localised: the same short form in every language.
  return talent.IsMax() ? "Lv.Max" : "Lv." + std::to_string(talent.CurrentLevel());
}

// Cell.

void UITalentItem::Set(TalentData* data) {
  _talentData = data;
  Redraw();
}

void UITalentItem::Redraw() {
  if (!_talentData) return;
  bool owned = _talentData->Owned();
  SetActive(_lockedObj, !owned);
  SetActive(_unlockedObj, owned);
  // A locked cell keeps its icon and texts as they were; the first Redraw after the talent is
  // owned fills them.
  if (!owned) return;
  if (_icon) _icon->SetSprite(_talentData->Icon());
  SetText(_txtTitle, _talentData->Title());
  SetText(_txtLv, TalentLevelText(*_talentData));
}

// Tooltip.

void UITalentInfoPopup::Set(TalentData* t) {
  _talentData = t;
  if (!t) return;
  bool owned = t->Owned();
  SetActive(_lockedObj, !owned);
  SetActive(_unlockedObj, owned);
  SetText(_txtTitle, t->Title());
  SetText(_txtDescription, t->Description());
  // A locked talent still shows its title and description; the level texts below are left as they
  // were.
  if (!owned) return;
  int level = t->CurrentLevel();
  std::string max = MenuTexts::Get(_strMax), maxed = MenuTexts::Get(_strMaxed);
  SetText(_txtCurrentLevel,
          t->IsMax() ? MenuTexts::Format(_strCurrntLevel, max) : MenuTexts::Format(_strCurrntLevel, level));
  // With a maximum of 5, level 3 shows 4 as the next level, level 4 shows the word for the
  // maximum, and level 5 the maxed text.
  if (t->IsMax())
    SetText(_txtNextLevel, maxed);
  else if (t->IsNextMax())
    SetText(_txtNextLevel, MenuTexts::Format(_strCurrntLevel, max));
  else
    SetText(_txtNextLevel, MenuTexts::Format(_strCurrntLevel, level + 1));
  SetText(_currentLevelPropertyTitle, t->PropertyName() + ":");
  SetText(_currentLevelPropertyValue, t->GetCurrentLevelVal());
  SetText(_currentLevelCombatValue, MenuTexts::Format(_strCombatValue, t->CurrentScore()));
  // At the maximum there is no level + 1 to ask the talent for, here and in the score below.
  SetText(_nextLevelPropertyValue, t->IsMax() ? maxed : t->GetLevelVal(level + 1));
  SetText(_nextLevelCombatValue,
          t->IsMax() ? maxed : MenuTexts::Format(_strCombatValue, t->GetLevelScore(level + 1)));
}

// Upgraded popup.

void UITalentUpgradedPopup::Show(TalentData* t, Callback callback) {
  _talentData = t;
  if (t) {
    // Already the new level, since Landed upgrades before it calls Show: after a step from 2 to 3,
    // L is 3 and the old side shows L - 1 = 2.
    int L = t->CurrentLevel();
    SetText(_txtTitle, t->Title());
    SetText(_txtDesc, t->Description());
    SetText(_txtPropName, t->PropertyName());
    if (_icon) _icon->SetSprite(t->Icon());
    SetText(_txtLevelFrom, std::to_string(L - 1));
    SetText(_txtLevelTo, t->IsMax() ? MenuTexts::Get(_strMax) : std::to_string(L));
    SetText(_txtValFrom, t->GetLevelVal(L - 1));
    SetText(_txtValTo, t->GetLevelVal(L));
    // A first upgrade has L = 1, and its old score is written as "0" without asking the talent for
    // level 0.
    SetText(_txtCombatLevelFrom, L - 1 <= 0 ? "0" : std::to_string(t->GetLevelScore(L - 1)));
    SetText(_txtCombatLevelTo, std::to_string(t->GetLevelScore(L)));
  }
  UIPopupWindow::Show(std::move(callback));
}

// Window.

UITalentItem* UITalentsWindow::CellOf(TalentData* talent) const {
  auto it = _dictTalentItems.find(talent);
  return it != _dictTalentItems.end() ? it->second.get() : nullptr;
}

void UITalentsWindow::OnEnable() {
  follows.Clear();
  if (auto* m = Manager())
    follows += m->TalentLevelChanged.Subscribe([this] {
      if (gameObject().ActiveInHierarchy()) Redraw();
    });
  if (_selectedImage) _selectedImage->gameObject().SetActive(false);
  Redraw();
}

void UITalentsWindow::OnDisable() {
  // Comes before FinishNow, so that a level change it causes does not redraw a window that is
  // closing.
  follows.Clear();
  FinishNow();
}

void UITalentsWindow::OnApplicationPause(bool paused) {
  UIWindow::OnApplicationPause(paused);
  // A suspended app may be ended without coming back, so the paid upgrade is handed over now and
  // not after the animation.
  if (paused) FinishNow();
}

void UITalentsWindow::Redraw() {
  auto* m = Manager();
  if (!m) return;
  if (_parents && _talentItemPrefab) {
    auto* grid = _parents->gameObject().GetComponent<engine::GridLayoutGroup>();
    auto* templRect = _talentItemPrefab->GetComponent<engine::RectTransform>();
    if (grid && templRect) grid->SetCellSize(templRect->SizeDelta());
    for (TalentData* talent : m->AllTalents()) {
      if (!talent) continue;
      UITalentItem* cell = CellOf(talent);
      // A cell is made and its click subscribed once per talent. The subscription is kept apart
      // from follows, which OnDisable clears, because the cells stay for the next visit.
      if (!cell) {
        engine::GameObject* g = engine::Instantiate(*_talentItemPrefab, _parents.get());
        g->SetActive(true);
        g->transform().SetLocalScale({1, 1, 1});
        cell = g->GetComponent<UITalentItem>();
        if (!cell) continue;
        _dictTalentItems[talent] = cell;
        cellSubscriptions += cell->OnClickedTalent.Subscribe([this](TalentData* t) { ShowTooltip(t); });
      }
      cell->Set(talent);
    }
  }
  SetText(_txtCombatLevel, std::to_string(m->TalentScore()));
  SetText(_txtUpgradedTimes, MenuTexts::Format(_strUpgradedTimes, m->UpgradedTimes()));
  bool maxed = m->IsMaxed();
  SetActive(_maxedGroup, maxed);
  SetActive(_upgradeButton, !maxed);
  if (!maxed && _buypanel) _buypanel->Set(m->StoreItemPack(), nullptr, 1, Store::BuyOption::All, true);
}

void UITalentsWindow::ShowTooltip(TalentData* talent) {
  if (!_talentInfoPopup || !talent) return;
  _talentInfoPopup->Set(talent);
  engine::Vector3 at{0, 0, 0};
  // Without a cell the tooltip opens at the origin.
  if (UITalentItem* cell = CellOf(talent)) at = cell->transform().Position();
  _talentInfoPopup->Show(at, {});
}

void UITalentsWindow::OnBuyUpgrade() {
  auto* m = Manager();
  // One roulette at a time, and nothing to sell once every talent is at its maximum.
  if (!m || RouletteRunning() || m->IsMaxed() || !_buypanel) return;
  // The purchase may answer after the window is gone; self is then empty and no roulette starts.
  engine::Ref<UITalentsWindow> self(this);
  _buypanel->BuySoftCurrency([self](Store::BuyResult r) {
    if (self && Store::IsSuccess(r)) self->StartRoulette();
  });
}

void UITalentsWindow::StartRoulette() {
  auto* m = Manager();
  if (!m) return;
  // The result is settled here, before the animation. The flashes only lead up to it, so cutting
  // them short does not change which talent is upgraded.
  _tempPickedTalent = m->PickRandomTalent();
  if (!_tempPickedTalent) return;
  _totalTimes = RandomGenerator::Global().Range(_minTimes, _maxTimes);
  _currentAnimtionTime = 0;
  _lastAnimationTalentData = nullptr;
  // Drawing "another one" needs at least two talents.
  if (m->AllTalents().size() < 2) _totalTimes = 0;
  FlashStep();
}

void UITalentsWindow::Highlight(TalentData* talent) {
  UITalentItem* cell = CellOf(talent);
  if (!_selectedImage || !cell) return;
  _selectedImage->gameObject().SetActive(true);
  _selectedImage->transform().SetPosition(cell->transform().Position());
  // Transparent at first, so that the fade to 1 that follows has somewhere to start from.
  _selectedImage->SetColor({1, 1, 1, 0});
}

void UITalentsWindow::FlashStep() {
  auto* m = Manager();
  if (!m || !_tempPickedTalent) return;
  // The random flashes come first; a _totalTimes of 0 goes straight to the landing.
  if (_currentAnimtionTime >= _totalTimes) {
    Landing();
    return;
  }
  const auto& all = m->AllTalents();
  TalentData* pick = nullptr;
  // Draws again while the pick equals the last one, so that the light moves to another cell. After
  // 64 draws a repeat is accepted, which keeps the loop finite.
  for (int guard = 0; guard < 64 && (!pick || pick == _lastAnimationTalentData); ++guard)
    pick = all[static_cast<std::size_t>(RandomGenerator::Global().Range(0, static_cast<int>(all.size())))];
  _lastAnimationTalentData = pick;
  Highlight(pick);
  PlayClip(_audioNum);
  ++_currentAnimtionTime;
  engine::Ref<UITalentsWindow> self(this);
  if (_selectedImage) {
    flash = engine::Tweens::Fade(*_selectedImage, 1, 0.05f);
    if (flash) {
      // Two yoyo loops make one flash, 0.05 up and 0.05 down, and its end starts the next step;
      // ten flashes take about 1 second.
      flash->SetLoops(2, engine::LoopType::Yoyo).OnComplete([self] {
        if (self) self->FlashStep();
      });
      return;
    }
  }
  // With no image or tween nothing would call back, so the next step runs directly and the
  // roulette still reaches its landing.
  FlashStep();
}

void UITalentsWindow::Landing() {
  Highlight(_tempPickedTalent);
  engine::Ref<UITalentsWindow> self(this);
  if (_selectedImage) {
    // Copied to a local, so that the step callback does not need the window.
    engine::AudioClip* tick = _audioNum;
    flash = engine::Tweens::Fade(*_selectedImage, 1, 0.1f);
    if (flash) {
      flash->SetLoops(6, engine::LoopType::Yoyo)
          .OnStepComplete([tick](int loop) {
            // Six yoyo loops are three blinks, so loops 0, 2 and 4 give one tick for each.
            if (loop == 0 || loop == 2 || loop == 4) PlayClip(tick);
          })
          .OnComplete([self] {
            if (self) self->Landed();
          });
      return;
    }
  }
  Landed();
}

void UITalentsWindow::Landed() {
  TalentData* picked = _tempPickedTalent;
  if (!picked) return;
  // Cleared before the manager is told: should the upgrade or the popup disable this window,
  // FinishNow then finds nothing and does not report the talent twice.
  _tempPickedTalent = nullptr;
  flash.reset();
  if (_selectedImage) _selectedImage->gameObject().SetActive(false);
  // Comes before the popup, which reads the new level from the talent.
  if (auto* m = Manager()) m->UpgradedTalent(picked);
  UITalentUpgradedPopup* popup = _talentUpgradedPopup.get();
  // A window without its own popup borrows the one UIControl knows, if there is one.
  if (!popup)
    if (auto* control = Framework::UI::UIControl::Instance())
      popup = control->GetPopup<UITalentUpgradedPopup>();
  if (popup) popup->Show(picked, {});
  PlayClip(_audioUpgraded);
  Redraw();
}

void UITalentsWindow::FinishNow() {
  // Leaving midway still reveals the bought talent to the model; the popup waits for a later visit.
  if (!_tempPickedTalent) return;
  // Stopped first, so that the animation does not go on for a talent that is already handed over.
  if (flash) flash->Kill();
  flash.reset();
  TalentData* picked = std::exchange(_tempPickedTalent, nullptr);
  if (auto* m = Manager()) m->UpgradedTalent(picked);
  if (_selectedImage) _selectedImage->gameObject().SetActive(false);
}

// Pin.

void UITalentPin::OnEnable() {
  // A change of soft currency redraws the pin, which asks CanUpgrade again.
  if (App::IsVaild() && App::User())
    balance = App::User()->OnSoftCurrencyChanged.Subscribe([this](int, int) { Redraw(); });
  Redraw();
}

void UITalentPin::OnDisable() { balance.Reset(); }

void UITalentPin::Redraw() {
  auto* m = Manager();
  if (!m) return;
  if (m->Unlocked()) {
    SetActive(_lockedObj, false);
    if (_btton) _btton->SetInteractable(true);
    SetActive(_upgradableObj, m->CanUpgrade());
  } else {
    SetActive(_upgradableObj, false);
    SetActive(_lockedObj, true);
    if (_btton) _btton->SetInteractable(false);
    SetText(_txtLocked, MenuTexts::Format(_strLocked, 1, m->UnlockLevel()));
  }
}

// In-level strip.

void UITalentItemGamePlay::Set(TalentData* data) {
  _data = data;
  if (!data) return;
  if (_icon) _icon->SetSprite(data->Icon());
  SetText(_txtLevel, TalentLevelText(*data));
  SetText(_txtVal, data->GetCurrentLevelVal());
}

void UITalentZone::Start() {
  auto* m = Manager();
  if (m && _itemPrefab && _rectZone)
    for (TalentData* t : m->AllTalents()) {
      // The strip is built once from the talents owned at Start; later changes do not reach it.
      if (!t || !t->Owned()) continue;
      engine::GameObject* g = engine::Instantiate(*_itemPrefab, _rectZone.get());
      g->SetActive(true);
      if (auto* item = g->GetComponent<UITalentItemGamePlay>()) {
        item->Set(t);
        _items.emplace_back(item);
      }
    }
  FadeEffect(1);
}

void UITalentZone::FadeEffect(float delay) {
  if (!_canvasGroup) return;
  // With nothing to show, the object goes off at once and no fade is made.
  if (_items.empty()) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  _canvasGroup->SetAlpha(0);
  engine::Ref<engine::GameObject> self(&gameObject());
  // With the delay of 1 from Start, the strip waits until 1, is fully visible at 1.5, holds until
  // 3 and is gone at 3.5, when the object is turned off.
  auto seq = engine::Tweens::NewSequence();
  seq->AppendInterval(delay);
  // A fade that could not be made is left out, and the sequence still runs on to turn the object
  // off.
  if (auto in = engine::Tweens::Fade(*_canvasGroup, 1, 0.5f)) seq->Append(in);
  seq->AppendInterval(1.5f);
  if (auto out = engine::Tweens::Fade(*_canvasGroup, 0, 0.5f)) seq->Append(out);
  seq->OnComplete([self] {
    if (self) self->SetActive(false);
  });
  seq->SetLink(&gameObject());
  sequence = seq;
}

}  // namespace OVFramework::Framework::Talents
