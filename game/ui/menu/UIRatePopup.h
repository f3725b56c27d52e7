#pragma once
// Asks for one to five stars. A rating at the store threshold goes to the store's in-app review flow,
// a lower one to the feedback page. Each real dismissal counts one ask, whatever the player chose.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/ui/menu/UIPopupWindow.h"

namespace OVFramework::Framework::Rater {

class UIRatePopup : public UI::UIPopupWindow {
 public:
  std::vector<engine::Ref<engine::GameObject>> _stars;  // the lit stars, in order
  engine::Ref<engine::GameObject> _rateGroup;
  engine::Ref<engine::GameObject> _reportGroup;
  int _selectedStarNum = 0;

  // The clicked star's object name is its number ("1" to "5"); any other name changes nothing.
  void OnStarClicked(engine::GameObject* star);
  // The same by the star's name: layouts send it as the button's argument.
  void OnStarNamed(const std::string& name);
  void OnStarChanged(int stars);
  void OnRateClicked();
  void ReportProblem();
  using UIPopupWindow::Dismiss;  // Dismiss() comes here through Dismiss(false)
  void Dismiss(bool instant) override;

  bool Reviewing() const { return reviewing; }

  void OnEnable() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_stars", _stars);
    v("_rateGroup", _rateGroup);
    v("_reportGroup", _reportGroup);
    v("_selectedStarNum", _selectedStarNum);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("OnStarClicked", &UIRatePopup::OnStarNamed);
    m.Add("OnStarChanged", &UIRatePopup::OnStarChanged);
    m.Add("OnRateClicked", &UIRatePopup::OnRateClicked);
    m.Add("ReportProblem", &UIRatePopup::ReportProblem);
  }

 private:
  void LightStars();
  engine::Routine Review();
  void Close();
  engine::GameObject* RateParent() const;

  bool reviewing = false;
};

}  // namespace OVFramework::Framework::Rater
