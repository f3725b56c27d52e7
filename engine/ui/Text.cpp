/*
 * Lays out a UTF-8 string as lines of styled runs and draws them. LayoutText decodes and shapes
 * the text, has Parse resolve the tags into styled glyphs, wraps these into lines and cuts each
 * line into runs. Fit picks the font size and drops lines that do not fit, and PaintLayout caches
 * its result for OnPaint. The size and line queries do not use that cache and lay the text out
 * again on each call.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/platform/Utf8.h"
#include "engine/render/TextShaping.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// One character with its style already resolved, so that measuring and wrapping need not know
// about tags.
struct Glyph {
  char32_t c;
  float size;
  Color color;
  bool colored;
};

bool ParseColorName(std::string_view v, Color& out) {
  static const std::pair<std::string_view, Color> names[] = {
      {"white", Color::white}, {"black", Color::black},   {"red", Color::red},    {"green", Color::green},
      {"blue", Color::blue},   {"yellow", Color::yellow}, {"cyan", Color::cyan},  {"magenta", Color::magenta},
      {"grey", Color::grey},   {"gray", Color::gray},     {"clear", Color::clear}};
  // Anything with a leading # goes to the HTML colour parser; other names must match the table
  // exactly, including lower case.
  if (!v.empty() && v[0] == '#') return ColorUtility::ParseHtmlString(v, out);
  for (auto& [n, c] : names)
    if (n == v) return out = c, true;
  return false;
}

// Text into glyphs; with rich text, known tags set size and colour and are dropped.
std::vector<Glyph> Parse(const std::u32string& text, float baseSize, bool rich) {
  std::vector<Glyph> out;
  // The first entry of both stacks is the untagged style. It is never popped, so back() is valid
  // for every glyph.
  std::vector<float> sizes{baseSize};
  std::vector<std::pair<Color, bool>> colors{{Color::white, false}};
  std::vector<std::string> open;
  for (size_t i = 0; i < text.size(); ++i) {
    if (rich && text[i] == U'<') {
      size_t end = text.find(U'>', i);
      // A < with no > after it is ordinary text.
      if (end != std::u32string::npos) {
        std::string tag = Utf8::FromCodePoints(std::u32string_view(text).substr(i + 1, end - i - 1));
        bool closing = !tag.empty() && tag[0] == '/';
        // For "color=red" the name is "color" and the value "red"; for "/color" closing is true
        // and the name is "color".
        std::string name = closing ? tag.substr(1) : tag.substr(0, tag.find('='));
        std::string value = tag.find('=') != std::string::npos ? tag.substr(tag.find('=') + 1) : "";
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
          value = value.substr(1, value.size() - 2);
        bool known = false;
        // Only the innermost open tag can be closed. In "<b><i>x</b>" the "</b>" does not match
        // "i" and stays visible as text.
        if (closing && !open.empty() && open.back() == name) {
          if (name == "size" && sizes.size() > 1) sizes.pop_back();
          if (name == "color" && colors.size() > 1) colors.pop_back();
          open.pop_back();
          known = true;
        } else if (!closing && (name == "b" || name == "i") && value.empty()) {
          open.push_back(name);
          known = true;
        } else if (!closing && name == "size") {
          char* stop = nullptr;
          float s = std::strtof(value.c_str(), &stop);
          // The whole value must be a positive number: "20" passes, while "20px" and "0" leave the
          // tag in the text.
          if (!value.empty() && stop && *stop == 0 && s > 0) {
            sizes.push_back(s);
            open.push_back(name);
            known = true;
          }
        } else if (!closing && name == "color") {
          Color c;
          if (ParseColorName(value, c)) {
            colors.push_back({c, true});
            open.push_back(name);
            known = true;
          }
        }
        if (known) {
          // Moves to the >, and the loop's own increment then steps past it.
          i = end;
          continue;
        }
      }
    }
    out.push_back({text[i], sizes.back(), colors.back().first, colors.back().second});
  }
  return out;
}

// Measures stretches of equal size, so the font gets each stretch as one string. Without a font a
// character counts as half its size: four at size 20 are 40 wide.
float Width(const Font* font, const std::vector<Glyph>& g, size_t from, size_t to) {
  float w = 0;
  size_t i = from;
  while (i < to) {
    size_t j = i;
    while (j < to && g[j].size == g[i].size) ++j;
    if (font) {
      std::u32string run;
      for (size_t k = i; k < j; ++k) run.push_back(g[k].c);
      w += font->LineWidth(run, g[i].size);
    } else {
      w += 0.5f * g[i].size * static_cast<float>(j - i);
    }
    i = j;
  }
  return w;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

std::string Text::Line::Plain() const {
  std::string s;
  for (auto& r : runs) s += r.text;
  return s;
}

Font* Text::GetFont() const { return font ? font : Font::Default(); }

Text::Layout Text::LayoutText(int size, float width) const {
  Layout layout;
  layout.fontSize = size;
  const Font* f = GetFont();
  // A negative width turns wrapping off whatever the setting; PreferredWidth relies on that.
  bool wrap = horizontalOverflow == HorizontalWrap::Wrap && width >= 0;
  // Arabic joins in typed order; each finished line is then put in drawing order.
  std::vector<Glyph> glyphs =
      Parse(TextShaping::ShapeArabic(Utf8::ToCodePoints(text)), static_cast<float>(size), supportRichText);

  // Closes the glyphs [from, to) as one line. Spaces at the end are cut first, so they affect
  // neither the line's width nor its alignment.
  auto finish = [&](size_t from, size_t to) {
    while (to > from && IsSpace(glyphs[to - 1].c)) --to;
    std::u32string typed;
    for (size_t i = from; i < to; ++i) typed.push_back(glyphs[i].c);
    TextShaping::VisualLine visual = TextShaping::VisualOrder(typed);
    std::vector<Glyph> drawn;
    drawn.reserve(visual.order.size());
    for (size_t i = 0; i < visual.order.size(); ++i) {
      // The order entries count from the start of the line; each drawn character keeps the size
      // and colour of the typed position it came from.
      drawn.push_back(glyphs[from + visual.order[i]]);
      drawn.back().c = visual.glyphs[i];
    }
    // Overwrites the typed order in the shared array, which works because the wrap loop does not
    // read a finished range again.
    std::copy(drawn.begin(), drawn.end(), glyphs.begin() + static_cast<long>(from));
    Line line;
    // Starting from the base size gives an empty line its normal height and keeps small tagged
    // text from shrinking a line.
    float maxSize = static_cast<float>(size);
    for (size_t i = from; i < to; ++i) maxSize = std::max(maxSize, glyphs[i].size);
    float x = 0;
    for (size_t i = from; i < to;) {
      size_t j = i;
      // The colored flag is compared too: untagged glyphs also hold white but are painted in the
      // label's colour, so they must not merge with a white tag.
      while (j < to && glyphs[j].size == glyphs[i].size && glyphs[j].colored == glyphs[i].colored &&
             glyphs[j].color == glyphs[i].color)
        ++j;
      Run run;
      std::u32string cps;
      for (size_t k = i; k < j; ++k) cps.push_back(glyphs[k].c);
      run.text = Utf8::FromCodePoints(cps);
      run.size = glyphs[i].size;
      run.color = glyphs[i].color;
      run.colored = glyphs[i].colored;
      run.x = x;
      run.width = Width(f, glyphs, i, j);
      x += run.width;
      line.runs.push_back(std::move(run));
      i = j;
    }
    line.width = x;
    // Without a font, size 20 gives an ascent of 16 and a height of 24 before line spacing.
    line.ascent = f ? f->Ascent(maxSize) : maxSize * 0.8f;
    line.height = (f ? f->LineHeight(maxSize) : maxSize * 1.2f) * lineSpacing;
    layout.width = std::max(layout.width, line.width);
    layout.height += line.height;
    layout.lines.push_back(std::move(line));
  };

  size_t start = 0;
  // The <= lets an empty text produce one empty line, and "a" followed by a newline produce two
  // lines.
  while (start <= glyphs.size()) {
    size_t end = start;
    while (end < glyphs.size() && glyphs[end].c != U'\n') ++end;
    // One paragraph [start, end): greedy word wrap.
    size_t lineStart = start;
    float lineWidth = 0;
    size_t i = start;
    while (i < end) {
      size_t wordEnd = i;
      while (wordEnd < end && !IsSpace(glyphs[wordEnd].c)) ++wordEnd;
      size_t spaceEnd = wordEnd;
      while (spaceEnd < end && IsSpace(glyphs[spaceEnd].c)) ++spaceEnd;
      // Measured without the spaces after it, so those never push a word to the next line.
      float word = Width(f, glyphs, i, wordEnd);
      // With 60 of 100 used, a word of 45 wraps. The test for lineWidth > 0 avoids an empty line
      // before the first word.
      if (wrap && lineWidth > 0 && lineWidth + word > width) {
        finish(lineStart, i);
        lineStart = i;
        lineWidth = 0;
      }
      if (wrap && lineWidth == 0 && word > width) {
        // A word wider than the box breaks between characters.
        size_t k = i;
        while (k < wordEnd) {
          // Each piece takes at least one character, so the loop advances even in a box narrower
          // than a glyph.
          size_t m = k + 1;
          while (m < wordEnd && Width(f, glyphs, k, m + 1) <= width) ++m;
          if (m == wordEnd) break;
          finish(k, m);
          k = m;
        }
        // The last piece stays open as the current line, so the next word can still follow it.
        lineStart = k;
        lineWidth = Width(f, glyphs, k, spaceEnd);
        i = spaceEnd;
        continue;
      }
      lineWidth += Width(f, glyphs, i, spaceEnd);
      i = spaceEnd;
    }
    finish(lineStart, end);
    start = end + 1;
  }
  return layout;
}

Text::Layout Text::Fit(const engine::Rect& rect) const {
  float w = horizontalOverflow == HorizontalWrap::Wrap ? rect.width : -1;
  auto fits = [&](const Layout& l) {
    // With wrapping on, only the height decides. The 0.01 absorbs rounding in the float sums.
    return l.height <= rect.height + 0.01f && (w >= 0 || l.width <= rect.width + 0.01f);
  };
  Layout layout;
  if (bestFit && maxSize >= minSize) {
    int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
    layout = LayoutText(lo, w);
    while (lo < hi) {
      // Binary search for the largest size that fits; the smallest is used even if it does not.
      // Rounding up ensures progress: with 10 and 11 left it tries 11, while rounding down would
      // try 10 forever.
      int mid = (lo + hi + 1) / 2;
      Layout l = LayoutText(mid, w);
      if (fits(l)) {
        lo = mid;
        layout = std::move(l);
      } else {
        hi = mid - 1;
      }
    }
    if (layout.fontSize != lo) layout = LayoutText(lo, w);
  } else {
    layout = LayoutText(fontSize, w);
  }
  // Keeps whole lines from the top: a height of 50 holds two lines of 20 and the layout height
  // becomes 40. If even the first line is too tall, none remain.
  if (verticalOverflow == VerticalWrap::Truncate) {
    float h = 0;
    size_t keep = 0;
    while (keep < layout.lines.size() && h + layout.lines[keep].height <= rect.height + 0.01f)
      h += layout.lines[keep++].height;
    layout.lines.resize(keep);
    layout.height = h;
  }
  return layout;
}

Text::Layout Text::CurrentLayout() const {
  RectTransform* rt = GetRectTransform();
  return Fit(rt ? rt->Rect() : engine::Rect{});
}

std::vector<std::string> Text::Lines() const {
  std::vector<std::string> out;
  for (auto& l : CurrentLayout().lines) out.push_back(l.Plain());
  return out;
}

// Best fit plays no part in the preferred sizes; both use the set font size.
float Text::PreferredWidth() const { return LayoutText(fontSize, -1).width; }

float Text::PreferredHeight() const {
  RectTransform* rt = GetRectTransform();
  float w = rt && horizontalOverflow == HorizontalWrap::Wrap ? rt->Rect().width : -1;
  return LayoutText(fontSize, w).height;
}

// The returned reference points into the cache and changes when a later call lays out again. A new
// setting that affects layout must join both the comparison and the key.
const Text::Layout& Text::PaintLayout(const engine::Rect& rect) const {
  const Font* f = GetFont();
  // Compared field by field in place: building a key would copy the text each frame.
  bool same = painted && paintedKey.text == text && paintedKey.font == f && paintedKey.width == rect.width &&
              paintedKey.height == rect.height && paintedKey.lineSpacing == lineSpacing &&
              paintedKey.fontSize == fontSize && paintedKey.minSize == minSize &&
              paintedKey.maxSize == maxSize && paintedKey.richText == supportRichText &&
              paintedKey.bestFit == bestFit && paintedKey.horizontal == horizontalOverflow &&
              paintedKey.vertical == verticalOverflow;
  if (!same) {
    paintedLayout = Fit(rect);
    // The values follow the declaration order of LayoutKey.
    paintedKey = {text,    f,       rect.width,      rect.height, lineSpacing,        fontSize,
                  minSize, maxSize, supportRichText, bestFit,     horizontalOverflow, verticalOverflow};
    painted = true;
  }
  return paintedLayout;
}

void Text::OnPaint(const PaintContext& context, const engine::Rect& rect) {
  const Layout& layout = PaintLayout(rect);
  int a = static_cast<int>(alignment);
  // Anchors are numbered row by row: MiddleRight is 5, giving column 2 and row 1.
  int column = a % 3, row = a / 3;
  float top = rect.YMax();
  if (row == 1) top -= (rect.height - layout.height) * 0.5f;
  if (row == 2) top -= rect.height - layout.height;
  Color base = DrawColor();
  const Font* f = GetFont();
  for (auto& line : layout.lines) {
    // Column 0, 1 or 2 puts none, half or all of the free width on the left.
    float left = rect.x + (rect.width - line.width) * 0.5f * static_cast<float>(column);
    for (auto& run : line.runs) {
      if (run.text.empty()) continue;
      float runAscent = f ? f->Ascent(run.size) : run.size * 0.8f;
      // Lowers smaller runs so that baselines meet: with a line ascent of 32 and a run ascent of
      // 16, the run starts 16 lower.
      Vector2 at = context.ToScreen({left + run.x, top - (line.ascent - runAscent)});
      // A tag replaces the label's colour but still fades with its alpha.
      Color c = run.colored ? Color{run.color.r, run.color.g, run.color.b, run.color.a * base.a} : base;
      c.a *= context.alpha;
      if (c.a > 0) context.painter.DrawText(at, run.text, f, run.size * context.scale, c);
    }
    top -= line.height;
  }
}

}  // namespace engine
