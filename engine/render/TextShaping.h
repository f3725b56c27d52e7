#pragma once
// Shaping and bidirectional ordering for right-to-left text, on GNU FriBidi: Arabic letters take
// their joined forms (the fonts' presentation forms, lam-alef ligatures included), and a line is
// put in drawing order by the Unicode bidirectional algorithm, brackets mirrored where they run right
// to left. Text stays in typed order everywhere else; only the glyphs drawn change. There is no
// contextual shaping beyond the presentation forms.
#include <string>
#include <string_view>
#include <vector>

namespace engine::TextShaping {

// Joined forms of Arabic (and the Persian additions) in typed order; idempotent, and text without
// Arabic comes back unchanged. A lam-alef pair becomes one glyph, so the text may get shorter.
std::u32string ShapeArabic(std::u32string_view text);
// Whether the code point is a right-to-left letter (Hebrew, Arabic and their presentation forms).
bool IsRightToLeft(char32_t c);
struct VisualLine {
  std::vector<size_t> order;  // entry i: the typed index of the i-th glyph from the left
  std::u32string glyphs;      // those glyphs, a bracket running right to left mirrored ("(" as ")")
};
// The drawing order of one line. The line's direction is that of its first letter (left to right
// without one); numbers keep their digits left to right inside right-to-left text. Text with no
// right-to-left letters, embeddings or Arabic-Indic digits comes back in typed order without running
// the algorithm.
VisualLine VisualOrder(std::u32string_view line);

}  // namespace engine::TextShaping
