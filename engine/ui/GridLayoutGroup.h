/*
 * Holds the settings of a grid layout and connects the layout passes to it. Both set passes go to
 * one shared routine, told apart by the axis number, 0 for horizontal and 1 for vertical. The
 * setters only store their value and start no new layout themselves, so a change shows when the
 * layout passes next run.
 */
#pragma once
// Children in cells of one size, filled along a start axis from a start corner; the number of
// columns or rows may be fixed, else it follows the group's size.
#include "engine/scene/FieldJson.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  // The order matters: placement takes the value modulo 2 as the right side and the value divided
  // by 2 as the bottom.
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  // Horizontal fills a row before starting the next one; Vertical fills a column first.
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  const Vector2& CellSize() const { return cellSize; }
  void SetCellSize(const Vector2& value) { cellSize = value; }
  const Vector2& Spacing() const { return spacing; }
  void SetSpacing(const Vector2& value) { spacing = value; }
  Corner StartCorner() const { return startCorner; }
  void SetStartCorner(Corner value) { startCorner = value; }
  StartAxis GetStartAxis() const { return startAxis; }
  void SetStartAxis(StartAxis value) { startAxis = value; }
  Constraint GetConstraint() const { return constraint; }
  void SetConstraint(Constraint value) { constraint = value; }
  int ConstraintCount() const { return constraintCount; }
  // Kept at 1 or more because the count is used as a divisor when children are split into rows or
  // columns.
  void SetConstraintCount(int value) { constraintCount = value < 1 ? 1 : value; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCells(0); }
  void SetLayoutVertical() override { SetCells(1); }

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

 private:
  void SetCells(int axis);

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  // Has no effect while the constraint is Flexible.
  int constraintCount = 2;
};

// The names of these three enums stand in the order of their values, so a new value needs its name
// at the same place.
template <>
struct EnumNames<GridLayoutGroup::Corner> {
  static constexpr std::string_view names[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
};
template <>
struct EnumNames<GridLayoutGroup::StartAxis> {
  static constexpr std::string_view names[] = {"Horizontal", "Vertical"};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
  static constexpr std::string_view names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
};

}  // namespace engine
