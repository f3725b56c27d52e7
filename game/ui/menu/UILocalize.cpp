/*
 * Looks up the key's text and puts it on the label beside it, on start, on later activations and
 * on language changes while enabled.
 */
#include "game/ui/menu/UILocalize.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/menu/MenuTexts.h"

void UILocalize::SetValue(const std::string& text) {
  if (text.empty()) return;
  if (auto* label = GetComponent<engine::Text>()) label->SetText(text);
}

void UILocalize::OnLocalize() {
  // Taken once and kept, since the label's text is about to be replaced by the translation.
  if (key.empty())
    if (auto* label = GetComponent<engine::Text>()) key = label->GetText();
  if (!key.empty()) SetValue(MenuTexts::Get(key));
}

void UILocalize::Start() {
  mStarted = true;
  OnLocalize();
}

void UILocalize::OnEnable() {
  if (auto* texts = MenuTexts::Table())
    languageChanged = texts->LanguageChanged.Subscribe([this] { OnLocalize(); });
  if (mStarted) OnLocalize();
}

void UILocalize::OnDisable() { languageChanged.Reset(); }
