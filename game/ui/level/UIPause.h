#pragma once
// The level's pause panel: resume or leave, plus the music, sound, aim-assist and look-sensitivity
// settings. Its buttons act only while the panel is up, so a double tap cannot resume twice or
// resume and leave at once.
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/level/LevelScreens.h"
#include "game/ui/menu/UIPopupWindow.h"

class UIPause : public engine::Behaviour, public ILevelPauseScreen {
 public:
  void Show(std::function<void()> resume, std::function<void()> mainMenu) override;
  bool IsShown() const override;
  void Hide() override;

  void OnResume();
  void OnMainMenu();
  void OnToggle(std::string toggle);
  void OnSliderValueChanged(float value);
  // The popups opened from the panel; they close with it.
  void OnOptions();
  void OnPowerups();
  void Redraw();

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
  engine::Ref<OVFramework::Framework::UI::UIPopupWindow> _optionsPopup;
  engine::Ref<OVFramework::Framework::UI::UIPopupWindow> _powerupsPopup;

  template <class V>
  void Fields(V& v) {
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
    v("_optionsPopup", _optionsPopup);
    v("_powerupsPopup", _powerupsPopup);
  }
  template <class M>
  static void RegisterMessages(M& m) {
    m.Add("OnResume", &UIPause::OnResume);
    m.Add("OnMainMenu", &UIPause::OnMainMenu);
    m.Add("OnToggle", &UIPause::OnToggle);
    m.Add("OnSliderValueChanged", &UIPause::OnSliderValueChanged);
    m.Add("OnOptions", &UIPause::OnOptions);
    m.Add("OnPowerups", &UIPause::OnPowerups);
  }

 private:
  std::function<void()> _resume;
  std::function<void()> _mainMenu;
};
