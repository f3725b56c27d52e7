/*
 * Edits a UTF-8 string as code points: each editing step decodes the text, changes it and encodes
 * it again. Typed and pasted input goes through Insert and whole values through Replace, and both
 * put each code point past Accept. Caret and anchor index code points and must stay within the
 * text's length. After a change Show refreshes the display, then Changed tells the listeners.
 * Focus begins in OnSelect and ends in EndEdit, and keys or typed text outside it are dropped.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/platform/Utf8.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

namespace {
constexpr KeyCode kKeyX = KeyCode::X;

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Letters of other scripts count as letters for names.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c > 0x7F; }
char32_t Upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }
}  // namespace

void InputField::Awake() {
  Selectable::Awake();
  // Text filled in through Fields has not met the filter or limit yet.
  Replace(text, false);
}

void InputField::SetCharacterLimit(int value) {
  characterLimit = std::max(0, value);
  Replace(text, false);
}

void InputField::SetContentType(ContentType value) {
  contentType = value;
  Replace(text, false);
}

void InputField::SetTextComponent(Text* value) {
  textComponent = value;
  Show();
}

void InputField::SetPlaceholder(Graphic* value) {
  placeholder = value;
  Show();
}

// Control characters are refused for every content type before the type's own rule applies. That
// rule may look at the neighbours of `at`, so callers pass the text as built so far.
bool InputField::Accept(const std::u32string& current, int at, char32_t& c) const {
  if (c < 0x20 || c == 0x7F) return false;
  switch (contentType) {
    case ContentType::Standard:
      return true;
    case ContentType::IntegerNumber:
      // No digit may go in front of a leading minus: in "-5" a 3 is refused at position 0, while
      // at 1 it gives "-35".
      if (IsDigit(c)) return !(at == 0 && !current.empty() && current[0] == U'-');
      return c == U'-' && at == 0 && (current.empty() || current[0] != U'-');
    case ContentType::Alphanumeric:
      return IsAsciiLetter(c) || IsDigit(c);
    case ContentType::Name: {
      char32_t before = at > 0 ? current[at - 1] : 0;
      // A space needs a non-space on its left and may not land directly before another space.
      if (c == U' ')
        return at > 0 && before != U' ' && (at >= static_cast<int>(current.size()) || current[at] != U' ');
      if (c == U'\'') return at > 0 && before != U'\'' && before != U' ';
      if (!IsLetter(c)) return false;
      // Each word starts with a capital, the rest is lower case.
      c = before == 0 || before == U' ' ? Upper(c) : Lower(c);
      return true;
    }
  }
  return false;
}

// Rebuilds the text from nothing, testing each code point against what was kept so far, so "1-2"
// becomes "12" for IntegerNumber. `value` may be `text` itself, which is why `text` is assigned
// only once the result is complete.
void InputField::Replace(const std::string& value, bool notify) {
  std::u32string in = Utf8::ToCodePoints(value), out;
  for (char32_t c : in) {
    if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
    if (Accept(out, static_cast<int>(out.size()), c)) out.push_back(c);
  }
  std::string filtered = Utf8::FromCodePoints(out);
  int n = static_cast<int>(out.size());
  caret = std::min(caret, n);
  anchor = std::min(anchor, n);
  if (!focused) caret = anchor = n;
  bool changed = filtered != text;
  text = std::move(filtered);
  Show();
  if (changed && notify) Changed();
}

// Handlers get a copy because they may set the text again, and `self` is tested in between because
// the first ones may destroy the field.
void InputField::Changed() {
  Ref<InputField> self = this;
  std::string copy = text;
  onValueChanged.Invoke(copy);
  if (self) MessageBinding::InvokeAll(onValueChangedHandlers, MessageArg(copy));
}

void InputField::Show() {
  if (Text* t = textComponent.get()) {
    t->SetSupportRichText(false);
    t->SetText(text);
  }
  if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty());
}

void InputField::SetCaretPosition(int value) {
  int n = static_cast<int>(Utf8::ToCodePoints(text).size());
  caret = anchor = std::clamp(value, 0, n);
}

void InputField::SelectAll() {
  anchor = 0;
  caret = static_cast<int>(Utf8::ToCodePoints(text).size());
}

std::string InputField::SelectedText() const {
  std::u32string cps = Utf8::ToCodePoints(text);
  int a = std::min(anchor, caret), b = std::max(anchor, caret);
  return Utf8::FromCodePoints(std::u32string_view(cps).substr(a, b - a));
}

void InputField::DeleteSelection() {
  std::u32string cps = Utf8::ToCodePoints(text);
  int a = std::min(anchor, caret), b = std::max(anchor, caret);
  cps.erase(a, b - a);
  text = Utf8::FromCodePoints(cps);
  caret = anchor = a;
}

void InputField::Insert(std::u32string_view typed) {
  // Kept so that replacing a selection with the same text raises no event.
  std::string before = text;
  if (HasSelection()) DeleteSelection();
  std::u32string cps = Utf8::ToCodePoints(text);
  for (char32_t c : typed) {
    if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
    if (!Accept(cps, caret, c)) continue;
    cps.insert(cps.begin() + caret, c);
    ++caret;
  }
  anchor = caret;
  text = Utf8::FromCodePoints(cps);
  Show();
  if (text != before) Changed();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (EventSystem* es = EventSystem::Current()) {
    es->SetSelectedGameObject(&gameObject());
    if (!focused) OnSelect();
  } else if (!focused) {
    OnSelect();
  }
}

void InputField::DeactivateInputField() {
  if (!focused) return;
  EventSystem* es = EventSystem::Current();
  // Clearing the selection leaves EndEdit to OnDeselect; the direct call serves a field that is
  // focused without being selected.
  if (es && es->CurrentSelectedGameObject() == &gameObject())
    es->SetSelectedGameObject(nullptr);
  else
    EndEdit();
}

void InputField::EndEdit() {
  if (!focused) return;
  // Cleared before the handlers run, so one that deactivates the field again does not end the edit
  // twice.
  focused = false;
  anchor = caret;
  Ref<InputField> self = this;
  std::string copy = text;
  onEndEdit.Invoke(copy);
  if (self) MessageBinding::InvokeAll(onEndEditHandlers, MessageArg(copy));
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect() {
  if (!IsInteractable() || focused) return;
  focused = true;
  SelectAll();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused || !IsInteractable()) return;
  Insert(Utf8::ToCodePoints(utf8));
}

void InputField::OnKey(const KeyPress& key) {
  if (!focused || !IsInteractable()) return;
  int n = static_cast<int>(Utf8::ToCodePoints(text).size());
  auto move = [&](int to) {
    caret = std::clamp(to, 0, n);
    if (!key.shift) anchor = caret;
  };
  switch (key.key) {
    case KeyCode::LeftArrow:
      // Without Shift a selection collapses to an edge instead of stepping: with anchor 2 and
      // caret 5, Left goes to 2 and Right to 5.
      move(!key.shift && HasSelection() ? std::min(anchor, caret) : caret - 1);
      break;
    case KeyCode::RightArrow:
      move(!key.shift && HasSelection() ? std::max(anchor, caret) : caret + 1);
      break;
    case KeyCode::Home:
      move(0);
      break;
    case KeyCode::End:
      move(n);
      break;
    case KeyCode::Backspace:
    case KeyCode::Delete: {
      std::string before = text;
      // With nothing selected, one neighbouring code point is selected first, so both cases share
      // DeleteSelection. At caret 3 Backspace moves the anchor to 2 and erases index 2; at the
      // text's edge nothing changes and no event follows.
      if (!HasSelection()) {
        if (key.key == KeyCode::Backspace && caret > 0) anchor = caret - 1;
        if (key.key == KeyCode::Delete && caret < n) anchor = caret + 1;
      }
      if (HasSelection()) DeleteSelection();
      Show();
      if (text != before) Changed();
      break;
    }
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      DeactivateInputField();
      break;
    default:
      if (!key.control) break;
      if (key.key == KeyCode::A) SelectAll();
      // Cut must copy here, before the lines below erase the selection.
      if ((key.key == KeyCode::C || key.key == kKeyX) && HasSelection()) Clipboard::SetText(SelectedText());
      if (key.key == kKeyX && HasSelection()) {
        DeleteSelection();
        Show();
        Changed();
      }
      if (key.key == KeyCode::V) Insert(Utf8::ToCodePoints(Clipboard::Text()));
      break;
  }
}

}  // namespace engine
