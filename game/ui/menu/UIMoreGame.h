#pragma once
// The more-games button: an interstitial when one can be shown, else the maker's page in the store.
// The page is a setting of the layout and goes through the URL checks like every opened link.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Messages.h"

class UIMoreGame : public engine::Behaviour {
 public:
  std::string _developerPage = "market://search?q=pub:Orvane";

  void OnMoreClicked();

  template <class V>
  void Fields(V& v) {
    v("_developerPage", _developerPage);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnMoreClicked", &UIMoreGame::OnMoreClicked);
  }
};
