#include "engine/render/TextShaping.h"

#include <fribidi.h>

#include <algorithm>

namespace engine::TextShaping {

namespace {

// Below the Hebrew block nothing is right-to-left, joins or reorders: most UI text stops here.
constexpr char32_t kFirstBidiSensitive = 0x0590;

bool AllBelowHebrew(std::u32string_view text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < kFirstBidiSensitive; });
}

std::vector<FriBidiChar> ToFriBidi(std::u32string_view text) {
  return std::vector<FriBidiChar>(text.begin(), text.end());
}

bool MayReorder(char32_t c) {
  // Right-to-left letters and embeddings; Arabic-Indic digits between them and neutrals also reverse.
  FriBidiCharType t = fribidi_get_bidi_type(c);
  return FRIBIDI_IS_RTL(t) || t == FRIBIDI_TYPE_AN;
}

}  // namespace

bool IsRightToLeft(char32_t c) {
  // Strong right-to-left letters (R and AL); the library's own macro for this misses parentheses.
  constexpr FriBidiCharType kRtlLetter = FRIBIDI_MASK_LETTER | FRIBIDI_MASK_RTL;
  return (fribidi_get_bidi_type(c) & kRtlLetter) == kRtlLetter;
}

std::u32string ShapeArabic(std::u32string_view text) {
  if (AllBelowHebrew(text) ||
      std::none_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x0600 && c <= 0x08FF; }))
    return std::u32string(text);
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiChar> str = ToFriBidi(text);
  // Marks typed between a lam and its alef still sit on the ligature: the library only pairs
  // neighbours, so the alef moves next to its lam and the marks follow the ligature.
  for (size_t i = 0; i + 1 < str.size(); ++i) {
    if (str[i] != 0x0644) continue;
    size_t k = i + 1;
    while (k < str.size() && FRIBIDI_IS_JOINING_TYPE_T(fribidi_get_joining_type(str[k]))) ++k;
    if (k > i + 1 && k < str.size() &&
        (str[k] == 0x0622 || str[k] == 0x0623 || str[k] == 0x0625 || str[k] == 0x0627))
      std::rotate(str.begin() + static_cast<long>(i) + 1, str.begin() + static_cast<long>(k),
                  str.begin() + static_cast<long>(k) + 1);
  }
  std::vector<FriBidiCharType> types(text.size());
  fribidi_get_bidi_types(str.data(), n, types.data());
  // Joining and the lam-alef ligature only look for equal right-to-left levels, which Arabic letters
  // always have next to each other; one odd level spares resolving the paragraph.
  std::vector<FriBidiLevel> levels(text.size(), 1);
  std::vector<FriBidiArabicProp> props(text.size());
  fribidi_get_joining_types(str.data(), n, props.data());
  fribidi_join_arabic(types.data(), n, levels.data(), props.data());
  fribidi_shape(FRIBIDI_FLAGS_ARABIC, levels.data(), n, props.data(), str.data());
  // A ligature leaves a filler where its first letter was; drawing it would be an empty glyph.
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < str.size(); ++i)
    if (!(str[i] == FRIBIDI_CHAR_FILL && (props[i] & FRIBIDI_MASK_LIGATURED)))
      out.push_back(static_cast<char32_t>(str[i]));
  return out;
}

VisualLine VisualOrder(std::u32string_view line) {
  const size_t n = line.size();
  VisualLine out{std::vector<size_t>(n), std::u32string(line)};
  for (size_t i = 0; i < n; ++i) out.order[i] = i;
  if (AllBelowHebrew(line) || std::none_of(line.begin(), line.end(), MayReorder)) return out;

  const auto len = static_cast<FriBidiStrIndex>(n);
  std::vector<FriBidiChar> str = ToFriBidi(line);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(str.data(), len, types.data());
  fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;  // the first strong letter decides, else left to right
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &direction, levels.data()))
    return out;  // out of memory inside the library: typed order still draws every glyph
  std::u32string typed(line);
  for (size_t i = 0; i < n; ++i)
    if (FriBidiChar m; FRIBIDI_LEVEL_IS_RTL(levels[i]) && fribidi_get_mirror_char(str[i], &m))
      typed[i] = static_cast<char32_t>(m);
  std::vector<FriBidiStrIndex> map(n);
  for (size_t i = 0; i < n; ++i) map[i] = static_cast<FriBidiStrIndex>(i);
  // Marks stay before their letter in drawing order: the fonts draw an Arabic mark to the right of a
  // zero advance, so that lands it over the letter drawn next.
  if (!fribidi_reorder_line(0, types.data(), len, 0, direction, levels.data(), nullptr, map.data()))
    return out;
  for (size_t i = 0; i < n; ++i) {
    out.order[i] = static_cast<size_t>(map[i]);
    out.glyphs[i] = typed[out.order[i]];
  }
  return out;
}

}  // namespace engine::TextShaping
