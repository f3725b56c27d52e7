#include "engine/render/TextShaping.h"

#include <algorithm>

namespace engine::TextShaping {

namespace {

enum class Joining { None, Right, Dual, Causing, Transparent };

struct Letter {
  char32_t base;
  char32_t isolated;  // then final, and for dual-joining letters initial and medial
  bool dual;
};

// Presentation forms B (and A for the Persian letters), in their standard order.
constexpr Letter kLetters[] = {
    {0x0622, 0xFE81, false}, {0x0623, 0xFE83, false}, {0x0624, 0xFE85, false}, {0x0625, 0xFE87, false},
    {0x0626, 0xFE89, true},  {0x0627, 0xFE8D, false}, {0x0628, 0xFE8F, true},  {0x0629, 0xFE93, false},
    {0x062A, 0xFE95, true},  {0x062B, 0xFE99, true},  {0x062C, 0xFE9D, true},  {0x062D, 0xFEA1, true},
    {0x062E, 0xFEA5, true},  {0x062F, 0xFEA9, false}, {0x0630, 0xFEAB, false}, {0x0631, 0xFEAD, false},
    {0x0632, 0xFEAF, false}, {0x0633, 0xFEB1, true},  {0x0634, 0xFEB5, true},  {0x0635, 0xFEB9, true},
    {0x0636, 0xFEBD, true},  {0x0637, 0xFEC1, true},  {0x0638, 0xFEC5, true},  {0x0639, 0xFEC9, true},
    {0x063A, 0xFECD, true},  {0x0641, 0xFED1, true},  {0x0642, 0xFED5, true},  {0x0643, 0xFED9, true},
    {0x0644, 0xFEDD, true},  {0x0645, 0xFEE1, true},  {0x0646, 0xFEE5, true},  {0x0647, 0xFEE9, true},
    {0x0648, 0xFEED, false}, {0x0649, 0xFEEF, false}, {0x064A, 0xFEF1, true},  {0x067E, 0xFB56, true},
    {0x0686, 0xFB7A, true},  {0x0698, 0xFB8A, false}, {0x06A9, 0xFB8E, true},  {0x06AF, 0xFB92, true},
    {0x06CC, 0xFBFC, true},
};

const Letter* Find(char32_t c) {
  for (const auto& l : kLetters)
    if (l.base == c) return &l;
  return nullptr;
}

Joining JoiningOf(char32_t c) {
  if ((c >= 0x064B && c <= 0x065F) || c == 0x0670) return Joining::Transparent;  // vowel marks
  if (c == 0x0640) return Joining::Causing;                                      // tatweel
  if (const Letter* l = Find(c)) return l->dual ? Joining::Dual : Joining::Right;
  return Joining::None;
}

bool IsDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool IsLeftToRightLetter(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  if (c < 0x00C0 || IsRightToLeft(c) || IsDigit(c)) return false;
  if (c == 0x00D7 || c == 0x00F7) return false;
  return !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFE30 && c <= 0xFE4F) &&
         !(c >= 0xFF00 && c <= 0xFF20);
}

}  // namespace

bool IsRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::u32string ShapeArabic(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  auto neighbour = [&](size_t i, int step) {
    for (long k = static_cast<long>(i) + step; k >= 0 && k < static_cast<long>(text.size()); k += step) {
      Joining j = JoiningOf(text[static_cast<size_t>(k)]);
      if (j != Joining::Transparent) return j;
    }
    return Joining::None;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const Letter* letter = Find(c);
    if (!letter) {
      out.push_back(c);
      continue;
    }
    Joining before = neighbour(i, -1);
    bool joinsBefore = before == Joining::Dual || before == Joining::Causing;
    // Lam then alef is one ligature, isolated or joined to what comes before the lam.
    if (c == 0x0644) {
      size_t k = i + 1;
      while (k < text.size() && JoiningOf(text[k]) == Joining::Transparent) ++k;
      char32_t next = k < text.size() ? text[k] : 0;
      char32_t ligature = next == 0x0622   ? 0xFEF5
                          : next == 0x0623 ? 0xFEF7
                          : next == 0x0625 ? 0xFEF9
                          : next == 0x0627 ? 0xFEFB
                                           : 0;
      if (ligature) {
        out.push_back(ligature + (joinsBefore ? 1 : 0));
        for (size_t m = i + 1; m < k; ++m) out.push_back(text[m]);  // the marks between stay
        i = k;
        continue;
      }
    }
    Joining after = neighbour(i, +1);
    bool joinsAfter = letter->dual && after != Joining::None;
    int form = joinsBefore ? (joinsAfter ? 3 : 1) : (joinsAfter ? 2 : 0);  // iso, final, initial, medial
    out.push_back(letter->isolated + static_cast<char32_t>(form));
  }
  return out;
}

std::vector<size_t> VisualOrder(std::u32string_view line) {
  const size_t n = line.size();
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  if (std::none_of(line.begin(), line.end(), IsRightToLeft)) return order;

  enum Kind { L, R, Number, Neutral };
  std::vector<Kind> kind(n);
  for (size_t i = 0; i < n; ++i)
    kind[i] = IsRightToLeft(line[i])         ? R
              : IsLeftToRightLetter(line[i]) ? L
              : IsDigit(line[i])             ? Number
                                             : Neutral;
  int base = 0;
  for (Kind k : kind)
    if (k == L || k == R) {
      base = k == R ? 1 : 0;
      break;
    }
  // Numbers take the direction of the letters before them (after right-to-left letters they read as
  // part of that text); neutrals between two of the same direction take it, else the line's.
  Kind last = base ? R : L;
  for (size_t i = 0; i < n; ++i) {
    if (kind[i] == L || kind[i] == R) last = kind[i];
    if (kind[i] == Number && last == L) kind[i] = L;
  }
  auto strong = [&](size_t i) { return kind[i] == Number ? R : kind[i]; };
  for (size_t i = 0; i < n;) {
    if (kind[i] != Neutral) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && kind[j] == Neutral) ++j;
    Kind before = i > 0 ? strong(i - 1) : (base ? R : L);
    Kind after = j < n ? strong(j) : (base ? R : L);
    Kind fill = before == after ? before : (base ? R : L);
    for (size_t k = i; k < j; ++k) kind[k] = fill;
    i = j;
  }
  std::vector<int> level(n);
  for (size_t i = 0; i < n; ++i) {
    if (base == 0)
      level[i] = kind[i] == R ? 1 : kind[i] == Number ? 2 : 0;
    else
      level[i] = kind[i] == L || kind[i] == Number ? 2 : 1;
  }
  int top = *std::max_element(level.begin(), level.end());
  for (int k = top; k >= 1; --k)
    for (size_t i = 0; i < n;) {
      if (level[order[i]] < k) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < n && level[order[j]] >= k) ++j;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
      i = j;
    }
  return order;
}

}  // namespace engine::TextShaping
