#pragma once
// The menu's options screen: the same settings as the pause panel, the version (three quick taps
// on it unlock the super-user mode), back, the privacy policy and the feedback page.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/UIWindow.h"

class UIOptionWindow : public OVFramework::Framework::UI::UIWindow {
 public:
  void OnToggle(std::string toggle);
  void OnSliderValueChanged(float value);
  void OnBack();
  void OnPrivacyPolicy();
  void OnReportIssue();
  // A tap on the version text; true when it completed three quick taps.
  bool OnVersionTap();
  void Redraw();
  // "v1.4.2(87)".
  static std::string VersionText(const std::string& version, const std::string& build);

  void OnEnable() override;
  void Start() override;

  engine::Ref<engine::Slider> _sensitivitySlider;
  engine::Ref<engine::Text> _sensitivityValue;
  engine::Ref<engine::Text> _musciText;
  std::string _musicString = "hud.pause.music";
  engine::Ref<engine::Text> _soundText;
  std::string _soundString = "hud.pause.sound";
  engine::Ref<engine::Text> _targetAssistText;
  std::string _targetAssistString = "hud.pause.assist";
  std::string _onString = "hud.pause.on";
  std::string _offString = "hud.pause.off";
  std::string _format = "{0}: {1}";
  engine::Ref<engine::Text> _version;  // may be absent

  template <class V>
  void Fields(V& v) {
    UIWindow::Fields(v);
    v("_sensitivitySlider", _sensitivitySlider);
    v("_sensitivityValue", _sensitivityValue);
    v("_musciText", _musciText);
    v("_musicString", _musicString);
    v("_soundText", _soundText);
    v("_soundString", _soundString);
    v("_targetAssistText", _targetAssistText);
    v("_targetAssistString", _targetAssistString);
    v("_onString", _onString);
    v("_offString", _offString);
    v("_format", _format);
    v("_version", _version);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIWindow::RegisterMessages(m);
    m.Add("OnToggle", &UIOptionWindow::OnToggle);
    m.Add("OnSliderValueChanged", &UIOptionWindow::OnSliderValueChanged);
    m.Add("OnBack", &UIOptionWindow::OnBack);
    m.Add("OnPrivacyPolicy", &UIOptionWindow::OnPrivacyPolicy);
    m.Add("OnReportIssue", &UIOptionWindow::OnReportIssue);
    m.Add("OnVersionTap", &UIOptionWindow::VersionTapped);
  }

 private:
  void VersionTapped() { OnVersionTap(); }

  engine::Subscription versionTap;
  float lastTouchTime = -1;  // real-time seconds
  int touchCount = 0;
};
