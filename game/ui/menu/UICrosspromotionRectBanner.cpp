/*
 * Holds one promoted app's picture and shows it on request. Start hides the group and follows
 * manifest loads, which choose the app; Loaded tells callers whether Show would do anything, and
 * Show sizes the picture before turning the group on. Other code reaches the banner through the
 * static instance set in Awake.
 */
#include "game/ui/menu/UICrosspromotionRectBanner.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Objects.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Promotion/Crosspromotion.h"

using OVFramework::Services::Promotion::Crosspromotion;
using OVFramework::Services::Promotion::CrosspromotionType;

void UICrosspromotionRectBanner::Awake() { _instance = this; }

void UICrosspromotionRectBanner::Start() {
  if (!Crosspromotion::IsVaild()) {
    engine::Log::Info("Don't support crosspromotion");
    engine::Destroy(&gameObject());
    return;
  }
  Hide();
  loaded = Crosspromotion::Loaded.Subscribe([this] { OnLoaded(); });
  // A manifest applied before this banner existed (the splash waits for the first one).
  if (Crosspromotion::Instance()->IsLoaded()) OnLoaded();
}

void UICrosspromotionRectBanner::OnDestroy() {
  loaded.Reset();
  if (_instance.get() == this) _instance.Reset();
}

void UICrosspromotionRectBanner::OnLoaded() {
  Crosspromotion* service = Crosspromotion::Instance();
  // With no service or no app to offer the state is null, which makes Loaded false and Show do
  // nothing.
  _currentState = service ? service->GetPromotionRect() : nullptr;
}

bool UICrosspromotionRectBanner::Loaded() const {
  return _currentState && _currentState->ReadyPromotion() && _currentState->Promotion();
}

void UICrosspromotionRectBanner::Show() {
  if (!Loaded()) return;
  std::shared_ptr<engine::Texture> picture = _currentState->Promotion();
  if (_texture) {
    float w = static_cast<float>(picture->Width());
    float h = static_cast<float>(picture->Height());
    _texture->SetSprite(engine::Sprite::Create(picture, {0, 0, w, h}, {0.5f, 0.5f}, PixelsPerUnit));
    _texture->SetNativeSize();
    // A picture larger than the banner's frame is scaled down into it, keeping its shape.
    auto* rect = _texture->gameObject().GetComponent<engine::RectTransform>();
    if (rect && w > 0 && h > 0) {
      engine::Rect room = rect->ParentRectArea();
      // The smaller ratio wins and 1 is the ceiling, so small pictures are not enlarged. A 600 by
      // 500 picture in a 300 by 300 frame gives min(1, 0.5, 0.6) = 0.5 and becomes 300 by 250. A
      // frame without area gives 0, and the native size stays.
      float scale = std::min({1.0f, room.width / w, room.height / h});
      if (scale > 0 && scale < 1) rect->SetSizeDelta({w * scale, h * scale});
    }
  }
  if (_group) _group->SetActive(true);
}

void UICrosspromotionRectBanner::Hide() {
  if (_group) _group->SetActive(false);
}

void UICrosspromotionRectBanner::OnClicked() {
  if (_currentState) Crosspromotion::Clicked(*_currentState, CrosspromotionType::Banner);
}
