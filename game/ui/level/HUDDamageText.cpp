/*
 * Fills only the references still empty when the number wakes, so links already set are kept; the
 * canvas group may stay null.
 */
#include "game/ui/level/HUDDamageText.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OVFramework::Framework::UI {

void HUDDamageText::Awake() {
  if (!Rect) Rect = GetComponent<engine::RectTransform>();
  if (!m_Text) m_Text = GetComponentInChildren<engine::Text>();
  if (!LayoutRoot) LayoutRoot = GetComponent<engine::CanvasGroup>();
}

}  // namespace OVFramework::Framework::UI
