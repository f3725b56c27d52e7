/*
 * Lays children out in equal cells, in two steps per axis: first it reports the space the grid
 * wants, then it sets the children. Column and row counts come from the fixed constraint or from
 * how many cells fit in the group's rectangle. The horizontal set pass gives each child its size,
 * and the vertical one computes the whole grid and places them, so the vertical pass must come
 * last.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Rounds up, so 7 children in rows of 3 need 3 rows; a divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
// How many cells of `cell` with `gap` fit in `space`.
int Fit(float space, float cell, float gap) {
  if (cell + gap <= 0) return INT_MAX;
  // The last cell needs no gap after it, so one gap is added to the space: 320 with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits
  // exactly, and one cell is the least.
  return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int n = static_cast<int>(Children().size());
  int minColumns = 1, preferredColumns = 1;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount;
  } else if (constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(n, constraintCount);
  } else {
    // Prefers a roughly square grid: 7 children ask for 3 columns, while the minimum stays at one
    // column.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  }
  float pad = static_cast<float>(padding.Horizontal());
  SetInputs(0, pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
            pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int n = static_cast<int>(Children().size());
  int rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(n, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = constraintCount;
  } else {
    // Reads the group's present width, so that width must be settled before this runs, or the row
    // count is that of the old width.
    float width = Rect() ? Rect()->Rect().width : 0;
    rows = CeilDiv(n, Fit(width - static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x));
  }
  float space = static_cast<float>(padding.Vertical()) + (cellSize.y + spacing.y) * rows - spacing.y;
  SetInputs(1, space, space, -1);
}

void GridLayoutGroup::SetCells(int axis) {
  const auto& children = Children();
  if (axis == 0) {
    // The horizontal pass sizes the cells; the vertical one places them.
    for (RectTransform* child : children) {
      SetChildAlongAxis(*child, 0, 0, cellSize.x);
      SetChildAlongAxis(*child, 1, 0, cellSize.y);
    }
    return;
  }
  RectTransform* rt = Rect();
  // Besides having nothing to place, an empty group would give the clamps below an upper bound
  // under their lower one.
  if (!rt || children.empty()) return;
  engine::Rect r = rt->Rect();
  int n = static_cast<int>(children.size());
  int countX = 1, countY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    countX = constraintCount;
    countY = n > countX ? CeilDiv(n, countX) : 1;
  } else if (constraint == Constraint::FixedRowCount) {
    countY = constraintCount;
    countX = n > countY ? CeilDiv(n, countY) : 1;
  } else {
    countX = Fit(r.width - static_cast<float>(padding.Horizontal()), cellSize.x, spacing.x);
    countY = Fit(r.height - static_cast<float>(padding.Vertical()), cellSize.y, spacing.y);
  }
  int corner = static_cast<int>(startCorner);
  // Relies on the order of the Corner values: odd ones are on the right, and those from 2 up are
  // at the bottom.
  int cornerX = corner % 2, cornerY = corner / 2;
  int perMain, actualX, actualY;
  if (startAxis == StartAxis::Horizontal) {
    perMain = countX;
    // Columns or rows that would stay empty are not counted, so alignment works on the block in
    // use: 2 children with room for 5 columns count as 2.
    actualX = std::clamp(countX, 1, n);
    actualY = std::clamp(countY, 1, CeilDiv(n, perMain));
  } else {
    perMain = countY;
    actualY = std::clamp(countY, 1, n);
    actualX = std::clamp(countX, 1, CeilDiv(n, perMain));
  }
  Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                   actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int x = startAxis == StartAxis::Horizontal ? i % perMain : i / perMain;
    int y = startAxis == StartAxis::Horizontal ? i / perMain : i % perMain;
    // Counting from the far side mirrors the grid: with 3 columns and a right-hand corner, child 0
    // goes to column 2 and child 2 to column 0.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace engine
