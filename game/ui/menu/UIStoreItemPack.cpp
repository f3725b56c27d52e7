/*
 * Draws a pack's amount and its difference from a reference pack, then passes pack, reference and
 * quantity to the buy panel. Setting a new pack moves the subscription along with it, so redraws
 * follow the pack on show and not the one before.
 */
#include "game/ui/menu/UIStoreItemPack.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "game/core/LongFormattingExtension.h"
#include "game/model/CurrencyItemData.h"
#include "game/ui/menu/MenuTexts.h"

namespace OVFramework::Framework::Store::UI {

std::optional<double> UIStoreItemPack::OffPercent(int amount, int reference) {
  if (reference == 0) return std::nullopt;  // nothing to compare with
  // The ratio is rounded to two decimals and then made a percentage: 120 against 90 is 30 / 90,
  // written "0.33", so 33. The absolute value drops the direction: 60 against 90 gives 33 too.
  float t = std::fabs(static_cast<float>(amount - reference)) / static_cast<float>(reference);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(t));
  return std::strtod(buf, nullptr) * 100;
}

void UIStoreItemPack::Awake() { Follow(); }

void UIStoreItemPack::Follow() {
  // Assigning drops the old pack's subscription; without a pack an empty one takes its place.
  applyChanged = _data ? _data->BuyApplyChanged().Subscribe([this] { Redraw(); }) : engine::Subscription{};
}

void UIStoreItemPack::SetData(StoreItemPackData* value) {
  if (value == _data) return;
  _data = value;
  Follow();
  Redraw();
}

void UIStoreItemPack::SetQuantity(int value) {
  if (value == _quantity) return;
  _quantity = value;
  Redraw();
}

UIBuyPanel* UIStoreItemPack::BuyPanel() {
  // Looked up on first use, then kept.
  if (!_buyPanel) _buyPanel = GetComponent<UIBuyPanel>();
  return _buyPanel.get();
}

void UIStoreItemPack::OnEnable() {
  Redraw();
  EnabelChanged.Invoke();
}

void UIStoreItemPack::OnDisable() { EnabelChanged.Invoke(); }

void UIStoreItemPack::OnDestroy() { applyChanged.Reset(); }

void UIStoreItemPack::Redraw() {
  if (!_data) return;
  auto amountText = [this](int value) {
    return _currencyText.empty() ? Utilities::LongFormattingExtension::FormattedString(value)
                                 : MenuTexts::Format(_currencyText, value);
  };
  // A pack of several items has no single amount to show, so only its buy panel is set.
  if (_currencyAmountLabel && _data->Items().size() == 1) {
    int a = _data->Items()[0].Amount();
    const PackItem* refRow =
        _referenceData ? _referenceData->GetFirstItemOfType<Data::CurrencyItemData>() : nullptr;
    std::optional<double> percent = refRow ? OffPercent(a, refRow->Amount()) : std::nullopt;
    // The comparison needs a currency row with a nonzero amount in the reference; otherwise the
    // object is hidden, so a former comparison does not linger.
    if (_offLabel && _offLabelObject && refRow && percent) {
      _offLabel->SetText(_currencyText.empty() ? std::to_string(refRow->Amount())
                                               : MenuTexts::Format(_currencyText, refRow->Amount()));
      if (_offSalePercent) _offSalePercent->SetText(MenuTexts::Format("PackageOffset", *percent));
      _offLabelObject->SetActive(true);
    } else if (_offLabelObject) {
      _offLabelObject->SetActive(false);
    }
    _currencyAmountLabel->SetText(amountText(a));
  }
  SetBuyPanel();
}

void UIStoreItemPack::SetBuyPanel() {
  if (UIBuyPanel* panel = BuyPanel()) panel->Set(_data, _referenceData, _quantity, BuyOption::All, false);
}

}  // namespace OVFramework::Framework::Store::UI
