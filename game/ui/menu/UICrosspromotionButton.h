#pragma once
// A store button for one promoted app, with the referrer naming this app and the button as source.
// Only a package-name bundle id makes a link.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Messages.h"

class UICrosspromotionButton : public engine::Behaviour {
 public:
  std::string _bundleId;

  void OnClick();
  // The store link for the bundle id; empty when the id is not a package name.
  static std::string Link(const std::string& bundleId);

  template <class V>
  void Fields(V& v) {
    v("_bundleId", _bundleId);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClick", &UICrosspromotionButton::OnClick);
  }
};
