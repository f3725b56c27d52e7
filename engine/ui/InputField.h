#pragma once
// A one-line text box. A click focuses it (it becomes the selected object) and typed text and
// editing keys go to it; pressing elsewhere or Return ends the edit (onEndEdit). The content
// type filters what may be typed or pasted; the character limit counts code points. Copy, cut
// and paste use the backend's clipboard.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/FieldJson.h"
#include "engine/tween/MessageBinding.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  std::vector<MessageBinding> onValueChangedHandlers;
  std::vector<MessageBinding> onEndEditHandlers;

  const std::string& GetText() const { return text; }
  // Filtered and limited like typed text.
  void SetText(const std::string& value) { Replace(value, true); }
  void SetTextWithoutNotify(const std::string& value) { Replace(value, false); }
  int CharacterLimit() const { return characterLimit; }
  void SetCharacterLimit(int value);
  ContentType GetContentType() const { return contentType; }
  void SetContentType(ContentType value);
  Text* TextComponent() const { return textComponent.get(); }
  void SetTextComponent(Text* value);
  Graphic* Placeholder() const { return placeholder.get(); }
  void SetPlaceholder(Graphic* value);

  bool IsFocused() const { return focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // Caret and selection in code points; the selection runs between the anchor and the caret.
  int CaretPosition() const { return caret; }
  void SetCaretPosition(int value);
  int SelectionAnchor() const { return anchor; }
  void SelectAll();
  std::string SelectedText() const;

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnKey(const KeyPress& key) override;
  void Awake() override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("text", text);
    v("characterLimit", characterLimit);
    v("contentType", contentType);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("onValueChanged", onValueChangedHandlers);
    v("onEndEdit", onEndEditHandlers);
  }

 private:
  void Replace(const std::string& value, bool notify);
  // Inserts at the caret over the selection, keeping only what the content type and limit allow.
  void Insert(std::u32string_view typed);
  void DeleteSelection();
  bool HasSelection() const { return anchor != caret; }
  void Changed();
  void Show();
  void EndEdit();
  // Whether `c` may stand at position `at` of `current` for the content type; may rewrite `c`.
  bool Accept(const std::u32string& current, int at, char32_t& c) const;

  std::string text;
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  bool focused = false;
  int caret = 0;
  int anchor = 0;
};

template <>
struct EnumNames<InputField::ContentType> {
  static constexpr std::string_view names[] = {"Standard", "IntegerNumber", "Alphanumeric", "Name"};
};

}  // namespace engine
