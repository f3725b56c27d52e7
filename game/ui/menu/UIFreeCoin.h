#pragma once
// A free pack for a rewarded video: available while a video can show, one video at a time.
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/model/StoreItemPackData.h"

class UIFreeCoin : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _avilableObject;
  engine::Ref<engine::GameObject> _unaviliableObject;
  engine::Ref<engine::Button> _button;
  OVFramework::Framework::Store::StoreItemPackData* _itemData = nullptr;

  void OnButtonClick();
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_avilableObject", _avilableObject);
    v("_unaviliableObject", _unaviliableObject);
    v("_button", _button);
    v("_itemData", _itemData);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnButtonClick", &UIFreeCoin::OnButtonClick);
  }

 private:
  bool videoPending = false;
  std::shared_ptr<int> life = std::make_shared<int>(0);
};
