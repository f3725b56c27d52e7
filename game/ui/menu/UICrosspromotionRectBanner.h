#pragma once
// The promotion picture of one of the maker's other apps, shown where a rectangle ad would be. The
// last banner made is the one other screens ask for; its app is chosen anew on every manifest load.
#include <memory>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/services/Promotion/CrosspromotionManifestItemState.h"

class UICrosspromotionRectBanner : public engine::Behaviour {
 public:
  using ItemState = OVFramework::Services::Promotion::CrosspromotionManifestItemState;
  static constexpr float PixelsPerUnit = 100;

  engine::Ref<engine::GameObject> _group;
  engine::Ref<engine::Image> _texture;

  static UICrosspromotionRectBanner* Instance() { return _instance.get(); }
  // The chosen app's promotion picture is ready to show.
  bool Loaded() const;
  const ItemState* CurrentState() const { return _currentState.get(); }

  void Show();
  void Hide();
  void OnClicked();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("_group", _group);
    v("_texture", _texture);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClicked", &UICrosspromotionRectBanner::OnClicked);
  }

 private:
  void OnLoaded();

  static inline engine::Ref<UICrosspromotionRectBanner> _instance;
  std::shared_ptr<ItemState> _currentState;
  engine::Subscription loaded;
};
