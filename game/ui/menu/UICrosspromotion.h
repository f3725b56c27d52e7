#pragma once
// A fixed store button for one of the maker's other apps. The link is built only for an id that is a
// package name, so a layout cannot make it open anything else.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Messages.h"

class UICrosspromotion : public engine::Behaviour {
 public:
  std::string _appId = "com.orvane.tidewatch";

  void OnPlayClicked();
  // The store link for the app id; empty when the id is not a package name.
  static std::string Link(const std::string& appId);

  template <class V>
  void Fields(V& v) {
    v("_appId", _appId);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnPlayClicked", &UICrosspromotion::OnPlayClicked);
  }
};
