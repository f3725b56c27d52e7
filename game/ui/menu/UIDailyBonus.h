#pragma once
// The daily bonus: one card per day of the week's sequence (the weapon prize after the last day),
// today's prize collected from the current card, and the home screen's pin with its countdown.
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/DailyBonusPrize.h"
#include "game/ui/menu/UIBuyItemThanks.h"
#include "game/ui/menu/UIWindow.h"

class UIDailyBonusCard : public engine::Behaviour {
 public:
  enum class CardState { Collected = 0, Collect = 1, Next = 2, Later = 3 };

  engine::Ref<engine::Text> _txtTitle;
  std::string _titleString = "menu.daily.day";
  engine::Ref<engine::Text> _txtAmountOrName;
  engine::Ref<engine::GameObject> _receivedObject;
  engine::Ref<engine::Image> _iconSprite;
  engine::Ref<engine::GameObject> _currentObject;
  engine::Ref<engine::Button> _button;

  // The card after the week's days gets the weapon day's prize (coins once every weapon is owned).
  void Set(int day, const OVFramework::Framework::Daily::DailyBonusItem* item, CardState state);
  CardState State() const { return _state; }
  int Day() const { return _day; }

  template <class V>
  void Fields(V& v) {
    v("_txtTitle", _txtTitle);
    v("_titleString", _titleString);
    v("_txtAmountOrName", _txtAmountOrName);
    v("_receivedObject", _receivedObject);
    v("_iconSprite", _iconSprite);
    v("_currentObject", _currentObject);
    v("_button", _button);
  }

  // What a day's prize rows give, in one line: "150", "Medkit ×1", "400 + Bomb ×1".
  static std::string PrizeText(const OVFramework::Framework::Daily::DailyBonusItem& item);

 private:
  void Redraw();
  engine::Routine Countdown();
  int _day = -1;
  const OVFramework::Framework::Daily::DailyBonusItem* _item = nullptr;
  CardState _state = CardState::Later;
  engine::RoutineHandle countdown;
};

class UIDailyBonus : public OVFramework::Framework::UI::UIWindow {
 public:
  std::vector<engine::Ref<UIDailyBonusCard>> _cards;
  engine::Ref<UIBuyItemThanks> _buyItemThanks;

  void OnCollect();
  void Redraw();
  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_cards", _cards);
    v("_buyItemThanks", _buyItemThanks);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnCollect", &UIDailyBonus::OnCollect);
  }

 private:
  std::unique_ptr<OVFramework::Framework::Daily::DailyBonusPrize> lastPrize;  // the thanks popup shows it
  engine::Subscription thanksClosed;
};

class UIDailyPin : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _lockedObject;
  engine::Ref<engine::GameObject> _prizeArrivedObject;
  engine::Ref<engine::GameObject> _timeObject;
  engine::Ref<engine::Text> _remianTimer;
  std::string _timerString = "prop_main_daily_next";
  engine::Ref<engine::Button> _button;

  static bool Enabled();
  void OnClicked();
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("_lockedObject", _lockedObject);
    v("_prizeArrivedObject", _prizeArrivedObject);
    v("_timeObject", _timeObject);
    v("_remianTimer", _remianTimer);
    v("_timerString", _timerString);
    v("_button", _button);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClicked", &UIDailyPin::OnClicked);
  }

 private:
  void Redraw();
  engine::Routine Countdown();
  engine::RoutineHandle countdown;
  engine::Subscription willGive;
};
