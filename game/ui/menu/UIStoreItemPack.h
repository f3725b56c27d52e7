/*
 * Holds the pack, its reference and the quantity from which the labels and the buy panel are
 * drawn. SetData and SetQuantity redraw when the value changes, while SetRefData only stores, so
 * its effect shows at the next Redraw.
 */
#pragma once
// One store pack on show: its amount and its saving against a reference pack, with its buy panel.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/model/StoreItemPackData.h"
#include "game/ui/menu/UIBuyPanel.h"

namespace OVFramework::Framework::Store::UI {

class UIStoreItemPack : public engine::Behaviour {
 public:
  StoreItemPackData* _data = nullptr;
  // May be null, which leaves the amount without a comparison.
  StoreItemPackData* _referenceData = nullptr;
  engine::Ref<engine::Text> _currencyAmountLabel;
  // Format for the amount texts; when empty the number is written without one.
  std::string _currencyText;
  engine::Ref<engine::Text> _offLabel;
  engine::Ref<engine::GameObject> _offLabelObject;
  engine::Ref<engine::Text> _offSalePercent;
  int _quantity = 1;
  bool _showComparativeValue = false;

  StoreItemPackData* Data() const { return _data; }
  void SetData(StoreItemPackData* value);
  StoreItemPackData* RefData() const { return _referenceData; }
  void SetRefData(StoreItemPackData* value) { _referenceData = value; }
  int Quantity() const { return _quantity; }
  void SetQuantity(int value);
  bool ShowComparativeValue() const { return _showComparativeValue; }
  void SetBuyPanel();
  UIBuyPanel* BuyPanel();
  void Redraw();
  // The saving in percent, or none when the reference has nothing to compare with.
  static std::optional<double> OffPercent(int amount, int reference);

  // Raised on enable and on disable alike with no argument, so a listener must check the state
  // itself.
  engine::Event<> EnabelChanged;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("_data", _data);
    v("_referenceData", _referenceData);
    v("_currencyAmountLabel", _currencyAmountLabel);
    v("_currencyText", _currencyText);
    v("_offLabel", _offLabel);
    v("_offLabelObject", _offLabelObject);
    v("_offSalePercent", _offSalePercent);
    v("_quantity", _quantity);
    v("_showComparativeValue", _showComparativeValue);
  }

 private:
  // Has to run after each change of _data, or redraws would still follow the old pack.
  void Follow();
  // Filled by BuyPanel() on first use.
  engine::Ref<UIBuyPanel> _buyPanel;
  engine::Subscription applyChanged;
};

}  // namespace OVFramework::Framework::Store::UI
