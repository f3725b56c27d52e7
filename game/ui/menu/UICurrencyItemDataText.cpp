/*
 * Start puts the present amount up without animation; later changes count towards their new value.
 */
#include "game/ui/menu/UICurrencyItemDataText.h"

void UICurrencyItemDataText::Start() {
  if (!_currency) return;
  amountChanged = _currency->AmountChanged.Subscribe([this](int, int amount) {
    if (_text) _text->SetValue(amount, 0.3f, 0, false);
  });
  if (_text) _text->SetNonAnimatedValue(_currency->Amount());
}
