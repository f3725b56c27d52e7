#pragma once
// The notice shown when the balance is short: how much is missing, a way to the coin store, and the
// purchase retried by itself once enough has been earned elsewhere.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UIBuyPopups.h"
#include "game/ui/menu/UIControl.h"

class UINotEnoughCurrency : public OVFramework::Framework::Store::UI::UIBuyNotEnoughCurrency {
 public:
  engine::Ref<OVFramework::Framework::UI::UIControl> _control;
  bool _autoHide = false;
  float _duration = 5;
  engine::Ref<engine::Text> _txtMessage;
  std::string _messageString = "menu.notenough.message";

  void Show(OVFramework::Framework::Store::Currency currency, int need,
            std::function<void()> action) override;
  using UIBuyNotEnoughCurrency::Show;
  void UpdateUI() override;
  void OnEarn();
  bool OnHardCurrencyChanged() const { return false; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    UIBuyNotEnoughCurrency::Fields(v);
    v("_control", _control);
    v("_autoHide", _autoHide);
    v("_duration", _duration);
    v("_txtMessage", _txtMessage);
    v("_messageString", _messageString);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIBuyNotEnoughCurrency::RegisterMessages(m);
    m.Add("OnEarn", &UINotEnoughCurrency::OnEarn);
  }

 private:
  float _timeShow = 0;
  engine::Subscription balanceChanged;
};
