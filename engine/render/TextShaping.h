#pragma once
// Just enough shaping and bidirectional ordering for right-to-left names: Arabic letters take their
// joined forms (the fonts' presentation forms, lam-alef ligatures included), and a line's
// right-to-left stretches are laid out right to left. Text stays in typed order everywhere else;
// only the glyphs drawn change. No full Unicode bidi: embeddings, mirrored brackets and
// per-language rules are left out.
#include <string>
#include <string_view>
#include <vector>

namespace engine::TextShaping {

// Joined forms of Arabic (and the Persian additions) in typed order; idempotent, and text without
// Arabic comes back unchanged. A lam-alef pair becomes one glyph, so the text may get shorter.
std::u32string ShapeArabic(std::u32string_view text);
// Whether the code point belongs to a right-to-left script (Hebrew, Arabic and their forms).
bool IsRightToLeft(char32_t c);
// The drawing order of one line: entry i is the typed index of the i-th glyph from the left. The
// line's direction is that of its first letter (left to right without one); numbers keep their
// digits left to right inside right-to-left text.
std::vector<size_t> VisualOrder(std::u32string_view line);

}  // namespace engine::TextShaping
