#pragma once
// A rotating icon of the maker's other apps. Every icon widget shows the same app: the index on show
// and the timer are shared, and each widget on show advances the timer. A tap opens the app's store
// page and moves on to the next app at once.
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RawImage.h"
#include "game/services/Promotion/CrosspromotionManifestItemState.h"

class UICrosspromotionIcon : public engine::Behaviour {
 public:
  using ItemState = OVFramework::Services::Promotion::CrosspromotionManifestItemState;
  static constexpr float FadeSeconds = 0.3f;

  engine::Ref<engine::GameObject> _group;
  engine::Ref<engine::RawImage> _icon;
  float _interval = 10;  // s of real time

  void OnClicked();

  bool Showing() const { return _showing; }
  const ItemState* State() const { return _state.get(); }
  static int SharedIndex() { return _index; }
  static float SharedTimer() { return _timer; }
  // Back to the first app (the shared state outlives scenes; tests start from here).
  static void ResetShared() {
    _index = -1;
    _timer = 0;
  }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("_group", _group);
    v("_icon", _icon);
    v("_interval", _interval);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnClicked", &UICrosspromotionIcon::OnClicked);
  }

 private:
  void Refresh();
  void ShowEntry(int i);
  void SetGroup(bool on);
  void PutIcon(std::shared_ptr<engine::Texture> texture);

  static inline int _index = -1;
  static inline float _timer = 0;
  bool _showing = false;
  std::shared_ptr<ItemState> _state;
  std::vector<std::shared_ptr<ItemState>> _items;
  // The raw image points at the texture; these keep it (and the one fading in) alive.
  std::shared_ptr<engine::Texture> shownTexture;
  engine::SubscriptionSet follows;
};
