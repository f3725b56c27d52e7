#pragma once
// A label: UTF-8 text laid out in its rectangle with alignment, word wrapping, line spacing and
// optional best fit. Rich text tags (<b>, <i>, <color=#RRGGBB|name>, <size=N>) are read only when
// the label opts in, so strings from players never become markup.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/scene/FieldJson.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class HorizontalWrap { Wrap, Overflow };
  enum class VerticalWrap { Truncate, Overflow };

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  // The font, or the default one when none is set.
  Font* GetFont() const;
  void SetFont(Font* value) { font = value; }
  int FontSize() const { return fontSize; }
  void SetFontSize(int value) { fontSize = value; }
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float value) { lineSpacing = value; }
  TextAnchor Alignment() const { return alignment; }
  void SetAlignment(TextAnchor value) { alignment = value; }
  bool SupportRichText() const { return supportRichText; }
  void SetSupportRichText(bool value) { supportRichText = value; }
  HorizontalWrap HorizontalOverflow() const { return horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrap value) { horizontalOverflow = value; }
  VerticalWrap VerticalOverflow() const { return verticalOverflow; }
  void SetVerticalOverflow(VerticalWrap value) { verticalOverflow = value; }
  bool ResizeTextForBestFit() const { return bestFit; }
  void SetResizeTextForBestFit(bool value) { bestFit = value; }
  int ResizeTextMinSize() const { return minSize; }
  void SetResizeTextMinSize(int value) { minSize = value; }
  int ResizeTextMaxSize() const { return maxSize; }
  void SetResizeTextMaxSize(int value) { maxSize = value; }

  // One laid-out run of characters that share size and colour.
  struct Run {
    std::string text;
    float size = 0;
    Color color;
    bool colored = false;  // from a colour tag
    float x = 0;           // from the line's left end
    float width = 0;
  };
  struct Line {
    std::vector<Run> runs;
    float width = 0;
    float height = 0;
    float ascent = 0;
    std::string Plain() const;
  };
  struct Layout {
    std::vector<Line> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
    int fontSize = 0;
  };
  // Lays out the text at a size in a width (wrapping when wrapping is on; a negative width never wraps).
  Layout LayoutText(int size, float width) const;
  // The layout as drawn in the current rectangle (after best fit and truncation).
  Layout CurrentLayout() const;
  // The visible lines without markup.
  std::vector<std::string> Lines() const;
  // The font size used after best fit.
  int CachedFontSize() const { return CurrentLayout().fontSize; }

  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0; }
  float MinHeight() const override { return 0; }

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    v("lineSpacing", lineSpacing);
    v("alignment", alignment);
    v("supportRichText", supportRichText);
    v("horizontalOverflow", horizontalOverflow);
    v("verticalOverflow", verticalOverflow);
    v("resizeTextForBestFit", bestFit);
    v("resizeTextMinSize", minSize);
    v("resizeTextMaxSize", maxSize);
  }

 protected:
  void OnPaint(const PaintContext& context, const engine::Rect& rect) override;

 private:
  Layout Fit(const engine::Rect& rect) const;
  // The last painted layout, reused while nothing it depends on changed: laying text out allocates,
  // and most texts stand still from frame to frame.
  const Layout& PaintLayout(const engine::Rect& rect) const;
  struct LayoutKey {
    std::string text;
    const Font* font = nullptr;
    float width = -1, height = -1, lineSpacing = 0;
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool richText = false, bestFit = false;
    HorizontalWrap horizontal = HorizontalWrap::Wrap;
    VerticalWrap vertical = VerticalWrap::Truncate;
    bool operator==(const LayoutKey&) const = default;
  };
  mutable LayoutKey paintedKey;
  mutable Layout paintedLayout;
  mutable bool painted = false;

  std::string text;
  Font* font = nullptr;
  int fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = false;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
};

template <>
struct EnumNames<Text::HorizontalWrap> {
  static constexpr std::string_view names[] = {"Wrap", "Overflow"};
};
template <>
struct EnumNames<Text::VerticalWrap> {
  static constexpr std::string_view names[] = {"Truncate", "Overflow"};
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
};

}  // namespace engine
