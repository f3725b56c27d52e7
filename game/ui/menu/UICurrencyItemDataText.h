/*
 * Ties a number text to one currency through a subscription that lasts from Start to OnDestroy.
 */
#pragma once
// A currency's amount, counting to each new value.
#include "engine/scene/Ref.h"
#include "game/model/ItemData.h"
#include "game/ui/menu/UIAnimatedNumericalText.h"

class UICurrencyItemDataText : public engine::Behaviour {
 public:
  OVFramework::Framework::Data::ItemData* _currency = nullptr;
  engine::Ref<OVFramework::Framework::UI::UIAnimatedNumericalText> _text;

  void Start() override;
  // The callback captures this widget, so the subscription must not outlive it.
  void OnDestroy() override { amountChanged.Reset(); }

  template <class V>
  void Fields(V& v) {
    v("_currency", _currency);
    v("_text", _text);
  }

 private:
  engine::Subscription amountChanged;
};
