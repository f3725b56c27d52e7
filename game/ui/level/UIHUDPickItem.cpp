/*
 * Fills a pick-up prompt and plays its whole life as one tween sequence. Set picks the icon and
 * text, then builds the sequence, whose last step destroys the prompt; OnDestroy kills the
 * sequence if the prompt goes earlier.
 */
#include "game/ui/level/UIHUDPickItem.h"

#include "engine/base/Format.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/App.h"

using OVFramework::Framework::App;

// 0 selects the "full" text, or its bare key when no localisation is available; 30 gives "+30"
// with the default format.
std::string UIHUDPickItem::AmountText(int amount) const {
  if (amount != 0) return engine::Format(_strAmount, amount);
  const engine::Localization* texts = App::Texts();
  return texts ? texts->Get(_strFull) : _strFull;
}

void UIHUDPickItem::Set(PickItemType type, int amount) {
  for (auto& img : _images)
    if (engine::GameObject* go = img.Image.get()) go->SetActive(img.ItemType == type);
  if (engine::Text* t = _txtAmount.get()) t->SetText(AmountText(amount));
  gameObject().SetActive(true);

  engine::Transform& self = transform();
  self.SetLocalScale(engine::Vector3::one * 2);
  auto seq = engine::Tweens::NewSequence();
  seq->Append(engine::Tweens::Scale(self, 1.0f, 0.1f)->SetEase(engine::Ease::OutQuad).shared_from_this());
  seq->AppendInterval(_interval);
  // Without a target the prompt moves to where it already is, which keeps the timing unchanged.
  engine::Vector3 to = _moveTo ? _moveTo->Position() : self.Position();
  seq->Append(engine::Tweens::Move(self, to, _moveTime)->SetEase(engine::Ease::OutSine).shared_from_this());
  // Insert places the fade at an absolute time, so it overlaps the flight's second half: by
  // default the flight runs from 1.1 s to 1.6 s and the fade from 0.1 + 1 + 0.25 = 1.35 s to 1.6
  // s.
  if (auto* group = GetComponent<engine::CanvasGroup>())
    if (auto fade = engine::Tweens::Fade(*group, 0, _moveTime / 2))
      seq->Insert(0.1f + _interval + _moveTime / 2, fade->SetEase(engine::Ease::InSine).shared_from_this());
  engine::GameObject* go = &gameObject();
  seq->AppendCallback([go] { engine::Destroy(go); });
  seq->SetLink(go);
  effect = seq;
}

void UIHUDPickItem::OnDestroy() {
  if (effect) effect->Kill(false);
  effect.reset();
}
