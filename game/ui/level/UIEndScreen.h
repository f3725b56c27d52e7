#pragma once
// The window closing every level: the earned rows fade in one by one, the MoreCoin bonus flies into
// the total, then the buttons. Leaving runs one fixed chain (unlock notice, video-bonus gift, rating,
// interstitial, then the chosen action); once a chain runs, further leave taps are ignored, so a
// double tap can neither skip steps nor load a scene twice. The double reward pays once, and its
// button stays hidden while a video is pending.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/level/LevelScreens.h"
#include "game/ui/level/UIUnlockedPopup.h"
#include "game/ui/menu/UIOfferPopups.h"
#include "game/ui/menu/UIPopupWindow.h"
#include "game/ui/menu/UIWindow.h"

class UIEndScreen : public OVFramework::Framework::UI::UIWindow, public ILevelEndScreen {
 public:
  using UIWindow::Show;
  void Show(std::function<void()> continueAction, std::function<void()> retry,
            std::function<void()> upgrade) override;

  void OnContinue();
  void OnRetry();
  void OnBack();
  void OnUpgrade();
  void OnDoubleClicked();

  int ActionIndex() const { return _actionIndex; }
  bool ChainRunning() const { return chainRunning; }
  bool DoubleRewarded() const { return _doubleRewarded; }
  bool TalentEnabled() const { return _talentEnabled; }

  void Update() override;
  void OnDestroy() override;

  engine::Ref<engine::GameObject> _panel;
  std::vector<engine::Ref<engine::CanvasGroup>> _tweens;
  engine::Ref<engine::GameObject> _buttons;
  engine::Ref<engine::GameObject> _btnDouble;  // may be absent
  std::vector<engine::Ref<engine::GameObject>> _succeedObjs;
  std::vector<engine::Ref<engine::GameObject>> _failedObjs;
  engine::Ref<engine::Text> _killedCountText, _killedRewardText;
  engine::Ref<engine::Text> _headshotCountText, _headshotRewardText;
  std::string _numberString = "hud.end.count";
  engine::Ref<engine::Text> _timeLeftText;  // may be absent
  engine::Ref<engine::Text> _timeLeftReward;
  engine::Ref<engine::Text> _pickedCoinText, _pickedCoinReward;
  std::string _pickedString = "x{0}";
  engine::Ref<engine::CanvasGroup> _talentGroup;
  engine::Ref<engine::Image> _talentIcon;
  engine::Ref<engine::Text> _talentVal, _talentRewardVal;
  std::string _talentRewardFormat = "+{0}";
  engine::Ref<engine::Text> _totalReward;
  engine::Ref<OVFramework::Framework::Store::Offer::UIVideoBonusPopup> _videoBonusPopup;  // may be absent
  engine::Ref<UIUnlockedPopup> _unlockedPopup;
  engine::Ref<OVFramework::Framework::UI::UIPopupWindow> _raterPopup;  // may be absent

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_panel", _panel);
    v("_tweens", _tweens);
    v("_buttons", _buttons);
    v("_btnDouble", _btnDouble);
    v("_succeedObjs", _succeedObjs);
    v("_failedObjs", _failedObjs);
    v("_killedCountText", _killedCountText);
    v("_killedRewardText", _killedRewardText);
    v("_headshotCountText", _headshotCountText);
    v("_headshotRewardText", _headshotRewardText);
    v("_numberString", _numberString);
    v("_timeLeftText", _timeLeftText);
    v("_timeLeftReward", _timeLeftReward);
    v("_pickedCoinText", _pickedCoinText);
    v("_pickedCoinReward", _pickedCoinReward);
    v("_pickedString", _pickedString);
    v("_talentGroup", _talentGroup);
    v("_talentIcon", _talentIcon);
    v("_talentVal", _talentVal);
    v("_talentRewardVal", _talentRewardVal);
    v("_talentRewardFormat", _talentRewardFormat);
    v("_totalReward", _totalReward);
    v("_videoBonusPopup", _videoBonusPopup);
    v("_unlockedPopup", _unlockedPopup);
    v("_raterPopup", _raterPopup);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnContinue", &UIEndScreen::OnContinue);
    m.Add("OnRetry", &UIEndScreen::OnRetry);
    m.Add("OnBack", &UIEndScreen::OnBack);
    m.Add("OnUpgrade", &UIEndScreen::OnUpgrade);
    m.Add("OnDoubleClicked", &UIEndScreen::OnDoubleClicked);
  }

 private:
  void FillRows();
  void FadeIn();
  void Leave(std::function<void()> action);
  void Continue(float wait);
  engine::Routine Chain(float wait);
  void RunStep(int index);
  void NoticeClosed(int nextScreen);
  void SetTotal(int value);

  bool _doubleRewarded = false;
  bool _talentEnabled = false;
  bool videoPending = false;
  bool chainRunning = false;
  std::function<void()> _onUpgrade, _onContinue, _onRetry;
  std::function<void()> _actionClosed;
  int _actionIndex = -1;
  std::shared_ptr<engine::Tween> fade;
};
