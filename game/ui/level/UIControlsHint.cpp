/*
 * Draws the text for the current input mode, then decides once whether this level gets the hint
 * and counts time until it switches its own object off.
 */
#include "game/ui/level/UIControlsHint.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/gameplay/level/GameManager.h"
#include "game/ui/level/HudTexts.h"
#include "game/ui/level/UITouchControls.h"

void UIControlsHint::Start() {
  touch = UITouchControls::TouchMode();
  Draw();
}

void UIControlsHint::Draw() {
  if (engine::Text* t = _text.get()) t->SetText(HudTexts::Get(touch ? _touchKey : _keyboardKey));
}

void UIControlsHint::Update() {
  if (!decided) {
    // The level number is known once the level controller has started.
    GameManager* gm = GameManager::Instance();
    int level = gm ? gm->CurrentLevel() : _onLevel;
    // Level 0 means not known yet: no time is counted, so the hint keeps its full duration.
    if (level == 0) return;
    decided = true;
    if (level != _onLevel) {
      gameObject().SetActive(false);
      return;
    }
  }
  // One way only: once touch is set, the keyboard text does not come back.
  if (!touch && (UITouchControls::TouchMode() || engine::Input::TouchCount() > 0)) {
    touch = true;
    Draw();
  }
  shown += engine::Time::DeltaTime();
  if (shown >= _duration) gameObject().SetActive(false);
}
