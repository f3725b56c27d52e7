/*
 * Rotates promoted app icons with a fade between them. Load events lead to Refresh, which fetches
 * the list anew and shows the entry at the shared index; Update and taps ask ShowEntry for the
 * following one. ShowEntry keeps the group hidden while there is nothing ready to draw.
 */
#include "game/ui/menu/UICrosspromotionIcon.h"

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/services/Promotion/Crosspromotion.h"

using OVFramework::Services::Promotion::Crosspromotion;
using OVFramework::Services::Promotion::CrosspromotionResType;
using OVFramework::Services::Promotion::CrosspromotionType;

void UICrosspromotionIcon::Start() {
  if (!Crosspromotion::IsVaild()) {
    engine::Log::Info("Don't support crosspromotion");
    engine::Destroy(&gameObject());
    return;
  }
  SetGroup(false);
  follows += Crosspromotion::Loaded.Subscribe([this] { Refresh(); });
  follows += Crosspromotion::BundleLoaded.Subscribe(
      [this](std::shared_ptr<ItemState>, CrosspromotionResType) { Refresh(); });
  Refresh();
}

void UICrosspromotionIcon::OnDestroy() {
  follows.Clear();
  if (_icon) engine::Tweens::Kill(_icon.get());
}

void UICrosspromotionIcon::Refresh() {
  Crosspromotion* service = Crosspromotion::Instance();
  _items = service ? service->GetPromotionIcons() : std::vector<std::shared_ptr<ItemState>>{};
  ShowEntry(_index < 0 ? 0 : _index);
}

void UICrosspromotionIcon::SetGroup(bool on) {
  if (_group) _group->SetActive(on);
}

void UICrosspromotionIcon::ShowEntry(int i) {
  if (_items.empty()) {
    SetGroup(false);
    _showing = false;
    _state = nullptr;
    return;
  }
  int count = static_cast<int>(_items.size());
  // Wraps in both directions: with 3 entries, 3 becomes 0 and -1 becomes 2.
  i = ((i % count) + count) % count;
  if (i == _index && _showing && _state == _items[static_cast<std::size_t>(i)]) {
    // The same app again (one app, or a refresh): it stays, and its next turn is a full interval away.
    _timer = 0;
    return;
  }
  // The index and state are stored even when the icon is not ready. Update then stands still, and
  // a later load event makes Refresh try this same entry again.
  _index = i;
  _state = _items[static_cast<std::size_t>(i)];
  if (!_state->ReadyIcon()) {
    SetGroup(false);
    _showing = false;
    return;
  }
  SetGroup(true);
  _showing = true;
  _timer = 0;
  std::shared_ptr<engine::Texture> next = _state->Icon();
  engine::RawImage* icon = _icon.get();
  if (!icon) return;
  engine::Tweens::Kill(icon);
  // The first picture has nothing to fade out from, so it appears at full opacity at once.
  if (!icon->GetTexture()) {
    PutIcon(std::move(next));
    icon->SetAlpha(1);
    return;
  }
  // The fade can outlast the widget, so the callback checks this handle before use. Capturing the
  // texture keeps it alive until it is put on the image.
  engine::Ref<UICrosspromotionIcon> self = this;
  engine::Tweens::Fade(*icon, 0, FadeSeconds)->SetUpdate(true).OnComplete([self, next] {
    UICrosspromotionIcon* s = self.get();
    if (!s || !s->_icon) return;
    s->PutIcon(next);
    engine::Tweens::Fade(*s->_icon, 1, FadeSeconds)->SetUpdate(true);
  });
}

void UICrosspromotionIcon::PutIcon(std::shared_ptr<engine::Texture> texture) {
  shownTexture = std::move(texture);
  if (_icon) _icon->SetTexture(shownTexture.get());
}

void UICrosspromotionIcon::Update() {
  if (!_showing) return;
  _timer += engine::Time::UnscaledDeltaTime();
  if (_timer >= _interval) ShowEntry(_index + 1);
}

void UICrosspromotionIcon::OnClicked() {
  if (_showing && _state) Crosspromotion::Clicked(*_state, CrosspromotionType::Icon);
  ShowEntry(_index + 1);
}
