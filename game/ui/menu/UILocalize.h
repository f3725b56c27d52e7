#pragma once
// A label that shows the localised text of its key, again after every activation and language change.
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"

class UILocalize : public engine::Behaviour {
 public:
  std::string key;  // empty: the label's own text is the key

  void SetValue(const std::string& text);
  void OnLocalize();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("key", key);
  }

 private:
  bool mStarted = false;
  engine::Subscription languageChanged;
};
