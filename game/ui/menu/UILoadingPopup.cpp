#include "game/ui/menu/UILoadingPopup.h"

#include "engine/scene/Time.h"
#include "game/core/App.h"

using OVFramework::Framework::App;

void UILoadingPopup::Awake() {
  // Subscribed from creation, not from enabling: the panel is hidden until asked for.
  started = App::StartShowLoadingPopupEvent().Subscribe([this] { SetShown(true); });
  ended = App::EndShowLoadingPopupEvent().Subscribe([this] { SetShown(false); });
  SetShown(false);
}

void UILoadingPopup::OnDestroy() {
  started.Reset();
  ended.Reset();
  if (counted) --showingCount;
  counted = false;
}

void UILoadingPopup::SetShown(bool shown) {
  if (!_panel) return;
  // Over whatever opened since the last time (popups are siblings of this object).
  if (shown) transform().SetAsLastSibling();
  _panel->SetActive(shown);
  if (shown != counted) showingCount += shown ? 1 : -1;
  counted = shown;
}

void UILoadingPopup::Update() {
  // Real time: a paused level still shows that something is under way.
  if (Showing() && _spinner)
    _spinner->Rotate(engine::Vector3{0, 0, -_spinSpeed * engine::Time::UnscaledDeltaTime()});
}
