#pragma once
// The level's options popup: music, sound, aim assist and sensitivity, applied when it closes,
// plus home, continue, replay and quit.
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/menu/UIPopupWindow.h"

class UIOptions : public OVFramework::Framework::UI::UIPopupWindow {
 public:
  using UIPopupWindow::Show;
  void Show() override;
  void OnBtnHome();
  void OnBtnContinue();
  void OnBtnReplay();
  void OnBtnExit();

  void OnDisable() override;

  engine::Ref<engine::Toggle> _togMusic;
  engine::Ref<engine::Toggle> _togAudio;
  engine::Ref<engine::Toggle> _togAutoFire;  // edits the aim assist
  engine::Ref<engine::Slider> _sensitivity;

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_togMusic", _togMusic);
    v("_togAudio", _togAudio);
    v("_togAutoFire", _togAutoFire);
    v("_sensitivity", _sensitivity);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("Show", static_cast<void (UIOptions::*)()>(&UIOptions::Show));
    m.Add("OnBtnHome", &UIOptions::OnBtnHome);
    m.Add("OnBtnContinue", &UIOptions::OnBtnContinue);
    m.Add("OnBtnReplay", &UIOptions::OnBtnReplay);
    m.Add("OnBtnExit", &UIOptions::OnBtnExit);
  }

 private:
  // Applies the widgets' values, then dismisses.
  void Hide();
};
